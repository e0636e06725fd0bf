#pragma once

// The few system calls the launcher makes, as a table, so the same launcher code runs against the
// real kernel or against a scripted one. Each entry behaves like the call it is named after:
// on failure it returns a negative value and leaves the reason in errno.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "sandbox/landlock_abi.h"

namespace orilo::sandbox {

struct System {
    std::function<long(const RulesetAttr* attr, std::size_t size, std::uint32_t flags)>
        landlock_create_ruleset;
    std::function<long(int ruleset_fd, int rule_type, const PathBeneathAttr* attr,
                       std::uint32_t flags)>
        landlock_add_rule;
    std::function<long(int ruleset_fd, std::uint32_t flags)> landlock_restrict_self;
    std::function<int(const char* path, int flags)> open;
    std::function<int(int fd, struct ::stat* status)> fstat;
    std::function<int(int option, unsigned long arg2, unsigned long arg3, unsigned long arg4,
                      unsigned long arg5)>
        prctl;
    std::function<int(int fd)> close;
    // Returns only when the command could not be started.
    std::function<int(const char* file, char* const argv[])> execvp;

    std::FILE* out = nullptr;  // the probe's answer
    std::FILE* err = nullptr;  // every other message
};

// The real kernel, with messages on the process's standard output and error.
System linux_system();

}  // namespace orilo::sandbox
