#pragma once

// The recording BROWSER of the app tests: each opened address ends up in browser_log().

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace orilo::test {

inline std::filesystem::path browser_dir() {
    return std::filesystem::temp_directory_path() /
           ("orilo-app-test-browser-" + std::to_string(::getpid()));
}
inline std::filesystem::path browser_script() {
    return browser_dir() / "browser";
}
inline std::filesystem::path browser_log() {
    return browser_dir() / "opened";
}

// What the browser was given since the last call ("" after the wait when nothing came).
inline std::string take_opened(std::chrono::milliseconds wait = std::chrono::milliseconds(2000)) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!std::filesystem::exists(browser_log()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(browser_log());
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(browser_log());
    return text.str();
}

}  // namespace orilo::test
