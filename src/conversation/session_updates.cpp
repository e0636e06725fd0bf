/*
 * Applies one agent update to the transcript by visiting it with Apply, whose overloads each touch
 * at most one item and report it as an ItemChange. Text grows the last item when its kind fits,
 * else starts a new one. Updates of an existing tool call find their item by call id through
 * turn_tool and change nothing when there is none. TurnState carries what must be remembered
 * between updates: where the turn starts, which tools were refused, whether deltas came and
 * whether a retry was noted.
 */
#include "conversation/session_updates.h"

#include <algorithm>

#include "conversation/tool_texts.h"
#include "i18n/languages.h"
#include "i18n/tr.h"
#include "store/text.h"

namespace orilo::conversation {
namespace {

using Update = acp::SessionUpdate;

struct Apply {
    Transcript& transcript;
    TurnState& turn;
    const Clock& now;

    // Sets `index` in any case. It is kNoItem when the result is null, so callers must test the
    // pointer before they use the index.
    Item::Tool* tool(std::string_view call_id, std::size_t& index) {
        index = turn_tool(transcript, turn, call_id);
        return index == kNoItem ? nullptr : transcript.items[index].get_if<Item::Tool>();
    }

    // Refused in this turn, or denied in the one it came from: the agent cannot undo it.
    bool refused(std::size_t index) const {
        // The list knows the refusals of this turn. apply_job_update brings an empty list, so
        // there the item's own status has to tell. `index` must be that of a tool item.
        return std::find(turn.denied_tools.begin(), turn.denied_tools.end(), index) !=
                   turn.denied_tools.end() ||
               transcript.items[index].get_if<Item::Tool>()->status == ToolStatus::Denied;
    }

    ItemChange operator()(const Update::AssistantDelta& delta) {
        if (!delta.reasoning) {
            // Set for answer text but not for reasoning; otherwise the next message chunk would be
            // dropped though no delta had given its text.
            turn.deltas_seen = true;
            return append_answer_text(transcript, delta.text, now);
        }
        // Reasoning grows the last item only. Once a tool call or an answer has come in between,
        // further reasoning starts a new item, which keeps the order of events.
        if (!transcript.items.empty()) {
            if (auto* thinking = transcript.items.back().get_if<Item::Thinking>()) {
                thinking->text += delta.text;
                return ItemChange::changed(transcript.items.size() - 1);
            }
        }
        transcript.items.push_back(Item::Thinking{delta.text});
        return ItemChange::appended(transcript.items.size() - 1);
    }

    // The chunks repeat the answer that the deltas already gave.
    ItemChange operator()(const Update::MessageChunk& chunk) {
        // One chunk is skipped for each run of deltas. After the deltas "Hel" and "lo" the chunk
        // "Hello" is dropped; a further chunk with no delta before it is appended.
        if (turn.deltas_seen) {
            turn.deltas_seen = false;
            return ItemChange::none();
        }
        if (chunk.text.empty())
            return ItemChange::none();
        return append_answer_text(transcript, chunk.text, now);
    }

    // Appends even when the call id is already present, since one id may be announced twice.
    // turn_tool and approval_tool sort out which item is meant later.
    ItemChange operator()(const Update::ToolCall& call) {
        Item::Tool item;
        item.call_id = call.tool_call_id;
        item.tool = call.title;
        item.target = tool_target(call.raw_input);
        item.status = needs_permission(call.title) ? ToolStatus::Pending : ToolStatus::Running;
        // approval_tool clips an approval's detail to the same kToolDetailLines before comparing
        // the two, so both places must use one limit.
        item.detail = clip_lines(tool_detail(call.title, call.raw_input), kToolDetailLines);
        transcript.items.push_back(std::move(item));
        return ItemChange::appended(transcript.items.size() - 1);
    }

    ItemChange operator()(const Update::ToolCallRunning& running) {
        std::size_t index;
        Item::Tool* item = tool(running.tool_call_id, index);
        if (item == nullptr || refused(index))
            return ItemChange::none();
        item->status = ToolStatus::Running;
        return ItemChange::changed(index);
    }

