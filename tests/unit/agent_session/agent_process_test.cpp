/*
 * Checks what the agent process is started with: its environment pairs, in order, and its command
 * line, folder and pipes.
 */
#include "acp/agent_process.h"

#include <gtest/gtest.h>

namespace orilo::acp {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

TEST(AgentEnvironment, SetsTheLanguageThenTheExtraPairs) {
    const Env fixed_en = {{"ORILO_CHAT_RUNTIME", "1"},
                          {"ORILO_LANG", "en"},
                          {"ZEL_TELEMETRY_DISABLED", "1"},
                          {"PYTHONUNBUFFERED", "1"}};
    EXPECT_EQ(agent_environment("en", {}), fixed_en);
    // A language other than the ones offered falls back to English, as "fr" does here.
    EXPECT_EQ(agent_environment("fr", {}), fixed_en);
    EXPECT_EQ(agent_environment("es", {})[1],
              (std::pair<std::string, std::string>{"ORILO_LANG", "es"}));
    // Later pairs win when the process environment is built.
    const Env with_extra = agent_environment("es", {{"ORILO_LANG", "xx"}, {"A", "b"}});
    // Four fixed pairs plus two extra. Duplicates are kept, not merged, so the override must come
    // after the fixed ORILO_LANG at index 1; it is at index 4.
    EXPECT_EQ(with_extra.size(), 6u);
    EXPECT_EQ(with_extra[4], (std::pair<std::string, std::string>{"ORILO_LANG", "xx"}));
}

TEST(AgentCommand, RunsAcpWithThePrefixArguments) {
    SessionStart start;
    start.binary = {"/usr/bin/node", {"/opt/orilo/cli.js"}, client::BinarySource::Settings};
    start.workdir = "/work/project";
    const Command command = agent_command(start, "en");
    EXPECT_EQ(command.program, "/usr/bin/node");
    // The script must come before "acp", since node takes its first plain argument as the program
    // to run.
    EXPECT_EQ(command.args, (std::vector<std::string>{"/opt/orilo/cli.js", "acp"}));
    EXPECT_EQ(command.cwd, std::filesystem::path("/work/project"));
    EXPECT_EQ(command.stdin_mode, Stdio::Pipe);
    EXPECT_EQ(command.stdout_mode, Stdio::Pipe);
    EXPECT_EQ(command.stderr_mode, Stdio::Pipe);
}

}  // namespace
}  // namespace orilo::acp
