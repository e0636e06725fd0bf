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
    // The turn's first item: updates and answers reach only the tools from here on, so an
    // ended turn's record stays as it ended.
    std::size_t first_item = 0;
    std::vector<std::size_t> denied_tools;  // tool items whose permission was denied or expired
    bool deltas_seen = false;               // an answer delta came since the last message chunk
    bool retry_noted = false;               // the retry notice was added in this turn
    bool stopped = false;                   // the user stopped it; the agent has yet to end it
    bool ignored_noted = false;             // an ignored update was logged since the last end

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
// The pending approval of the request (when there is one), then the tool item it decides
// (`approval_tool`). Several requests may name one tool call; each is decided on its own.
std::vector<ItemChange> set_approval_state(Transcript& transcript, TurnState& turn,
                                           std::string_view request_id, ApprovalState state);

// How a turn ended: the agent answered it, or the user stopped it.
enum class TurnEnd { Answered, Stopped };

// Closes what a turn left open: pending tools are denied, pending approvals expired, and
// running tools done, or failed when the turn was stopped under them (their output stays).
std::vector<ItemChange> finish_transcript(Transcript& transcript, TurnEnd end = TurnEnd::Answered);

// The index of the latest tool / approval item with the call id at or after `from`, searched
// from the end.
std::size_t latest_tool(const Transcript& transcript, std::string_view call_id,
                        std::size_t from = 0);
std::size_t latest_approval(const Transcript& transcript, std::string_view call_id,
                            std::size_t from = 0);
inline constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);

// The tool item an update of the call reaches: the turn's latest one with the call id whose
// permission was not refused, else the turn's latest one with it.
std::size_t turn_tool(const Transcript& transcript, const TurnState& turn,
                      std::string_view call_id);

// The tool item the approval at `approval` decides, among the turn's items with its call id:
// an agent may announce two calls under one id, and each prompt answers for its own. In order,
// each approval takes a tool no earlier approval took, one with the same detail first; one that
// finds none shares the tool with its detail, else the latest.
std::size_t approval_tool(const Transcript& transcript, const TurnState& turn,
                          std::size_t approval);

}  // namespace orilo::conversation
