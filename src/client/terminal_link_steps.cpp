#include "client/terminal_link_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "client/client_version.h"
#include "client/paths.h"
#include "store/clock.h"

namespace fs = std::filesystem;

namespace orilo::client {
namespace {

std::string describe(const std::error_code& error, const fs::path& path) {
    return error.message() + ": " + path_text(path);
}

std::string describe_errno(const fs::path& path) {
    return describe(std::error_code(errno, std::generic_category()), path);
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting a failure of the close itself.
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Our own copy: descriptors opened close-on-exec, so a child started meanwhile
// holds no writable descriptor of the new client (which would make it busy).
StepResult copy_file(const fs::path& source, const fs::path& destination, mode_t mode) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return fail(describe_errno(source));
    Fd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return fail(describe_errno(destination));
    char buffer[1 << 16];
    while (true) {
        ssize_t got = ::read(in.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(describe_errno(source));
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(out.get(), buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return fail(describe_errno(destination));
            done += put;
        }
    }
    if (::fchmod(out.get(), mode & 07777) != 0)
        return fail(describe_errno(destination));
    if (!out.close())
        return fail(describe_errno(destination));
    return Unit{};
}

bool exists_no_follow(const fs::path& path) {
    std::error_code error;
    auto status = fs::symlink_status(path, error);
    return !error && status.type() != fs::file_type::not_found;
}

fs::path staging_folder(const fs::path& install, std::string_view kind, TimeStamp ms) {
    return install / (".orilo-desktop-" + std::string(kind) + "-" + std::to_string(::getpid()) +
                      "-" + std::to_string(ms));
}

StepResult move_entries(const fs::path& fresh, const fs::path& old, const fs::path& install) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(fresh, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().native());
    }
    if (error)
        return fail(describe(error, fresh));
    std::stable_partition(names.begin(), names.end(), [](const auto& n) { return n != "orilo"; });

    for (const auto& name : names) {
        auto target = install / name;
        bool moved_aside = false;
        if (exists_no_follow(target)) {
            fs::rename(target, old / name, error);
            if (error)
                return fail(describe(error, target));
            moved_aside = true;
        }
        fs::rename(fresh / name, target, error);
        if (error) {
            auto message = describe(error, target);
            std::error_code ignored;
            if (moved_aside)
                fs::rename(old / name, target, ignored);
            return fail(message);
        }
    }
    return Unit{};
}

std::string escaped_for_double_quotes(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '$' || c == '`' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

TerminalLinkDirs terminal_link_dir(const fs::path& home, const Environment& env) {
    auto install = env.variable("ORILO_INSTALL_DIR");
    auto bin = env.variable("ORILO_BIN_DIR");
    return {install && !install->empty() ? fs::path(*install) : home / ".local" / "share" / "orilo",
            bin && !bin->empty() ? fs::path(*bin) : home / ".local" / "bin"};
}

TerminalLinkOutcome install_outcome(std::string_view shipped_version,
                                    const InstalledClient& installed) {
    using Kind = TerminalLinkOutcome::Kind;
    if (!installed.present)
        return {Kind::NewlyInstalled, {}};
    if (!installed.version)
        return {Kind::UnknownKept, {}};
    auto order = compare_versions(*installed.version, shipped_version);
    if (order < 0)
        return {Kind::Updated, {}};
    if (order == 0)
        return {Kind::UpToDate, {}};
    return {Kind::NewerKept, {}};
}

StepResult copy_tree(const fs::path& source, const fs::path& destination) {
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0)
        return fail(describe_errno(source));
    if (S_ISREG(info.st_mode))
        return copy_file(source, destination, info.st_mode);
    if (!S_ISDIR(info.st_mode))
        return fail("not a file or folder: " + path_text(source));
    std::error_code error;
    fs::create_directories(destination, error);
    if (error)
        return fail(describe(error, destination));
    for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        auto copied = copy_tree(it->path(), destination / it->path().filename());
        if (!copied)
            return copied;
    }
    if (error)
        return fail(describe(error, source));
    return Unit{};
}

StepResult install_bundle(const fs::path& shipped, const fs::path& install) {
    std::error_code error;
    fs::create_directories(install, error);
    if (error)
        return fail(describe(error, install));
    auto ms = unix_ms_now();
    auto fresh = staging_folder(install, "new", ms);
    auto old = staging_folder(install, "old", ms);

    StepResult result = copy_tree(shipped, fresh);
    if (result) {
        fs::create_directories(old, error);
        if (error)
            result = fail(describe(error, old));
    }
    if (result)
        result = move_entries(fresh, old, install);

    std::error_code ignored;
    fs::remove_all(fresh, ignored);
    fs::remove_all(old, ignored);
    return result;
}

StepResult check_new_install_target(const fs::path& shipped, const fs::path& install) {
    std::error_code error;
    for (fs::directory_iterator it(shipped, error), end; !error && it != end; it.increment(error)) {
        auto existing = install / it->path().filename();
        if (exists_no_follow(existing)) {
            return fail(path_text(existing) +
                        " already exists and is not part of an orilo code install; nothing was "
                        "changed");
        }
    }
    if (error)
        return fail(describe(error, shipped));
    return Unit{};
}

StepResult link_command(const fs::path& target, const fs::path& link) {
    if (exists_no_follow(link))
        return Unit{};
    std::error_code error;
    if (link.has_parent_path()) {
        fs::create_directories(link.parent_path(), error);
        if (error)
            return fail(describe(error, link.parent_path()));
    }
    // A link's text is read from the link's own folder: a relative target would point nowhere.
    fs::path absolute = target.is_absolute() ? target : fs::absolute(target, error);
    if (error)
        return fail(describe(error, target));
    fs::create_symlink(absolute, link, error);
    if (error)
        return fail(describe(error, link));
    return Unit{};
}

std::optional<std::string> path_line(const fs::path& folder, std::string_view path_text_value) {
    const auto& text = folder.native();
    std::string_view rest = path_text_value;
    while (true) {
        auto colon = rest.find(':');
        auto piece = rest.substr(0, colon);
        if (!piece.empty() && same_path(fs::path(piece), folder))
            return std::nullopt;
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    // PATH has no way to hold a folder whose name contains ":".
    if (text.find(':') != std::string::npos)
        return std::nullopt;
    return "export PATH=\"" + escaped_for_double_quotes(path_text(folder)) + ":$PATH\"";
}

}  // namespace orilo::client
