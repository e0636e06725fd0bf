/*
 * Gathers agent events under one mutex until a single take empties the queue, merging neighbouring
 * answer pieces on the way in.
 */
#include "app/agent_event_queue.h"

#include <utility>
#include <variant>

namespace orilo::app {
namespace {

acp::SessionUpdate::AssistantDelta* answer_piece(acp::AgentEvent& event) {
    auto* update = std::get_if<acp::AgentEvent::Update>(&event.value);
    return update ? std::get_if<acp::SessionUpdate::AssistantDelta>(&update->update.value)
                  : nullptr;
}

}  // namespace

bool join_answer_pieces(acp::AgentEvent& last, acp::AgentEvent& next) {
    acp::SessionUpdate::AssistantDelta* to = answer_piece(last);
    acp::SessionUpdate::AssistantDelta* from = answer_piece(next);
    if (!to || !from || to->reasoning != from->reasoning)
        return false;
    to->text += from->text;
    return true;
}

bool AgentEventQueue::push(acp::AgentEvent event) {
    const std::lock_guard lock(mutex_);
    const bool was_empty = events_.empty();
    // Only the last event is tried, so order holds: text, another event, text stays three entries.
    // A failed join leaves the event untouched, still fit to move.
    if (was_empty || !join_answer_pieces(events_.back(), event))
        events_.push_back(std::move(event));
    return was_empty;
}

std::vector<acp::AgentEvent> AgentEventQueue::take() {
    const std::lock_guard lock(mutex_);
    // Emptying under the lock makes the next push return true, so a new task gets posted.
    return std::exchange(events_, {});
}

}  // namespace orilo::app
