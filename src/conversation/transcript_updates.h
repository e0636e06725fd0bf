#pragma once

// Changes to a conversation's transcript while it is used: each operation says what it
// changed, for the row update of the conversation pane. Saving is the caller's business.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "store/clock.h"
#include "store/transcript.h"

namespace orilo::conversation {

struct ItemChange {
    enum Kind : std::uint8_t { None, Appended, Changed };

    Kind kind = None;
    std::size_t index = 0;  // without meaning for None

    static ItemChange none() { return {}; }
    static ItemChange appended(std::size_t i) { return {Appended, i}; }
    static ItemChange changed(std::size_t i) { return {Changed, i}; }

    friend bool operator==(const ItemChange&, const ItemChange&) = default;
};

// The running turn of one conversation; reset when a message is sent.
struct TurnState {
    std::vector<std::string> denied_calls;  // ids whose permission was denied or expired
    bool deltas_seen = false;               // an answer delta came since the last message chunk
    bool retry_noted = false;               // the retry notice was added in this turn

    friend bool operator==(const TurnState&, const TurnState&) = default;
};

// A tool item's output keeps at most this many bytes: the newest part, cut at a character.
inline constexpr std::size_t kOutputLimit = 65536;
inline constexpr std::size_t kToolDetailLines = 400;

void apply_output_limit(std::string& output);

ItemChange append_user_item(Transcript& transcript, std::string text,
                            const Clock& now = system_clock());
// Grows the last item when it is an answer, else appends a new answer.
ItemChange append_answer_text(Transcript& transcript, std::string_view text,
                              const Clock& now = system_clock());
ItemChange append_notice_item(Transcript& transcript, std::string text, NoticeLevel level);

// The approval keeps the whole target and the whole detail: nothing approved is cut.
ItemChange add_approval_item(Transcript& transcript, std::string request_id, std::string call_id,
                             std::string tool, const nlohmann::json& raw_input);
// The pending approval of the request (when there is one), then its call's tool item. Several
// requests may name one tool call; each is decided on its own.
std::vector<ItemChange> set_approval_state(Transcript& transcript, TurnState& turn,
                                           std::string_view request_id, ApprovalState state);

// How a turn ended: the agent answered it, or the user stopped it.
enum class TurnEnd { Answered, Stopped };

// Closes what a turn left open: pending tools are denied, pending approvals expired, and
// running tools done, or failed when the turn was stopped under them (their output stays).
std::vector<ItemChange> finish_transcript(Transcript& transcript, TurnEnd end = TurnEnd::Answered);

// The index of the latest tool / approval item with the call id, searched from the end.
std::size_t latest_tool(const Transcript& transcript, std::string_view call_id);
std::size_t latest_approval(const Transcript& transcript, std::string_view call_id);
inline constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);

}  // namespace orilo::conversation
