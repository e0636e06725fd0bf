/*
 * Drives the launcher against a scripted kernel and compares exit status, output text and the
 * exact log of system calls. A helper turns a list of words into argv, runs the launcher with
 * in-memory streams and gathers the results, including the command if one was started. Tables of
 * cases cover command-line parsing, the rights chosen for each Landlock ABI version, and the
 * cleanup after each failure. Since the log is compared by text and position, a change in the
 * order or number of calls breaks these tests even when the launcher's result stays the same.
 */
#include "sandbox/launcher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fake_kernel.h"
#include "sandbox/landlock_abi.h"

namespace orilo::sandbox {
namespace {

using testing::CommandStarted;
using testing::FakeKernel;

// When the command starts, launch does not return, so status keeps its -1 and command is set. When
// launch returns, status is its result and command stays empty.
struct Outcome {
    int status = -1;
    std::optional<std::vector<std::string>> command;  // set when the command was started
    std::string out;
    std::string err;
};

// Runs the launcher under a name of its own choosing: messages must still say "cordon-exec".
Outcome run(FakeKernel& kernel, std::vector<std::string> args) {
    args.insert(args.begin(), "/opt/bin/renamed-launcher");
    std::vector<char*> argv;
    // The pointers are taken only after the program name has been inserted, because the insertion
    // can move the strings. args must not change from here until launch is done.
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    // argv ends with a null pointer as in main, but the count passed to launch is args.size(),
    // which leaves it out.
    argv.push_back(nullptr);

    char* out_text = nullptr;
    char* err_text = nullptr;
    std::size_t out_size = 0;
    std::size_t err_size = 0;
    std::FILE* out = open_memstream(&out_text, &out_size);
    std::FILE* err = open_memstream(&err_text, &err_size);
    Outcome outcome;
    try {
        outcome.status =
            launch(static_cast<int>(args.size()), argv.data(), kernel.system(out, err));
    } catch (const CommandStarted& started) {
        // Catching the exception here, and not in each test, means the streams below are closed
        // and freed on this path too.
        outcome.command = started.argv;
    }
    // open_memstream brings the text pointer and size up to date only on a flush or close, so the
    // streams are closed before the text is read. The buffers then belong to the caller: they are
    // copied into strings first and freed afterwards.
    std::fclose(out);
    std::fclose(err);
    outcome.out = out_text;
    outcome.err = err_text;
    std::free(out_text);
    std::free(err_text);
    return outcome;
}

struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;  // empty: the command starts
    std::vector<std::string> command;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the
// parameter by name in failure messages.
void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, EndsWithTheRightMessageAndStatus) {
    const auto& c = GetParam();
    FakeKernel kernel;
    const Outcome outcome = run(kernel, c.args);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, c.err);
    // An empty expected message means the command must start. No status is checked in that case,
    // since launch never returned one.
    if (c.err.empty()) {
        ASSERT_TRUE(outcome.command.has_value());
        EXPECT_EQ(*outcome.command, c.command);
    } else {
        EXPECT_EQ(outcome.status, launcher_failure);
        EXPECT_FALSE(outcome.command.has_value());
        EXPECT_EQ(kernel.calls, std::vector<std::string>{}) << "a usage error touches nothing";
    }
}

const std::string missing_command = "cordon-exec: usage error: missing `-- <argv>...` command\n";
const std::string probe_alone = "cordon-exec: usage error: --probe takes no other arguments\n";

