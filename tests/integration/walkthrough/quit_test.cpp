// The program's quit with an agent client that takes its time: the real start-up and shutdown,
// with the fake client as `orilo` on PATH. The client ignores the end of its input, saves its
// work for two seconds once asked to end, and has started a program of its own.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/program.h"
#include "fake_orilo_scenario.h"
#include "store/state_file.h"
#include "support/processes.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

using testing_support::children_of;
using testing_support::group_members;
using testing_support::process_ended;

TEST(Quit, TheClientGetsItsGraceAndNothingOfItIsLeft) {
    testing_support::TempDir dir;
    const fs::path bin = dir.folder("bin");
    fs::copy_file(FAKE_ORILO_PATH, bin / "orilo");
    const fs::path work = dir.folder("work");
    const fs::path data_dir = dir.folder("data");
    const fs::path saved = dir / "client-saved";
    testing::FakeOriloScenario scenario(
        {{"session_id", "sess-1"},
         {"acp",
          {{"on",
            {{"session/prompt", json::array({{{"spawn", {"sleep", "3600"}}},
                                             {{"result", {{"stopReason", "end_turn"}}}}})}}},
           {"stdin_closed", "ignore"},
           {"sigterm", json::array({{{"sleep_ms", 2000}},
                                    {{"write_file", saved.string()}, {"text", "done"}}})}}}});
    const auto [name, value] = scenario.environment();
    setenv(name.c_str(), value.c_str(), 1);
    setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    setenv("HOME", dir.folder("home").c_str(), 1);
    setenv("ORILO_DOZODUV_DATA_DIR", data_dir.c_str(), 1);

    AppData data;
    data.projects = {{"general", "General", 1, true}};
    Conversation conversation;
    conversation.id = "c1";
    conversation.project_id = "general";
    conversation.title = "Save it";
    conversation.title_set = true;
    conversation.workdir = work.string();
    data.conversations = {conversation};
    data.settings.selected_conversation = "c1";
    data.settings.language = "en";
    data.settings.reduced_motion = true;
    data.settings.keep_terminal_orilo = false;
    data.settings.path_hint_dismissed = true;
    ASSERT_TRUE(write_state(data_dir / "state.json", data));

    int client = 0;
    int helper = 0;
    std::chrono::steady_clock::time_point closed;
    ProgramHooks hooks;
    hooks.before_run = [&](ui::MainWindow& window) {
        QTimer::singleShot(0, window.window(), [&] {
            App::with_app([](App& app) { app.turns().send_message("Start the helper"); });
            const bool started = testing_support::wait_until(
                [&] {
                    if (App::slot()->turns().running_ids().contains("c1"))
                        return false;
                    for (const json& run : scenario.runs()) {
                        if (run["argv"].back() == "acp")
                            client = run["pid"].get<int>();
                    }
                    const std::vector<int> children = children_of(client);
                    helper = children.empty() ? 0 : children.front();
                    return client > 0 && helper > 0;
                },
                15s);
            EXPECT_TRUE(started);
            closed = std::chrono::steady_clock::now();
            window.window()->close();
        });
    };
    const Status<std::string> ran = run_program(hooks);
    const auto quit_took = std::chrono::steady_clock::now() - closed;
    unsetenv("ORILO_DOZODUV_DATA_DIR");
    ASSERT_TRUE(ran.ok()) << ran.error();
    ASSERT_GT(helper, 0);

    std::ifstream file(saved);
    std::string text;
    std::getline(file, text);
    EXPECT_EQ(text, "done");  // the client had the time to save
    EXPECT_TRUE(process_ended(client));
    EXPECT_TRUE(process_ended(helper));
    EXPECT_TRUE(group_members(client).empty());
    if (!process_ended(helper))
        ::kill(helper, SIGKILL);
    std::printf("[ quit ] %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(quit_took).count()));
}

}  // namespace
}  // namespace orilo::app
