/*
 * Builds the command an agent child is started with, and ends that child by steps. agent_command
 * takes its variables from agent_environment and asks for the three pipes the session later talks
 * and listens through. stop_process goes from a closed input to a terminate to a kill, and returns
 * at the first step after which the child has exited.
 */
#include "acp/agent_process.h"

namespace orilo::acp {

std::vector<std::pair<std::string, std::string>> agent_environment(
    std::string_view language, const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::pair<std::string, std::string>> env = {
        {"ORILO_CHAT_RUNTIME", "1"},
        {"ORILO_LANG", language == "es" ? "es" : "en"},
        {"ZEL_TELEMETRY_DISABLED", "1"},
        {"PYTHONUNBUFFERED", "1"},
    };
    // The extra pairs go last and names are not compared, so a name given in both lists stands
    // twice, the caller's pair after the fixed one.
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

Command agent_command(const SessionStart& start, std::string_view language) {
    Command command;
    command.program = start.binary.program;
    command.args = start.binary.prefix_args;
    command.args.push_back("acp");
    command.cwd = start.workdir;
    command.env = agent_environment(language, start.extra_env);
    command.stdin_mode = Stdio::Pipe;
    command.stdout_mode = Stdio::Pipe;
    command.stderr_mode = Stdio::Pipe;
    command.own_process_group = true;
    return command;
}

asio::awaitable<void> stop_process(RpcPeer& peer, Child& child, std::chrono::milliseconds grace,
                                   std::chrono::milliseconds term_grace) {
    peer.close_stdin();
    // Never co_await inside a condition: GCC 12 miscompiles it.
    const auto exited = co_await child.wait_for(grace);
    if (exited)
        co_return;
    // A client that does not end with its input may still end cleanly when asked to.
    child.terminate();
    const auto terminated = co_await child.wait_for(term_grace);
    if (terminated)
        co_return;
    child.kill();
    // This wait has no limit, because a killed process cannot refuse to end.
    co_await child.wait();
}

}  // namespace orilo::acp
