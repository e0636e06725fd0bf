#pragma once

#include <string>

namespace orilo::markdown {

// One top-level block of an assistant answer, as a row of the answer's blocks.
struct DisplayBlock {
    enum Kind : int { Text = 0, Code = 1, Heading = 2, Quote = 3 };

    int kind = Text;
    std::string language;  // Code: the first word of the fence's info string (may be empty)
    std::string styled;    // Text, Quote: styled_text of the block; empty otherwise
    std::string text;      // Text, Quote: plain text; Code: the code; Heading: its text

    friend bool operator==(const DisplayBlock&, const DisplayBlock&) = default;
};

}  // namespace orilo::markdown
