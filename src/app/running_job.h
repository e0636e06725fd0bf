#pragma once

// A background command of a conversation, listed from the agent's job notifications until
// it ends; also the row of the running-commands list.

#include <string>

namespace orilo::app {

struct RunningJob {
    std::string job_id;
    std::string label;
    std::string call_id;  // the tool call that started it; empty in the list's rows
    friend bool operator==(const RunningJob&, const RunningJob&) = default;
};

}  // namespace orilo::app
