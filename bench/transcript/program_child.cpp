/*
 * Gives each bench case a fresh process. The parent calls child_result(), which starts the same
 * executable again and picks a JSON line from its stdout. The child builds a ProgramChild, may add
 * to its state, and calls run(), which writes the files, sets the environment and stays in the
 * program until it quits.
 */
#include "program_child.h"

#include <stdlib.h>

#include <QGuiApplication>
#include <cstdio>

#include "app/program.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace orilo::bench {

ProgramChild::ProgramChild(const std::string& title) {
    const fs::path work = dir_.folder("work");
    dir_.folder("data");
    // The benches find the running turn and the transcript by the id c1, and one puts its draft in
    // conversations[0], so keep both the id and its place.
    state_ = {{"version", 1},
              {"projects",
               {{{"id", "general"}, {"name", "General"}, {"created_at", 1}, {"expanded", true}}}},
              {"conversations",
               {{{"id", "c1"},
                 {"project_id", "general"},
                 {"title", title},
                 {"title_set", true},
                 {"created_at", 1},
                 {"updated_at", 1},
                 {"workdir", work.string()}}}},
              {"settings",
               {{"selected_conversation", "c1"},
                {"orilo_binary", FAKE_ORILO},
                {"language", "en"},
                {"path_hint_dismissed", true},
                {"window", {{"x", 0}, {"y", 0}, {"width", 1280}, {"height", 820}}}}}};
}

int ProgramChild::run(const char* bench, char* program, const json& on_prompt,
                      const std::function<void(ui::MainWindow&)>& before_run) {
    const json scenario = {{"session_id", "sess-1"},
                           {"acp", {{"on", {{"session/prompt", on_prompt}}}}}};
    const fs::path scenario_file = dir_.file("scenario.json", scenario.dump());
    // Written here rather than in the constructor, so that what callers added through state() is
    // included.
    dir_.file("data/state.json", state_.dump());
    ::setenv("ORILO_DOZODUV_DATA_DIR", data().c_str(), 1);
    ::setenv("FAKE_ORILO_SCENARIO", scenario_file.c_str(), 1);

    // QGuiApplication keeps references to argc and argv, so both must outlive it.
    int argc = 1;
    char* argv[] = {program, nullptr};
    QGuiApplication application(argc, argv);
    app::ProgramHooks hooks;
    hooks.before_run = before_run;
    const auto ran = app::run_program(hooks);
    if (!ran) {
        std::fprintf(stderr, "%s: %s\n", bench, ran.error().c_str());
        return 1;
    }
    return 0;
}

std::string child_result(const std::string& name) {
    // Resolved in this process: inside the shell that popen starts, /proc/self/exe would name
    // another program.
    const std::string self = fs::canonical("/proc/self/exe").string();
    const std::string command = "'" + self + "' --child " + name + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string line, last;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        line = buffer;
        if (!line.empty() && line.front() == '{')
            last = line;
    }
    ::pclose(pipe);
    // Still has its newline if the child wrote one.
    return last;
}

}  // namespace orilo::bench
