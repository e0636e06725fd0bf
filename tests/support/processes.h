#pragma once

// What tests see of processes through /proc: whether one has ended and who is in a process
// group. A process that has ended but waits to be reaped counts as ended, since nobody may
// reap the orphans a test leaves.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace orilo::testing_support {

struct ProcStat {
    std::string state;
    int parent = 0;
    int pgrp = 0;
};

// Nothing when there is no such process.
inline std::optional<ProcStat> proc_stat(const std::filesystem::path& proc_dir) {
    std::ifstream file(proc_dir / "stat");
    std::string line;
    if (!std::getline(file, line))
        return std::nullopt;
    // pid (comm) state ppid pgrp ...: the name may hold anything, so read after its end.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream rest(line.substr(close + 1));
    ProcStat stat;
    rest >> stat.state >> stat.parent >> stat.pgrp;
    return stat;
}

inline bool process_ended(int pid) {
    const auto stat = proc_stat("/proc/" + std::to_string(pid));
    return !stat || stat->state == "Z";
}

// The live processes for which `pick` holds.
template <typename Pick>
std::vector<int> live_processes(Pick pick) {
    std::vector<int> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const auto stat = proc_stat(entry.path());
        if (stat && stat->state != "Z" && pick(*stat))
            found.push_back(std::stoi(name));
    }
    return found;
}

inline std::vector<int> group_members(int group) {
    return live_processes([&](const ProcStat& stat) { return stat.pgrp == group; });
}

inline std::vector<int> children_of(int parent) {
    return live_processes([&](const ProcStat& stat) { return stat.parent == parent; });
}

// Polls `done` for at most `limit`.
template <typename Condition>
bool holds_within(Condition done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace orilo::testing_support
