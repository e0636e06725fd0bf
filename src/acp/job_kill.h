#pragma once

// Waiting for the answer to one orilo/job-kill request, beside the session.

#include <asio.hpp>
#include <optional>
#include <string>

#include "acp/agent_types.h"
#include "acp/pending_requests.h"

namespace orilo::acp {

// The failure to report for the answer, or nothing when the kill went through.
// No answer at all (the slot was dropped) is `nullopt` as `reply`.
std::optional<std::string> job_kill_error(const std::optional<ReplyResult>& reply);

// Reports JobKillFailed when the answer says the kill did not happen.
asio::awaitable<void> kill_job_task(ReplyReceiver reply, AgentEventSink sink, std::string job_id);

}  // namespace orilo::acp
