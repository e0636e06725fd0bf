#include "view/item_row.h"

#include <type_traits>

#include "conversation/tool_texts.h"
#include "store/text.h"

namespace orilo::view {

ItemRow item_row(const Item& item, bool streaming, TimeStamp now, const BlocksOf& blocks_of) {
    ItemRow row;
    row.streaming = streaming;
    row.kind = static_cast<int>(item.value.index());
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, UserItem>) {
                row.text = v.text;
                row.time = time_label(v.at, now);
            } else if constexpr (std::is_same_v<T, AssistantItem>) {
                row.blocks = blocks_of(v.text);
                row.text = v.text;
                row.time = time_label(v.at, now);
            } else if constexpr (std::is_same_v<T, ThinkingItem>) {
                row.text = std::string(text::trim(v.text));
            } else if constexpr (std::is_same_v<T, ToolItem>) {
                row.call_id = v.call_id;
                row.output = std::string(text::trim_end(v.output));
                row.status = static_cast<int>(v.status);
                row.target = conversation::first_line(v.target);
                row.text = v.detail;
                row.tool = v.tool;
            } else if constexpr (std::is_same_v<T, ApprovalItem>) {
                row.call_id = v.call_id;
                row.lines = preview_lines(v.tool, v.detail);
                row.request_id = v.request_id;
                row.status = static_cast<int>(v.state);
                row.target = v.target;
                row.text = v.detail;
                row.tool = v.tool;
            } else {
                row.status = static_cast<int>(v.level);
                row.text = v.text;
            }
        },
        item.value);
    return row;
}

}  // namespace orilo::view
