#pragma once

// The agent client's child process: how it is started and how it is stopped.

#include <asio.hpp>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "acp/agent_types.h"
#include "acp/rpc_peer.h"
#include "runtime/process.h"

namespace orilo::acp {

// The fixed variables for the language, then the extra pairs.
std::vector<std::pair<std::string, std::string>> agent_environment(
    std::string_view language, const std::vector<std::pair<std::string, std::string>>& extra);

// The client with its prefix arguments and "acp", in the working folder, all
// three standard streams piped, in a process group of its own so that what it
// starts ends with it.
Command agent_command(const SessionStart& start, std::string_view language);

// Closes the child's input behind what is queued and waits `grace` for it to
// exit; then sends its group SIGTERM and waits `term_grace`; then kills the
// group. Once the child has ended, nothing of its group is left.
asio::awaitable<void> stop_process(RpcPeer& peer, Child& child, std::chrono::milliseconds grace,
                                   std::chrono::milliseconds term_grace);

}  // namespace orilo::acp
