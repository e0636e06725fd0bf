/*
 * Confines the current process with Landlock and then replaces it with the requested command.
 * launch() parses the arguments and goes either to probe() or through apply_ruleset() to execvp.
 * apply_ruleset() asks the kernel for its ABI, creates a ruleset, adds a rule per path and
 * enforces it. Kernel calls go through the System table, and a failure on the way prints one
 * message and ends in launcher_failure, so the command does not start without its restrictions.
 */
#include "sandbox/launcher.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <variant>

#include "sandbox/landlock_abi.h"

namespace orilo::sandbox {

namespace {

int fail(const System& system, const char* what) {
    std::fprintf(system.err, "cordon-exec: %s\n", what);
    return launcher_failure;
}

// Takes the error as a value, so a caller can save errno before a later call changes it.
int fail_with_error(const System& system, const char* what, int error) {
    std::fprintf(system.err, "cordon-exec: %s: %s\n", what, std::strerror(error));
    return launcher_failure;
}

// Stops at the first failure: later paths are not even opened.
int add_rules_and_restrict(int ruleset_fd, const LaunchOptions& options, std::uint64_t handled,
                           const System& system) {
    for (const char* path : options.read_only_paths) {
        if (const int status = add_path_rule(ruleset_fd, path, read_only_rights, system)) {
            return status;
        }
    }
    for (const char* path : options.read_write_paths) {
        // Read-write paths get every right the ruleset handles; a handled right that no rule
        // grants is denied.
        if (const int status = add_path_rule(ruleset_fd, path, handled, system)) {
            return status;
        }
    }
    // Without this flag the kernel refuses landlock_restrict_self to a process lacking
    // CAP_SYS_ADMIN. It also stops the command from gaining privileges through set-user-ID files.
    if (system.prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return fail_with_error(system, "landlock ruleset error", errno);
    }
    if (system.landlock_restrict_self(ruleset_fd, 0) != 0) {
        return fail_with_error(system, "landlock ruleset error", errno);
    }
    return 0;
}

}  // namespace

int launch(int argc, char** argv, const System& system) {
    std::variant<LaunchOptions, UsageError> parsed;
    try {
        parsed = parse_launch_options(argc, argv);
    } catch (const std::bad_alloc&) {
        return fail(system, "out of memory");
    }
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        std::fprintf(system.err, "cordon-exec: usage error: %s%s\n", usage->text, usage->detail);
        return launcher_failure;
    }
    const auto& options = std::get<LaunchOptions>(parsed);
    // Must come before the command is used, because it is null for a probe.
    if (options.probe) {
        return probe(system);
    }

    bool partial = false;
    if (apply_ruleset(options, partial, system) != 0) {
        return launcher_failure;
    }
    if (partial) {
        std::fprintf(system.err, "cordon-exec: partial enforcement (older Landlock ABI)\n");
    }
    // Returns only on failure. The Landlock restrictions survive the exec, and the parser
    // guarantees that command is not null here.
    system.execvp(options.command[0], options.command);
    return fail_with_error(system, "exec failed", errno);
}

// Enforces a real read-only ruleset on this process instead of only asking for the version, so a
// failure in any step shows up.
int probe(const System& system) {
    LaunchOptions options;
    options.read_only_paths.push_back("/");
    bool partial = false;
    if (apply_ruleset(options, partial, system) != 0) {
        return launcher_failure;
    }
    std::fprintf(system.out, "landlock: %s\n",
                 partial ? "partially enforced (older ABI)" : "fully enforced");
    return 0;
}

int apply_ruleset(const LaunchOptions& options, bool& partial, const System& system) {
    // A null attribute, size 0 and the version flag create nothing and return the ABI number.
    const long abi = system.landlock_create_ruleset(nullptr, 0, create_ruleset_version);
    if (abi < 0) {
        return fail(system,
                    "landlock is not enforced by this kernel (ABI unsupported or disabled)");
    }
    partial = is_partial(abi);
    // The kernel rejects rights it does not know, so the set follows the ABI: version 3 gives bits
    // 0 to 14 and counts as partial.
    const std::uint64_t handled = handled_rights(abi);

    const RulesetAttr attr{handled};
    const long ruleset = system.landlock_create_ruleset(&attr, sizeof attr, 0);
    if (ruleset < 0) {
        return fail_with_error(system, "landlock ruleset error", errno);
    }
    const int ruleset_fd = static_cast<int>(ruleset);

    const int status = add_rules_and_restrict(ruleset_fd, options, handled, system);
    // Closed on success and failure alike; an enforced ruleset stays in force without its
    // descriptor.
    system.close(ruleset_fd);
    return status;
}

int add_path_rule(int ruleset_fd, const char* path, std::uint64_t rights, const System& system) {
    // No O_NOFOLLOW: a symbolic link stands for its target.
    const int fd = system.open(path, O_PATH | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(system.err, "cordon-exec: cannot open rule path: %s: %s\n", path,
                     std::strerror(errno));
        return launcher_failure;
    }
    struct ::stat status {};
    // Folder rights in a rule on a file make the kernel refuse it, so a read-only file loses
    // read_dir and keeps execute and read_file.
    if (system.fstat(fd, &status) == 0) {
        rights = rule_rights(rights, S_ISDIR(status.st_mode));
    }
    const PathBeneathAttr attr{rights, fd};
    const long added = system.landlock_add_rule(ruleset_fd, rule_path_beneath, &attr, 0);
    // Saved because close may overwrite errno.
    const int error = errno;
    system.close(fd);
    if (added != 0) {
        return fail_with_error(system, "landlock ruleset error", error);
    }
    return 0;
}

}  // namespace orilo::sandbox
