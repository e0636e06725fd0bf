/*
 * Fills the table of system calls that the launcher works through, one captureless lambda per
 * entry, with stdout and stderr as its streams. The lambdas only forward, so failures arrive as -1
 * with errno set, which the launcher reads.
 */
#include "sandbox/system.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orilo::sandbox {

#if defined(__x86_64__)
// A header with other numbers would make the raw calls below reach the wrong system call, so the
// build stops instead.
static_assert(SYS_landlock_create_ruleset == 444);
static_assert(SYS_landlock_add_rule == 445);
static_assert(SYS_landlock_restrict_self == 446);
#endif

System linux_system() {
    System system;
    // The C library may have no wrappers for the Landlock calls, so they go through syscall().
    system.landlock_create_ruleset = [](const RulesetAttr* attr, std::size_t size,
                                        std::uint32_t flags) {
        return ::syscall(SYS_landlock_create_ruleset, attr, size, flags);
    };
    system.landlock_add_rule = [](int ruleset_fd, int rule_type, const PathBeneathAttr* attr,
                                  std::uint32_t flags) {
        return ::syscall(SYS_landlock_add_rule, ruleset_fd, rule_type, attr, flags);
    };
    system.landlock_restrict_self = [](int ruleset_fd, std::uint32_t flags) {
        return ::syscall(SYS_landlock_restrict_self, ruleset_fd, flags);
    };
    // No mode is passed, so the flags must not ask to create a file.
    system.open = [](const char* path, int flags) { return ::open(path, flags); };
    system.fstat = [](int fd, struct ::stat* status) { return ::fstat(fd, status); };
    system.prctl = [](int option, unsigned long arg2, unsigned long arg3, unsigned long arg4,
                      unsigned long arg5) { return ::prctl(option, arg2, arg3, arg4, arg5); };
    system.close = [](int fd) { return ::close(fd); };
    system.execvp = [](const char* file, char* const argv[]) { return ::execvp(file, argv); };
    system.out = stdout;
    system.err = stderr;
    return system;
}

}  // namespace orilo::sandbox
