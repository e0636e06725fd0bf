/*
 * Edits the transcript and tells which items changed. Items are appended or altered in place, not
 * removed or moved, so the indexes in ItemChange and TurnState::denied_tools stay valid. An
 * approval and its tool call are separate items joined by call id: set_approval_state settles the
 * approval, finds its tool through approval_tool and records a refusal in the turn. turn_tool
 * reads that record to steer later updates, and finish_transcript closes whatever is still open.
 */
#include "conversation/transcript_updates.h"

#include <algorithm>

#include "conversation/tool_texts.h"

namespace orilo::conversation {
namespace {

template <typename T>
std::size_t latest(const Transcript& transcript, std::string_view call_id, std::size_t from) {
    // The test comes before the decrement, so the loop visits the last item down to `from` and
    // ends cleanly at 0 or on an empty transcript.
    for (std::size_t i = transcript.items.size(); i-- > from;) {
        const T* item = transcript.items[i].get_if<T>();
        if (item != nullptr && item->call_id == call_id)
            return i;
    }
    return kNoItem;
}

ItemChange append(Transcript& transcript, Item item) {
    transcript.items.push_back(std::move(item));
    return ItemChange::appended(transcript.items.size() - 1);
}

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx.
bool is_continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::size_t latest_tool(const Transcript& transcript, std::string_view call_id, std::size_t from) {
    return latest<Item::Tool>(transcript, call_id, from);
}

std::size_t latest_approval(const Transcript& transcript, std::string_view call_id,
                            std::size_t from) {
    return latest<Item::Approval>(transcript, call_id, from);
}

std::size_t turn_tool(const Transcript& transcript, const TurnState& turn,
                      std::string_view call_id) {
    // With one id at items 3 and 5 and item 5 denied, the update goes to 3. With both denied, the
    // search after the loop gives 5, and the caller sees the refusal.
    for (std::size_t i = transcript.items.size(); i-- > turn.first_item;) {
        const Item::Tool* tool = transcript.items[i].get_if<Item::Tool>();
        if (tool != nullptr && tool->call_id == call_id &&
            std::find(turn.denied_tools.begin(), turn.denied_tools.end(), i) ==
                turn.denied_tools.end())
            return i;
    }
    return latest_tool(transcript, call_id, turn.first_item);
}

// Works out the pairing anew on each call by replaying the turn's approvals in order, so no
// pairing has to be stored. `approval` must be the index of an approval item, as its call id is
// read unchecked. One from before the turn gives kNoItem.
std::size_t approval_tool(const Transcript& transcript, const TurnState& turn,
                          std::size_t approval) {
    const auto& items = transcript.items;
    const std::string& call_id = items[approval].get_if<Item::Approval>()->call_id;
    // `detail` points into the transcript's items, which must not change while the candidates are
    // in use.
    struct Candidate {
        std::size_t index;
        const std::string* detail;
        bool taken = false;
    };
    std::vector<Candidate> tools;
    for (std::size_t i = turn.first_item; i < items.size(); ++i) {
        if (const auto* tool = items[i].get_if<Item::Tool>(); tool && tool->call_id == call_id)
            tools.push_back({i, &tool->detail});
    }
    if (tools.empty())
        return kNoItem;
    std::size_t chosen = kNoItem;
    // Earlier approvals are replayed just to take their tools. The last round is that of
    // `approval` itself, so `chosen` ends as its answer.
    for (std::size_t i = turn.first_item; i <= approval; ++i) {
        const auto* asked = items[i].get_if<Item::Approval>();
        if (asked == nullptr || asked->call_id != call_id)
            continue;
        // The tool's detail is the same text, held to its own line limit.
        const std::string detail = clip_lines(asked->detail, kToolDetailLines);
        const auto same = [&](const Candidate& c) { return *c.detail == detail; };
        const auto free_same = [&](const Candidate& c) { return !c.taken && same(c); };
        // With tools "ls" at 2 and "pwd" at 3, an approval for "pwd" takes 3 and the next one, for
        // "ls", takes 2, though they came in the other order.
        auto pick = std::find_if(tools.begin(), tools.end(), free_same);
        // No free tool has this detail, so the earliest free one is taken.
        if (pick == tools.end())
            pick = std::find_if(tools.begin(), tools.end(),
                                [](const Candidate& c) { return !c.taken; });
        if (pick != tools.end()) {
            pick->taken = true;
            chosen = pick->index;
            continue;
        }
        // More approvals than tools: searched from the end, so among equal details the latest tool
        // is shared.
        const auto shared = std::find_if(tools.rbegin(), tools.rend(), same);
        chosen = shared != tools.rend() ? shared->index : tools.back().index;
    }
    return chosen;
}

void apply_output_limit(std::string& output) {
    if (output.size() <= kOutputLimit)
        return;
    // For 65540 bytes the cut starts at 4. If bytes 4 and 5 continue a character it moves to 6,
    // leaving 65534 bytes that begin with a whole character.
    std::size_t start = output.size() - kOutputLimit;
    while (start < output.size() && is_continuation_byte(output[start]))
        ++start;
    output.erase(0, start);
}

ItemChange append_user_item(Transcript& transcript, std::string text, const Clock& now) {
    return append(transcript, Item::User{std::move(text), now()});
}

ItemChange append_answer_text(Transcript& transcript, std::string_view text, const Clock& now) {
    if (!transcript.items.empty()) {
        // A growing answer keeps the time of its first piece; the clock is read only for a new
        // item.
        if (auto* answer = transcript.items.back().get_if<Item::Assistant>()) {
            answer->text += text;
            return ItemChange::changed(transcript.items.size() - 1);
        }
    }
    return append(transcript, Item::Assistant{std::string(text), now()});
}

ItemChange append_notice_item(Transcript& transcript, std::string text, NoticeLevel level) {
    return append(transcript, Item::Notice{std::move(text), level});
}

ItemChange add_approval_item(Transcript& transcript, std::string request_id, std::string call_id,
                             std::string tool, const nlohmann::json& raw_input) {
    Item::Approval approval;
    // Target and detail are taken before `tool` is moved from, since tool_detail still reads it.
    approval.target = whole_target(raw_input);
    approval.detail = tool_detail(tool, raw_input);
    approval.request_id = std::move(request_id);
    approval.call_id = std::move(call_id);
    approval.tool = std::move(tool);
    approval.state = ApprovalState::Pending;
    return append(transcript, std::move(approval));
}

// The result has one entry, none, when no pending approval matches; otherwise two, the approval's
// change and then the tool's, which is none when no tool was found.
std::vector<ItemChange> set_approval_state(Transcript& transcript, TurnState& turn,
                                           std::string_view request_id, ApprovalState state) {
    std::vector<ItemChange> changes;
    std::size_t approval = kNoItem;
    // Searches the whole transcript, not just the turn. A request already decided is passed over,
    // so a second decision changes nothing.
    for (std::size_t i = transcript.items.size(); i-- > 0;) {
        auto* asked = transcript.items[i].get_if<Item::Approval>();
        if (asked != nullptr && asked->request_id == request_id &&
            asked->state == ApprovalState::Pending) {
            asked->state = state;
            approval = i;
            changes.push_back(ItemChange::changed(i));
            break;
        }
    }
    if (changes.empty())
        return {ItemChange::none()};
    const std::size_t tool = approval_tool(transcript, turn, approval);
    if (tool == kNoItem) {
        changes.push_back(ItemChange::none());
        return changes;
    }
    // States other than these two let the tool run.
    const bool refused = state == ApprovalState::Denied || state == ApprovalState::Expired;
    // Must be recorded, or turn_tool would go on sending updates to this item ahead of another
    // with the same id. A shared tool may be listed twice, which does not matter as the list is
    // only searched.
    if (refused)
        turn.denied_tools.push_back(tool);
    transcript.items[tool].get_if<Item::Tool>()->status =
        refused ? ToolStatus::Denied : ToolStatus::Running;
    changes.push_back(ItemChange::changed(tool));
    return changes;
}

// Goes through all items, not just the last turn's. Closed ones are skipped, so a second call
// returns an empty list.
std::vector<ItemChange> finish_transcript(Transcript& transcript, TurnEnd end) {
    std::vector<ItemChange> changes;
    for (std::size_t i = 0; i < transcript.items.size(); ++i) {
        Item& item = transcript.items[i];
        if (auto* tool = item.get_if<Item::Tool>()) {
            // A pending tool was still waiting for permission, so it ends as denied however the
            // turn ended; `end` matters for running tools alone.
            if (tool->status == ToolStatus::Pending)
                tool->status = ToolStatus::Denied;
            else if (tool->status == ToolStatus::Running)
                tool->status = end == TurnEnd::Stopped ? ToolStatus::Failed : ToolStatus::Done;
            else
                continue;
        } else if (auto* approval = item.get_if<Item::Approval>()) {
            if (approval->state != ApprovalState::Pending)
                continue;
            approval->state = ApprovalState::Expired;
        } else {
            continue;
        }
        changes.push_back(ItemChange::changed(i));
    }
    return changes;
}

}  // namespace orilo::conversation
