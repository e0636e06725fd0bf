#pragma once

// The whole program as a measured child of a transcript bench: on a data folder of its own,
// with fake-orilo as the terminal client over real pipes, answering as a scenario says.

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_dir.h"

namespace orilo::ui {
class MainWindow;
}

namespace orilo::bench {

// One child run's folder: the program's data folder, one project holding one conversation, c1,
// selected and working in a folder of its own. Removed with the run.
class ProgramChild {
  public:
    explicit ProgramChild(const std::string& title);

    const std::filesystem::path& folder() const { return dir_.path(); }
    std::filesystem::path data() const { return dir_ / "data"; }
    // What state.json will hold; callers may add to it before run().
    nlohmann::json& state() { return state_; }

    // Writes the scenario (what fake-orilo does on each session/prompt) and the state, and runs
    // the whole program; before_run is called with its window, before the event loop starts.
    // 1 when the program fails (said on stderr under the bench's name), else 0.
    int run(const char* bench, char* program, const nlohmann::json& on_prompt,
            const std::function<void(ui::MainWindow&)>& before_run);

  private:
    testing_support::TempDir dir_;
    nlohmann::json state_;
};

// Runs this program again as `--child <name>`, its stderr dropped, and gives the last line it
// printed that starts with '{' (empty when there is none).
std::string child_result(const std::string& name);

}  // namespace orilo::bench
