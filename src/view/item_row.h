#pragma once

// A row of the conversation pane's messages, built from one transcript item; the message
// list and the activity list both show it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "markdown/display_blocks.h"
#include "markdown/markdown.h"
#include "store/transcript.h"
#include "view/preview_lines.h"
#include "view/time_label.h"

namespace orilo::view {

struct ItemRow {
    enum Kind : int { User = 0, Assistant = 1, Thinking = 2, Tool = 3, Approval = 4, Notice = 5 };

    markdown::DisplayBlocks blocks;  // assistant: the answer's blocks
    std::string call_id;
    int kind = User;
    std::vector<PreviewLine> lines;  // approval: the detail's lines
    std::string output;
    std::string request_id;  // approval: what its answer names
    int status = 0;
    bool streaming = false;
    std::string target;
    std::string text;
    std::string time;
    std::string tool;

    friend bool operator==(const ItemRow&, const ItemRow&) = default;
};

using BlocksOf = std::function<markdown::DisplayBlocks(std::string_view text)>;

// now: the current time, for the "today" rule of the time labels. blocks_of: an answer's
// blocks.
ItemRow item_row(const Item& item, bool streaming, TimeStamp now = now_ms(),
                 const BlocksOf& blocks_of = markdown::markdown_blocks);

}  // namespace orilo::view
