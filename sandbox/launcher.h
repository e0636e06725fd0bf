#pragma once

// cordon-exec: confine this process with a Landlock ruleset built from the command line, then
// become the command; or only report whether the kernel enforces Landlock.

#include <cstdint>

#include "sandbox/launch_options.h"
#include "sandbox/system.h"

namespace orilo::sandbox {

// The launcher's own failures, kept apart from anything the command itself may return.
inline constexpr int launcher_failure = 125;

// The whole program. Returns the exit status; when the command starts it never returns.
int launch(int argc, char** argv, const System& system);

// Restricts the process to reading the whole tree and reports how well Landlock enforces that.
int probe(const System& system);

// Builds and enforces the ruleset: read-only paths first, then read-write ones. Returns 0, or
// launcher_failure after printing why; `partial` tells whether the kernel's ABI covers less than
// every right the launcher knows.
int apply_ruleset(const LaunchOptions& options, bool& partial, const System& system);

// Adds one rule granting `rights` beneath `path` (cut to the file rights when it is no folder).
int add_path_rule(int ruleset_fd, const char* path, std::uint64_t rights, const System& system);

}  // namespace orilo::sandbox
