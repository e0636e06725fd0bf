#pragma once

// The user's texts for failed requests, ended turns and failed starts.

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "acp/agent_types.h"
#include "acp/pending_requests.h"
#include "acp/rpc_error.h"
#include "client/orilo_binary.h"

namespace orilo::acp {

// Not translated: it names an internal failure.
inline constexpr std::string_view kNoStdioMessage = "orilo code has no stdio";

std::string describe_rpc_error(const RpcError& error);

// Why the session ended a child that sent what cannot be read.
std::string read_fault_message(ReadFault fault);

// How a session/prompt answer ends the turn.
TurnOutcome turn_outcome(const ReplyResult& reply);

// The program could not be started at all.
std::string spawn_failure_message(const client::OriloBinary& binary, const std::error_code& error);

// The last line of the tail whose text is not empty once terminal escapes and controls are
// dropped (text::client_text) and it is trimmed, in that form; empty when none.
std::string last_non_blank_line(const std::vector<std::string>& tail);

// The report of a setup that failed with `error`, from what the child wrote to
// its standard error.
AgentEvent::StartFailed setup_failure(const std::vector<std::string>& tail, const RpcError& error);

}  // namespace orilo::acp
