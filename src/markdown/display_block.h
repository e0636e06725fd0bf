#pragma once

#include <cstdint>
#include <string>

namespace orilo::markdown {

// One top-level block of an assistant answer, as a row of the answer's blocks.
struct DisplayBlock {
    // Pending: stands for a part of the answer not converted yet (see answer_end.h).
    enum Kind : int { Text = 0, Code = 1, Heading = 2, Quote = 3, Pending = 4 };

    int kind = Text;
    std::string language;  // Code: the first word of the fence's info string (may be empty)
    std::string styled;    // Text, Quote: styled_text of the block; empty otherwise
    std::string text;      // Text, Quote: plain text; Code: the code; Heading: its text
    // Pending: the part's length in bytes and lines, for guessing its height.
    std::int32_t pending_size = 0;
    std::int32_t pending_lines = 0;
    int level = 0;         // Heading: its level, 1 to 6
    bool is_list = false;  // Text: a list, each item starting a line with its bullet or number

    friend bool operator==(const DisplayBlock&, const DisplayBlock&) = default;
};

}  // namespace orilo::markdown
