#pragma once

// The top-level blocks of a Markdown text with their source ranges and display blocks.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "markdown/display_block.h"

namespace orilo::markdown {

struct TopBlock {
    std::size_t line_start = 0;  // first byte of the line the block starts on
    std::size_t start = 0;       // source range, trailing white space removed
    std::size_t end = 0;
    bool heading_with_bracket = false;  // a heading whose text may name a link reference
    // A table whose header row ended a paragraph: the line after the header made it a
    // block, so its own line does not close the paragraph before it.
    bool split_from_paragraph = false;
    bool is_table = false;
    bool is_paragraph = false;
    // A fenced code block that runs to the end of the text goes on from its last line: the
    // fence line is parsed again in front of that line, and the lines before it are kept.
    struct OpenCode {
        std::size_t fence_end = 0;   // end of the fence line, with its line ending
        std::size_t tail_start = 0;  // start of the last line; 0 when it is the fence line
        std::size_t tail_code = 0;   // where that line starts in the code, line feeds kept
    };
    std::optional<OpenCode> open_code;
    // Null for a thematic break or an empty block.
    std::shared_ptr<const DisplayBlock> display;
};

// An already converted running-text or quote block with this kind and source, or null.
using ConvertedLookup = std::function<std::shared_ptr<const DisplayBlock>(
    int kind, std::size_t start, std::string_view source)>;

// Lines parsed before text[base..], text[start, end): a table's header and delimiter rows, so
// that a long table goes on from its last row without its other rows being parsed again; or
// a code fence's line, so that an open code block goes on from its last line. The code of the
// lines kept between the fence and base is `code` followed by `code_line_feeds` line feeds.
struct Lead {
    std::size_t start = 0;
    std::size_t end = 0;
    bool is_code = false;
    std::string_view code;
    std::size_t code_line_feeds = 0;
};

// The top-level blocks of text[base..] (after the lead), parsed on their own, with offsets
// into text.
std::vector<TopBlock> top_blocks(std::string_view text, std::size_t base,
                                 const ConvertedLookup& converted = {}, Lead lead = {});

}  // namespace orilo::markdown
