#pragma once

// The launcher's command line: `--probe` alone, or `--ro PATH` and `--rw PATH` options in any
// order, then `--` and the command.

#include <variant>
#include <vector>

namespace orilo::sandbox {

struct LaunchOptions {
    bool probe = false;
    // Point into the argument vector, in command-line order.
    std::vector<const char*> read_only_paths;
    std::vector<const char*> read_write_paths;
    // The first word after `--`; the command's argument vector runs from here to the null entry.
    char** command = nullptr;
};

// Printed as "usage error: " followed by the two texts.
struct UsageError {
    const char* text;
    const char* detail;
};

// Stops at the first offending argument. Throws std::bad_alloc when the path lists cannot be
// reserved.
std::variant<LaunchOptions, UsageError> parse_launch_options(int argc, char** argv);

}  // namespace orilo::sandbox
