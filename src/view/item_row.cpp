/*
 * Flattens a conversation item, which holds one of several types, into a single row struct. The
 * row's kind is the index of the held type, checked against the row's constants at compile time,
 * and a visitor then copies what that type has. Fields it does not set keep the row's defaults.
 */
#include "view/item_row.h"

#include <type_traits>
#include <variant>

#include "conversation/tool_texts.h"
#include "store/text.h"

namespace orilo::view {

namespace {

template <typename T, typename Variant>
struct KindOf;

template <typename T, typename... Ts>
struct KindOf<T, std::variant<Ts...>> {
    // The fold adds one for each type before T and stops at the match, so the third type gives 2.
    // A type not in the list gives the list's size, which is no valid index.
    static constexpr int value = [] {
        int index = 0;
        (void)((std::is_same_v<T, Ts> || (++index, false)) || ...);
        return index;
    }();
};

template <typename T>
constexpr int kind_of = KindOf<T, Item::Value>::value;

// A row's kind is its item's index in the variant; a type moved or inserted there stops here.
static_assert(kind_of<Item::User> == ItemRow::User);
static_assert(kind_of<Item::Assistant> == ItemRow::Assistant);
static_assert(kind_of<Item::Thinking> == ItemRow::Thinking);
static_assert(kind_of<Item::Tool> == ItemRow::Tool);
static_assert(kind_of<Item::Approval> == ItemRow::Approval);
static_assert(kind_of<Item::Notice> == ItemRow::Notice);
// Catches a type added at the end, which would leave the indexes checked above unchanged.
static_assert(std::variant_size_v<Item::Value> == ItemRow::Notice + 1);

}  // namespace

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
                // Only the end is trimmed, so the indentation of the first output line stays.
                row.output = std::string(text::trim_end(v.output));
                // The status number comes from a different enum for tools, approvals and notices,
                // so it means something only together with the kind.
                row.status = static_cast<int>(v.status);
                row.target = conversation::first_line(v.target);
                row.text = v.detail;
                row.tool = v.tool;
            } else if constexpr (std::is_same_v<T, ApprovalItem>) {
                row.call_id = v.call_id;
                row.lines = preview_lines(v.tool, v.detail);
                row.request_id = v.request_id;
                row.status = static_cast<int>(v.state);
                // Kept whole here, while a tool row passes its target through first_line.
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
