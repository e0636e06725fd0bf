#pragma once

// The events of one agent session on their way from the worker threads to the main thread.
// Only the first event of a batch posts a task; that task takes every event waiting by then,
// so a flood of small answer pieces costs the main thread one task and one joined piece
// instead of one task per piece.

#include <mutex>
#include <vector>

#include "acp/agent_types.h"

namespace orilo::app {

class AgentEventQueue {
  public:
    // True when the queue was empty: the caller posts one task that takes the events.
    bool push(acp::AgentEvent event);
    // The waiting events in order, consecutive answer pieces of one kind joined.
    std::vector<acp::AgentEvent> take();

  private:
    std::mutex mutex_;
    std::vector<acp::AgentEvent> events_;
};

// Appends `next` to `last` when both are answer pieces of the same kind (answer or
// reasoning), which the transcript would append one after the other anyway.
bool join_answer_pieces(acp::AgentEvent& last, acp::AgentEvent& next);

}  // namespace orilo::app
