// The fake client's own contract, which later tests rely on.

#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "fake_orilo_scenario.h"
#include "runtime/process.h"
#include "support/run_sync.h"

namespace orilo {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::FakeOriloScenario;
namespace fs = std::filesystem;

// Blocks until the program has ended, with 10 s as the limit. A failed run throws, since the
// ASSERT macros only work in functions that return void; the exception fails the calling test.
CapturedOutput run(WorkerRuntime& runtime, const fs::path& program, std::vector<std::string> args,
                   const FakeOriloScenario& scenario) {
    Command c;
    c.program = program;
    c.args = std::move(args);
    // The language is set so that a test can read it back from the record and see that the
    // environment reached the client.
    c.env = {scenario.environment(), {"ORILO_LANG", "es"}};
    c.stdin_mode = Stdio::Null;
    auto out = testing::run_sync(runtime, capture_output(c, 10s));
    if (!out.ok())
        throw std::runtime_error("fake-orilo did not run");
    return std::move(out).value();
}

TEST(FakeOrilo, EachCopyReportsTheVersionBesideIt) {
    WorkerRuntime runtime;
    FakeOriloScenario scenario;
    const fs::path shipped = scenario.folder() / "shipped" / "orilo";
    const fs::path installed = scenario.folder() / "installed" / "orilo";
    for (const auto& [copy, version] :
         {std::pair{shipped, "2.1.0"}, std::pair{installed, "1.9.0"}}) {
        fs::create_directories(copy.parent_path());
        fs::copy_file(FakeOriloScenario::program(), copy);
        // The version is looked up in the program's own folder, which is why each copy needs a
        // separate one. The newline written here is not doubled in the output compared below.
        std::ofstream(copy.parent_path() / "fake-orilo-version") << version << "\n";
    }
    EXPECT_EQ(run(runtime, shipped, {"--version"}, scenario).out, "orilo code 2.1.0\n");
    EXPECT_EQ(run(runtime, installed, {"--version"}, scenario).out, "orilo code 1.9.0\n");
    EXPECT_EQ(run(runtime, FakeOriloScenario::program(), {"--version"}, scenario).out,
              "orilo code 1.0.0\n");
    const auto runs = scenario.runs();
    // The three runs share one scenario and so one record, in the order they were started: index 0
    // is the shipped copy.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]["argv"], json::array({"--version"}));
    EXPECT_EQ(runs[0]["env"]["ORILO_LANG"], "es");
}

TEST(FakeOrilo, AccountCommandsAnswerInJsonLinesOnlyWithTheFlag) {
    WorkerRuntime runtime;
    FakeOriloScenario scenario;
    for (const char* command : {"estado", "login", "salir"}) {
        auto out = run(runtime, FakeOriloScenario::program(), {command, "--json"}, scenario);
        EXPECT_TRUE(out.status.success()) << command;
        std::istringstream lines(out.out);
        std::string line;
        int events = 0;
        while (std::getline(lines, line)) {
            // Each line has to be a complete JSON value by itself; parse throws on anything else,
            // which also fails the test.
            EXPECT_TRUE(json::parse(line).contains("event")) << command << ": " << line;
            ++events;
        }
        // Empty output would skip the loop above and pass without a single check.
        EXPECT_GT(events, 0) << command;
        auto old = run(runtime, FakeOriloScenario::program(), {command}, scenario);
        EXPECT_EQ(old.status.code(), 2) << command;
        // accept returns false instead of throwing, and does so for empty output too.
        EXPECT_FALSE(json::accept(old.out)) << command;
    }
}

TEST(FakeOrilo, ScenarioActionsReplaceTheDefaults) {
    WorkerRuntime runtime;
    FakeOriloScenario scenario(json::parse(R"({
        "version": [{"stderr":"orilo code 3.0.0"}, {"exit":1}],
        "estado": [{"stdout":"not json"}, {"stderr":"boom"}, {"exit":4}]
    })"));
    auto version = run(runtime, FakeOriloScenario::program(), {"--version"}, scenario);
    // The scripted version goes to standard error alone, so an empty standard output shows that
    // the default version line was not printed as well.
    EXPECT_EQ(version.out, "");
    EXPECT_EQ(version.err, "orilo code 3.0.0\n");
    EXPECT_EQ(version.status.code(), 1);
    auto status = run(runtime, FakeOriloScenario::program(), {"estado", "--json"}, scenario);
    EXPECT_EQ(status.out, "not json\n");
    EXPECT_EQ(status.err, "boom\n");
    EXPECT_EQ(status.status.code(), 4);
}

TEST(FakeOrilo, AWaitFileActionHoldsTheScriptUntilTheFileExists) {
    WorkerRuntime runtime;
    FakeOriloScenario scenario;
    const fs::path gate = scenario.folder() / "gate";
    // The script names a file in the scenario's folder, so it can only be written once the
    // scenario exists. The temporary stream closes at the end of the statement, which puts the
    // whole text on disk before the client starts.
    std::ofstream(scenario.scenario_path())
        << json{{"estado",
                 {{{"stdout", "before"}}, {{"wait_file", gate.string()}}, {{"stdout", "after"}}}}};
    // run blocks, so it needs a thread of its own while this one creates the gate. The future is
    // declared after the runtime and the scenario, and its destructor waits for the thread, so
    // both outlive the run.
    auto ran = std::async(std::launch::async, [&] {
        return run(runtime, FakeOriloScenario::program(), {"estado", "--json"}, scenario);
    });
    // The script stops after its first line until the gate is there.
    EXPECT_EQ(ran.wait_for(300ms), std::future_status::timeout);
    // Opening the stream creates the file, and an empty one is enough to let the script go on.
    std::ofstream(gate) << "";
    const CapturedOutput out = ran.get();
    EXPECT_EQ(out.out, "before\nafter\n");
}

}  // namespace
}  // namespace orilo
