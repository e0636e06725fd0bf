#pragma once

// The top-level blocks of a Markdown text with their source ranges and display blocks.

#include <cstddef>
#include <functional>
#include <memory>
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
    // Null for a thematic break or an empty block.
    std::shared_ptr<const DisplayBlock> display;
};

// An already converted running-text or quote block with this kind and source, or null.
using ConvertedLookup = std::function<std::shared_ptr<const DisplayBlock>(
    int kind, std::size_t start, std::string_view source)>;

// Lines parsed before text[base..]: a table's header and delimiter rows, text[start, end),
// so that a long table goes on from its last row without its other rows being parsed again.
struct Lead {
    std::size_t start = 0;
    std::size_t end = 0;
};

// The top-level blocks of text[base..] (after the lead), parsed on their own, with offsets
// into text.
std::vector<TopBlock> top_blocks(std::string_view text, std::size_t base,
                                 const ConvertedLookup& converted = {}, Lead lead = {});

}  // namespace orilo::markdown
