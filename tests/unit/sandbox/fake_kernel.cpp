/*
 * Builds a table of system calls whose entries are lambdas over one FakeKernel. Each entry first
 * appends a line of text to the call log and then succeeds or fails as the test's settings say, so
 * a failed call is logged too. Opened paths are kept by descriptor, which lets later calls be
 * logged by path. A successful execvp leaves by exception, carrying the command's words.
 */
#include "fake_kernel.h"

#include <fcntl.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cstdio>

namespace orilo::sandbox::testing {

namespace {

std::string hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%#llx", static_cast<unsigned long long>(value));
    return text;
}

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Sets errno only when the call is listed, so callers log first and then turn true into -1, as a
// failing system call would.
bool FakeKernel::fails(const std::string& call) {
    const auto found = failing_calls.find(call);
    if (found == failing_calls.end()) {
        return false;
    }
    errno = found->second;
    return true;
}

// The lambdas capture this, so the FakeKernel must outlive the returned System. The two streams
// are only passed along and stay the caller's to close.
System FakeKernel::system(std::FILE* out, std::FILE* err) {
    System s;
    s.landlock_create_ruleset = [this](const RulesetAttr* attr, std::size_t size,
                                       std::uint32_t flags) -> long {
        // A null attribute marks the version query. Its result comes from abi alone, so listing
        // "create_ruleset" as failing affects only the later, real creation.
        if (attr == nullptr) {
            calls.push_back("create_ruleset version size=" + std::to_string(size) +
                            " flags=" + std::to_string(flags));
            if (abi < 0) {
                errno = abi_error;
                return -1;
            }
            return abi;
        }
        calls.push_back("create_ruleset handled=" + hex(attr->handled_access_fs) +
                        " size=" + std::to_string(size) + " flags=" + std::to_string(flags));
        return fails("create_ruleset") ? -1 : ruleset_descriptor;
    };
    s.landlock_add_rule = [this](int ruleset_fd, int rule_type, const PathBeneathAttr* attr,
                                 std::uint32_t flags) -> long {
        const std::uint64_t allowed = attr->allowed_access;
        const int parent_fd = attr->parent_fd;
        calls.push_back("add_rule ruleset=" + std::to_string(ruleset_fd) +
                        " type=" + std::to_string(rule_type) + " " + open_paths_[parent_fd] +
                        " allowed=" + hex(allowed) + " flags=" + std::to_string(flags));
        return fails("add_rule") ? -1 : 0;
    };
    s.landlock_restrict_self = [this](int ruleset_fd, std::uint32_t flags) -> long {
        calls.push_back("restrict_self ruleset=" + std::to_string(ruleset_fd) +
                        " flags=" + std::to_string(flags));
        return fails("restrict_self") ? -1 : 0;
    };
    s.open = [this](const char* path, int flags) {
        calls.push_back(std::string("open ") + path +
                        (flags == (O_PATH | O_CLOEXEC) ? " O_PATH|O_CLOEXEC" : " other flags"));
        if (const auto missing = missing_paths.find(path); missing != missing_paths.end()) {
            errno = missing->second;
            return -1;
        }
        // Numbers start at 100 and are not reused, so a path's descriptor cannot be mistaken for
        // the ruleset's, which is 3.
        open_paths_[next_fd_] = path;
        return next_fd_++;
    };
    s.fstat = [this](int fd, struct ::stat* status) {
        // at() throws for a descriptor that was never opened or is already closed, which ends the
        // test instead of inventing a path.
        const std::string& path = open_paths_.at(fd);
        calls.push_back("fstat " + path);
        if (contains(unreadable_status, path)) {
            errno = EIO;
            return -1;
        }
        *status = {};
        status->st_mode = contains(directories, path) ? S_IFDIR | 0755 : S_IFREG | 0644;
        return 0;
    };
    s.prctl = [this](int option, unsigned long arg2, unsigned long arg3, unsigned long arg4,
                     unsigned long arg5) {
        // The last three arguments are or-ed together, so the log ends in 0 only if each of them
        // is zero.
        calls.push_back("prctl " +
                        std::string(option == PR_SET_NO_NEW_PRIVS ? "no_new_privs" : "other") +
                        " " + std::to_string(arg2) + " " + std::to_string(arg3 | arg4 | arg5));
        return fails("prctl") ? -1 : 0;
    };
    s.close = [this](int fd) {
        const auto open = open_paths_.find(fd);
        // A descriptor without a recorded path is logged by number: close(3) gives "close
        // ruleset=3". The text is built before the entry is erased.
        calls.push_back("close " + (open != open_paths_.end() ? open->second
                                                              : "ruleset=" + std::to_string(fd)));
        if (open != open_paths_.end()) {
            open_paths_.erase(open);
        }
        return 0;
    };
    s.execvp = [this](const char* file, char* const argv[]) -> int {
        std::vector<std::string> words;
        for (char* const* word = argv; *word != nullptr; ++word) {
            words.emplace_back(*word);
        }
        calls.push_back(std::string("execvp ") + file);
        if (exec_error != 0) {
            errno = exec_error;
            return -1;
        }
        // The real call does not return on success, so a plain return would let the launcher run
        // on into its failure path.
        throw CommandStarted{words};
    };
    s.out = out;
    s.err = err;
    return s;
}

}  // namespace orilo::sandbox::testing