    ItemChange operator()(const Update::ToolCallFinished& finished) {
        std::size_t index;
        Item::Tool* item = tool(finished.tool_call_id, index);
        if (item == nullptr)
            return ItemChange::none();
        // The refusal is tested first: a denied call stays denied whether the agent reports it as
        // finished or failed.
        item->status = refused(index)    ? ToolStatus::Denied
                       : finished.failed ? ToolStatus::Failed
                                         : ToolStatus::Done;
        // Output that already came through ToolOutput is kept; the final output fills in only when
        // nothing but blanks is there.
        if (text::is_blank(item->output)) {
            item->output = finished.output;
            apply_output_limit(item->output);
        }
        return ItemChange::changed(index);
    }

    ItemChange operator()(const Update::Retrying&) {
        if (turn.retry_noted)
            return ItemChange::none();
        // Holds for the whole turn, so several retries leave one notice.
        turn.retry_noted = true;
        return append_notice_item(
            transcript, i18n::tr(i18n::current_language(), "The model did not answer. Retrying..."),
            NoticeLevel::Info);
    }

    ItemChange operator()(const Update::ToolOutput& output) {
        std::size_t index;
        Item::Tool* item = tool(output.call_id, index);
        if (item == nullptr)
            return ItemChange::none();
        item->output += output.text;
        apply_output_limit(item->output);
        // Output shows that the call runs, so a pending one moves on. Late output leaves a done,
        // failed or denied status as it is.
        if (item->status == ToolStatus::Pending)
            item->status = ToolStatus::Running;
        return ItemChange::changed(index);
    }

    // The end report is held to the output limit too, so a long job cannot break it.
    ItemChange operator()(const Update::JobEnded& ended) {
        std::size_t index;
        Item::Tool* item = tool(ended.call_id, index);
        if (item == nullptr)
            return ItemChange::none();
        // "[job {status}]" or "[job {status}: {detail}]": part of the output, not translated.
        const std::string line = ended.detail.empty()
                                     ? "[job " + ended.status + "]"
                                     : "[job " + ended.status + ": " + ended.detail + "]";
        // Puts the report on a line of its own: "abc" becomes "abc", a line break and "[job
        // completed]".
        if (!item->output.empty() && item->output.back() != '\n')
            item->output += '\n';
        item->output += line;
        apply_output_limit(item->output);
        // Any status other than "completed" counts as failed. The report is added to a refused
        // call too, but its status stays.
        if (!refused(index))
            item->status = ended.status == "completed" ? ToolStatus::Done : ToolStatus::Failed;
        return ItemChange::changed(index);
    }

    ItemChange operator()(const Update::JobStarted&) { return ItemChange::none(); }
};

}  // namespace

ItemChange apply_session_update(Transcript& transcript, TurnState& turn,
                                const acp::SessionUpdate& update, const Clock& now) {
    // std::visit needs an overload for every alternative, so a new kind of update does not compile
    // until Apply handles it.
    return std::visit(Apply{transcript, turn, now}, update.value);
}

ItemChange apply_job_update(Transcript& transcript, const acp::SessionUpdate& update) {
    if (!std::holds_alternative<Update::ToolOutput>(update.value) &&
        !std::holds_alternative<Update::JobEnded>(update.value))
        return ItemChange::none();
    // A fresh state starts at item 0 with no denied tools, so the whole transcript is searched.
    // What the overloads write into it is dropped on return.
    TurnState whole;
    return apply_session_update(transcript, whole, update);
}

std::string_view update_call_id(const acp::SessionUpdate& update) {
    return std::visit(
        [](const auto& u) -> std::string_view {
            // Chosen at compile time by member name. The result is a view, so don't keep it longer
            // than the update.
            if constexpr (requires { u.tool_call_id; })
                return u.tool_call_id;
            else if constexpr (requires { u.call_id; })
                return u.call_id;
            else
                return {};
        },
        update.value);
}

}  // namespace orilo::conversation
