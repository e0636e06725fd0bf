/*
 * Registers a global gtest environment that, before the app tests run, points BROWSER at a
 * generated shell script and sets up the desktop screen.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "support/qt_app_environment.h"
#include "test_browser.h"

namespace {

// A BROWSER that only records what it is given.
void install_recording_browser() {
    const std::filesystem::path script = orilo::test::browser_script();
    std::filesystem::create_directories(script.parent_path());
    // The addresses go to a .tmp file that is then renamed: take_opened() waits for the log to
    // exist, so it must appear complete.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> "
                          << orilo::test::browser_log() << ".tmp\nmv " << orilo::test::browser_log()
                          << ".tmp " << orilo::test::browser_log() << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ::setenv("BROWSER", script.c_str(), 1);
}

void prepare() {
    install_recording_browser();
    orilo::testing_support::use_a_desktop_screen();
}

}  // namespace

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(
    new orilo::testing_support::QtAppEnvironment("app_test", prepare));
