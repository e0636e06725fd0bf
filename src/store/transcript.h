#pragma once

// A conversation's transcript: its items, oldest first.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "store/records.h"

namespace orilo {

enum class ToolStatus : std::uint8_t { Pending, Running, Done, Failed, Denied };
enum class ApprovalState : std::uint8_t {
    Pending,
    Allowed,
    AllowedAll,
    AutoAllowed,
    Denied,
    Expired
};
enum class NoticeLevel : std::uint8_t { Info, Error };

inline constexpr std::array<std::string_view, 5> kToolStatusNames{"pending", "running", "done",
                                                                  "failed", "denied"};
inline constexpr std::array<std::string_view, 6> kApprovalStateNames{
    "pending", "allowed", "allowed_all", "auto_allowed", "denied", "expired"};
inline constexpr std::array<std::string_view, 2> kNoticeLevelNames{"info", "error"};
// The "kind" strings, in the order of Item's alternatives.
inline constexpr std::array<std::string_view, 6> kItemKindNames{"user", "assistant", "thinking",
                                                                "tool", "approval",  "notice"};

inline std::string_view to_string(ToolStatus s) {
    return kToolStatusNames[static_cast<std::size_t>(s)];
}
inline std::string_view to_string(ApprovalState s) {
    return kApprovalStateNames[static_cast<std::size_t>(s)];
}
inline std::string_view to_string(NoticeLevel l) {
    return kNoticeLevelNames[static_cast<std::size_t>(l)];
}

// The six kinds of item, in the order of Item's alternatives.
struct UserItem {
    std::string text;
    TimeStamp at = 0;  // 0: no time
    friend bool operator==(const UserItem&, const UserItem&) = default;
};
struct AssistantItem {
    std::string text;
    TimeStamp at = 0;
    friend bool operator==(const AssistantItem&, const AssistantItem&) = default;
};
struct ThinkingItem {
    std::string text;
    friend bool operator==(const ThinkingItem&, const ThinkingItem&) = default;
};
struct ToolItem {
    std::string call_id;
    std::string tool;
    std::string target;
    ToolStatus status = ToolStatus::Pending;
    std::string output;
    std::string detail;
    friend bool operator==(const ToolItem&, const ToolItem&) = default;
};
struct ApprovalItem {
    std::string call_id;
    std::string tool;
    std::string target;
    std::string detail;
    ApprovalState state = ApprovalState::Pending;
    // The agent's id of the request, as compact JSON: what the answer names. Kept only while
    // the program runs, since a request cannot outlive its session.
    std::string request_id = {};
    friend bool operator==(const ApprovalItem&, const ApprovalItem&) = default;
};
struct NoticeItem {
    std::string text;
    NoticeLevel level = NoticeLevel::Info;
    friend bool operator==(const NoticeItem&, const NoticeItem&) = default;
};

struct Item {
    using User = UserItem;
    using Assistant = AssistantItem;
    using Thinking = ThinkingItem;
    using Tool = ToolItem;
    using Approval = ApprovalItem;
    using Notice = NoticeItem;

    using Value = std::variant<User, Assistant, Thinking, Tool, Approval, Notice>;
    Value value;

    Item() = default;
    template <typename T>
    requires std::is_constructible_v<Value, T&&> &&
        (!std::is_same_v<std::remove_cvref_t<T>, Item>)Item(T&& v)
        : value(std::forward<T>(v)) {}

    template <typename T>
    T* get_if() {
        return std::get_if<T>(&value);
    }
    template <typename T>
    const T* get_if() const {
        return std::get_if<T>(&value);
    }
    template <typename T>
    bool is() const {
        return std::holds_alternative<T>(value);
    }
    std::string_view kind() const { return kItemKindNames[value.index()]; }

    friend bool operator==(const Item&, const Item&) = default;
};

struct Transcript {
    std::vector<Item> items;
    friend bool operator==(const Transcript&, const Transcript&) = default;
};

}  // namespace orilo