// Arguments are judged from left to right and the first bad one is reported: with --ro /a --bogus
// --rw the message names --bogus, not the path missing after --rw. A path option takes the next
// word whatever it looks like, so --ro --rw has a path but no command. --probe is refused next to
// other valid options, yet an unknown word before it is reported first. After the first -- nothing
// is interpreted, so a later --ro, -- or --probe reaches the command as it is.
INSTANTIATE_TEST_SUITE_P(
    Launcher, CommandLine,
    ::testing::Values(
        CommandLineCase{"NoArguments", {}, missing_command, {}},
        CommandLineCase{"ProbeThenWord", {"--probe", "x"}, probe_alone, {}},
        CommandLineCase{"ProbeThenPaths", {"--probe", "--ro", "/p"}, probe_alone, {}},
        CommandLineCase{"PathsThenProbe", {"--ro", "/p", "--probe"}, probe_alone, {}},
        CommandLineCase{"WordBeforeProbe",
                        {"x", "--probe"},
                        "cordon-exec: usage error: unknown argument: x\n",
                        {}},
        CommandLineCase{"FirstOffenderWins",
                        {"--ro", "/a", "--bogus", "--rw"},
                        "cordon-exec: usage error: unknown argument: --bogus\n",
                        {}},
        CommandLineCase{
            "ReadOnlyLast", {"--ro"}, "cordon-exec: usage error: --ro requires a path\n", {}},
        CommandLineCase{"ReadWriteLast",
                        {"--ro", "/a", "--rw"},
                        "cordon-exec: usage error: --rw requires a path\n",
                        {}},
        CommandLineCase{"OptionTakenAsPath", {"--ro", "--rw"}, missing_command, {}},
        CommandLineCase{"EqualsForm",
                        {"--ro=/a", "--", "true"},
                        "cordon-exec: usage error: unknown argument: --ro=/a\n",
                        {}},
        CommandLineCase{"ShortOption",
                        {"-r", "/a", "--", "true"},
                        "cordon-exec: usage error: unknown argument: -r\n",
                        {}},
        CommandLineCase{"NothingAfterSeparator", {"--ro", "/a", "--"}, missing_command, {}},
        CommandLineCase{"NoSeparator", {"--ro", "/a", "--rw", "/b"}, missing_command, {}},
        CommandLineCase{"ProbeAsCommand", {"--", "--probe"}, "", {"--probe"}},
        CommandLineCase{"CommandWordsUntouched",
                        {"--rw", "/w", "--", "tool", "--ro", "--", "x"},
                        "",
                        {"tool", "--ro", "--", "x"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Launcher, AnOptionAfterAPathOptionIsItselfAPath) {
    FakeKernel kernel;
    const Outcome outcome = run(kernel, {"--ro", "--rw", "--", "true"});
    ASSERT_TRUE(outcome.command.has_value());
    // Calls 0 and 1 are the version query and the ruleset creation, so index 2 is the first path
    // opened.
    EXPECT_EQ(kernel.calls.at(2), "open --rw O_PATH|O_CLOEXEC");
}

// Read-only paths are handled before read-write ones, each group in command-line order, although
// the arguments here mix them. A regular file gets its rights cut by file_rights: 0xd & 0xc007 =
// 0x5 for /etc/hosts and 0xffff & 0xc007 = 0xc007 for /tmp/log. Each path is closed before the
// next is opened. no_new_privs comes before restrict_self because Landlock demands it of an
// unprivileged process, and the ruleset is closed before the command starts.
TEST(Launcher, RunsTheWholeSequenceInOrder) {
    FakeKernel kernel;
    kernel.directories = {"/usr", "/work"};
    const Outcome outcome = run(kernel, {"--rw", "/work", "--ro", "/usr", "--rw", "/tmp/log",
                                         "--ro", "/etc/hosts", "--", "make", "-j2"});
    ASSERT_TRUE(outcome.command.has_value());
    EXPECT_EQ(*outcome.command, (std::vector<std::string>{"make", "-j2"}));
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{
                                "create_ruleset version size=0 flags=1",
                                "create_ruleset handled=0xffff size=8 flags=0",
                                "open /usr O_PATH|O_CLOEXEC",
                                "fstat /usr",
                                "add_rule ruleset=3 type=1 /usr allowed=0xd flags=0",
                                "close /usr",
                                "open /etc/hosts O_PATH|O_CLOEXEC",
                                "fstat /etc/hosts",
                                "add_rule ruleset=3 type=1 /etc/hosts allowed=0x5 flags=0",
                                "close /etc/hosts",
                                "open /work O_PATH|O_CLOEXEC",
                                "fstat /work",
                                "add_rule ruleset=3 type=1 /work allowed=0xffff flags=0",
                                "close /work",
                                "open /tmp/log O_PATH|O_CLOEXEC",
                                "fstat /tmp/log",
                                "add_rule ruleset=3 type=1 /tmp/log allowed=0xc007 flags=0",
                                "close /tmp/log",
                                "prctl no_new_privs 1 0",
                                "restrict_self ruleset=3 flags=0",
                                "close ruleset=3",
                                "execvp make",
                            }));
}

// handled is both the set of rights the ruleset covers and what a read-write directory is granted.
// read_write_file is that set cut down to file rights: for ABI 3, 0x7fff & 0xc007 = 0x4007.
struct AbiCase {
    long abi;
    const char* handled;
    const char* read_write_file;
    bool partial;
};

void PrintTo(const AbiCase& c, std::ostream* os) {
    *os << "ABI " << c.abi;
}

class AbiVersion : public ::testing::TestWithParam<AbiCase> {};

TEST_P(AbiVersion, ChoosesTheHandledRightsAndEachRulesRights) {
    const auto& c = GetParam();
    FakeKernel kernel;
    kernel.abi = c.abi;
    kernel.directories = {"/ro-dir", "/rw-dir"};
    const Outcome outcome = run(kernel, {"--ro", "/ro-dir", "--ro", "/ro-file", "--rw", "/rw-dir",
                                         "--rw", "/rw-file", "--", "cmd"});
    ASSERT_TRUE(outcome.command.has_value());
    auto rule = [](const char* path, const std::string& allowed) {
        return std::string("add_rule ruleset=3 type=1 ") + path + " allowed=" + allowed +
               " flags=0";
    };
    // Two calls set up the ruleset, then each path takes four: open, fstat, add_rule, close. The
    // add_rule entries therefore sit at 4, 8, 12 and 16, read-only paths first. Adding a call per
    // path shifts these positions.
    EXPECT_EQ(kernel.calls.at(1),
              std::string("create_ruleset handled=") + c.handled + " size=8 flags=0");
    EXPECT_EQ(kernel.calls.at(4), rule("/ro-dir", "0xd"));
    EXPECT_EQ(kernel.calls.at(8), rule("/ro-file", "0x5"));
    EXPECT_EQ(kernel.calls.at(12), rule("/rw-dir", c.handled));
    EXPECT_EQ(kernel.calls.at(16), rule("/rw-file", c.read_write_file));
    // An older ABI is only a warning here: the command has started, and the note goes to the error
    // stream.
    EXPECT_EQ(outcome.err,
              c.partial ? "cordon-exec: partial enforcement (older Landlock ABI)\n" : "");
}

// A probe goes through the real confinement steps with / as its one read-only rule and stops short
// of execvp. Partial enforcement still gives status 0, so a caller has to read the output text to
// tell it from full enforcement. That text goes to out, while a normal run puts its warning on
// err.
TEST_P(AbiVersion, ProbeSaysHowFullyLandlockEnforces) {
    const auto& c = GetParam();
    FakeKernel kernel;
    kernel.abi = c.abi;
    const Outcome outcome = run(kernel, {"--probe"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, c.partial ? "landlock: partially enforced (older ABI)\n"
                                     : "landlock: fully enforced\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(kernel.calls,
              (std::vector<std::string>{
                  "create_ruleset version size=0 flags=1",
                  std::string("create_ruleset handled=") + c.handled + " size=8 flags=0",
                  "open / O_PATH|O_CLOEXEC",
                  "fstat /",
                  "add_rule ruleset=3 type=1 / allowed=0xd flags=0",
                  "close /",
                  "prctl no_new_privs 1 0",
                  "restrict_self ruleset=3 flags=0",
                  "close ruleset=3",
              }));
}

// The handled set grows by one bit at ABI 2 (0x2000), ABI 3 (0x4000) and ABI 5 (0x8000). ABI 4
// adds none of these rights, so its row equals that of ABI 3. From ABI 5 on the set is complete
// and enforcement counts as full.
INSTANTIATE_TEST_SUITE_P(
    Launcher, AbiVersion,
    ::testing::Values(AbiCase{1, "0x1fff", "0x7", true}, AbiCase{2, "0x3fff", "0x7", true},
                      AbiCase{3, "0x7fff", "0x4007", true}, AbiCase{4, "0x7fff", "0x4007", true},
                      AbiCase{5, "0xffff", "0xc007", false}, AbiCase{6, "0xffff", "0xc007", false},
                      AbiCase{7, "0xffff", "0xc007", false}),
    [](const auto& test) { return "Abi" + std::to_string(test.param.abi); });

// With a negative abi the version query fails, and both a probe and a normal run must end there.
// The single logged call shows that no ruleset was created and no command was tried without
// confinement.
TEST(Launcher, DisabledLandlockStopsBothModes) {
    const std::string message =
        "cordon-exec: landlock is not enforced by this kernel (ABI unsupported or disabled)\n";
    for (const auto& args : {std::vector<std::string>{"--probe"},
                             std::vector<std::string>{"--ro", "/", "--", "true"}}) {
        FakeKernel kernel;
        kernel.abi = -1;
        const Outcome outcome = run(kernel, args);
        EXPECT_EQ(outcome.status, launcher_failure) << args[0];
        EXPECT_EQ(outcome.out, "") << args[0];
        EXPECT_EQ(outcome.err, message) << args[0];
        EXPECT_FALSE(outcome.command.has_value()) << args[0];
        EXPECT_EQ(kernel.calls.size(), 1u) << args[0];
    }
}

// At most one of failing_call, missing_path and exec_error is set in each row, so the expected
// message has a single cause. last_calls is compared with the end of the log only, which keeps the
// rows short while still pinning the cleanup.
struct FailureCase {
    const char* name;
    const char* failing_call;  // nullptr: none of the Landlock calls fails
    const char* missing_path;  // nullptr: every path opens
    int exec_error;
    std::string err;
    std::vector<std::string> last_calls;  // what the kernel saw last, in order
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class Failure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failure, IsReportedOnceAndNeverStartsAnUnconfinedCommand) {
    const auto& c = GetParam();
    FakeKernel kernel;
    if (c.failing_call != nullptr) {
        kernel.failing_calls[c.failing_call] = EINVAL;
    }
    if (c.missing_path != nullptr) {
        kernel.missing_paths[c.missing_path] = ENOENT;
    }
    kernel.exec_error = c.exec_error;
    // /rw is given first but opened last, after both read-only paths. The two missing-path rows
    // depend on this: a missing /ro2 stops the run before /rw is touched, while a missing /rw
    // shows up after "close /ro2".
    const Outcome outcome =
        run(kernel, {"--rw", "/rw", "--ro", "/ro1", "--ro", "/ro2", "--", "cmd", "arg"});
    EXPECT_EQ(outcome.status, launcher_failure);
    EXPECT_FALSE(outcome.command.has_value());
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, c.err);
    // This has to be an ASSERT: with a log shorter than the expected tail, the subtraction below
    // would step before the start of the vector.
    ASSERT_GE(kernel.calls.size(), c.last_calls.size());
    const std::vector<std::string> tail(kernel.calls.end() - c.last_calls.size(),
                                        kernel.calls.end());
    EXPECT_EQ(tail, c.last_calls);
}

// "Invalid argument" is the system's text for EINVAL, the error given to each scripted call
// failure. Creating the ruleset, adding a rule, prctl and restrict_self share this one message.
const std::string ruleset_error = "cordon-exec: landlock ruleset error: Invalid argument\n";

// Once the ruleset exists, each failure must still close it. The CreateRuleset row ends without a
// close because there is no descriptor yet. A path that failed to open is not closed, but one
// whose add_rule failed is, before the ruleset. In the exec rows the ruleset was already closed
// before execvp, so that call comes last and nothing follows it.
INSTANTIATE_TEST_SUITE_P(
    Launcher, Failure,
    ::testing::Values(
        FailureCase{"CreateRuleset",
                    "create_ruleset",
                    nullptr,
                    0,
                    ruleset_error,
                    {"create_ruleset version size=0 flags=1",
                     "create_ruleset handled=0xffff size=8 flags=0"}},
        FailureCase{"MissingReadOnlyPathBeforeReadWritePaths",
                    nullptr,
                    "/ro2",
                    0,
                    "cordon-exec: cannot open rule path: /ro2: No such file or directory\n",
                    {"close /ro1", "open /ro2 O_PATH|O_CLOEXEC", "close ruleset=3"}},
        FailureCase{"MissingReadWritePath",
                    nullptr,
                    "/rw",
                    0,
                    "cordon-exec: cannot open rule path: /rw: No such file or directory\n",
                    {"close /ro2", "open /rw O_PATH|O_CLOEXEC", "close ruleset=3"}},
        FailureCase{"AddRuleClosesThePath",
                    "add_rule",
                    nullptr,
                    0,
                    ruleset_error,
                    {"add_rule ruleset=3 type=1 /ro1 allowed=0x5 flags=0", "close /ro1",
                     "close ruleset=3"}},
        FailureCase{"NoNewPrivileges",
                    "prctl",
                    nullptr,
                    0,
                    ruleset_error,
                    {"close /rw", "prctl no_new_privs 1 0", "close ruleset=3"}},
        FailureCase{
            "RestrictSelf",
            "restrict_self",
            nullptr,
            0,
            ruleset_error,
            {"prctl no_new_privs 1 0", "restrict_self ruleset=3 flags=0", "close ruleset=3"}},
        FailureCase{"Exec",
                    nullptr,
                    nullptr,
                    ENOENT,
                    "cordon-exec: exec failed: No such file or directory\n",
                    {"restrict_self ruleset=3 flags=0", "close ruleset=3", "execvp cmd"}},
        FailureCase{"ExecRefused",
                    nullptr,
                    nullptr,
                    EACCES,
                    "cordon-exec: exec failed: Permission denied\n",
                    {"close ruleset=3", "execvp cmd"}}),
    [](const auto& test) { return std::string(test.param.name); });

// If fstat fails, the launcher cannot tell a file from a directory, so it goes on with the full
// rights: 0xd instead of 0x5, and 0xffff instead of 0xc007. The same path given under both options
// is opened twice and gets two rules, at positions 4 and 8.
TEST(Launcher, UnreadableStatusKeepsTheRightsUncut) {
    FakeKernel kernel;
    kernel.unreadable_status = {"/odd"};
    const Outcome outcome = run(kernel, {"--ro", "/odd", "--rw", "/odd", "--", "cmd"});
    ASSERT_TRUE(outcome.command.has_value());
    EXPECT_EQ(kernel.calls.at(4), "add_rule ruleset=3 type=1 /odd allowed=0xd flags=0");
    EXPECT_EQ(kernel.calls.at(8), "add_rule ruleset=3 type=1 /odd allowed=0xffff flags=0");
}

// These numbers are part of the kernel's interface, and the rights in the call logs above are
// built from them. read_only_rights is execute, read file and read directory: 0x1 + 0x4 + 0x8 =
// 0xd. file_rights leaves out the directory rights, since Landlock refuses a rule that grants
// those on a regular file.
TEST(LandlockAbi, RightsMatchTheKernelsValues) {
    EXPECT_EQ(access_fs_refer, 0x2000u);
    EXPECT_EQ(access_fs_truncate, 0x4000u);
    EXPECT_EQ(access_fs_ioctl_dev, 0x8000u);
    EXPECT_EQ(read_only_rights, 0xdu);
    EXPECT_EQ(file_rights, 0xc007u);
}

}  // namespace
}  // namespace orilo::sandbox
