#include "client/terminal_link_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "client/client_version.h"
#include "client/paths.h"
#include "store/atomic_write.h"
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

// read(2), again when a signal interrupted it.
ssize_t read_retrying(int fd, char* buffer, std::size_t size) {
    ssize_t got = 0;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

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
        const ssize_t got = read_retrying(in.get(), buffer, sizeof buffer);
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

// What this program wrote into the install folder, so that an update replaces only that: a
// line per file, the FNV-1a hash of what was written, a tab and the path inside the folder.
constexpr std::string_view kManifestName = ".orilo-desktop-files";
using Manifest = std::map<std::string, std::uint64_t, std::less<>>;

// Nothing when the file cannot be read: a symbolic link is not followed.
std::optional<std::uint64_t> file_hash(const fs::path& path) {
    Fd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (in.get() < 0)
        return std::nullopt;
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = read_retrying(in.get(), buffer, sizeof buffer);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return hash;
        for (ssize_t i = 0; i < got; ++i) {
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= 0x100000001b3ULL;
        }
    }
}

// Nothing when there is no manifest: an install made before manifests were kept.
std::optional<Manifest> read_manifest(const fs::path& install) {
    std::ifstream in(install / kManifestName);
    if (!in)
        return std::nullopt;
    Manifest manifest;
    for (std::string line; std::getline(in, line);) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            continue;
        std::uint64_t hash = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + tab, hash, 16);
        if (error == std::errc{} && end == line.data() + tab)
            manifest.insert_or_assign(line.substr(tab + 1), hash);
    }
    return manifest;
}

StepResult write_manifest(const fs::path& install, const Manifest& manifest) {
    std::string text;
    for (const auto& [name, hash] : manifest) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        text += hex;
        text += '\t';
        text += name;
        text += '\n';
    }
    auto written = write_atomic(install / kManifestName, text);
    if (!written)
        return fail(written.error().message + ": " + path_text(install / kManifestName));
    return Unit{};
}

// A name the manifest can hold on its line.
bool recordable(std::string_view name) {
    return name.find_first_of("\t\n") == std::string_view::npos;
}

// Whether the folders of a path inside the install folder are real folders, made when missing
// and asked to; false when one of them is taken by something else, a symbolic link above
// all: it may lead out of the install folder.
bool folders_within(const fs::path& install, const fs::path& relative, bool make) {
    fs::path folder = install;
    for (const fs::path& part : relative.parent_path()) {
        folder /= part;
        std::error_code error;
        auto type = fs::symlink_status(folder, error).type();
        if (make && type == fs::file_type::not_found) {
            if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
                return false;
            type = fs::symlink_status(folder, error).type();
        }
        if (error || type != fs::file_type::directory)
            return false;
    }
    return true;
}

// Whether the file at a path inside the install folder is one this program wrote and nobody
// changed since. Without a manifest, an install of an earlier version, a plain file of a
// shipped name counts as written by it.
bool is_ours(const fs::path& target, std::string_view name, const std::optional<Manifest>& before) {
    std::error_code error;
    if (fs::symlink_status(target, error).type() != fs::file_type::regular || error)
        return false;
    if (!before)
        return true;
    const auto recorded = before->find(name);
    return recorded != before->end() && file_hash(target) == recorded->second;
}

StepResult move_entries(const fs::path& fresh, const fs::path& install, Manifest& written) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(fresh, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error))
            files.push_back(it->path().lexically_relative(fresh));
    }
    if (error)
        return fail(describe(error, fresh));
    // The client itself goes last, so a half-done update leaves the old client in place.
    std::stable_partition(files.begin(), files.end(),
                          [](const fs::path& f) { return f != fs::path("orilo"); });

    const std::optional<Manifest> before = read_manifest(install);
    std::set<std::string, std::less<>> shipped;
    StepResult result = Unit{};
    const auto record = [&](const std::string& name, std::optional<std::uint64_t> hash) {
        if (hash && recordable(name))
            written.insert_or_assign(name, *hash);
    };
    for (const fs::path& relative : files) {
        const std::string& name = relative.native();
        shipped.insert(name);
        const fs::path target = install / relative;
        if (!result) {
            // Not replaced after a failure: what was this program's stays so for the next run.
            if (folders_within(install, relative, false) && is_ours(target, name, before))
                record(name, file_hash(target));
            continue;
        }
        // The client was probed and found older: it is replaced, whatever wrote it.
        const bool client = relative == fs::path("orilo");
        if (!folders_within(install, relative, true))
            continue;
        if (exists_no_follow(target) && !client && !is_ours(target, name, before))
            continue;
        const std::optional<std::uint64_t> hash = file_hash(fresh / relative);
        fs::rename(fresh / relative, target, error);
        if (error) {
            result = fail(describe(error, target));
            if (is_ours(target, name, before))
                record(name, file_hash(target));
            continue;
        }
        record(name, hash);
    }
    // What this program wrote before and ships no more goes, unless someone changed it.
    if (result && before) {
        for (const auto& [name, hash] : *before) {
            if (shipped.contains(name) || !folders_within(install, name, false))
                continue;
            if (is_ours(install / name, name, before))
                fs::remove(install / name, error);
        }
    }
    return result;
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
    auto fresh = staging_folder(install, "new", unix_ms_now());

    StepResult result = copy_tree(shipped, fresh);
    if (result) {
        Manifest written;
        result = move_entries(fresh, install, written);
        // Also after a failure: what was moved in is this program's.
        auto recorded = write_manifest(install, written);
        if (result)
            result = std::move(recorded);
    }

    std::error_code ignored;
    fs::remove_all(fresh, ignored);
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

Result<CommandLink, std::string> link_command(const fs::path& target, const fs::path& link) {
    std::error_code error;
    // A link's text is read from the link's own folder: a relative target would point nowhere.
    fs::path absolute = target.is_absolute() ? target : fs::absolute(target, error);
    if (error)
        return fail(describe(error, target));
    if (exists_no_follow(link)) {
        const bool ours =
            fs::is_symlink(link, error) &&
            (fs::read_symlink(link, error) == absolute || fs::equivalent(link, absolute, error));
        return ours ? CommandLink::Ours : CommandLink::UsersOwn;
    }
    if (link.has_parent_path()) {
        fs::create_directories(link.parent_path(), error);
        if (error)
            return fail(describe(error, link.parent_path()));
    }
    fs::create_symlink(absolute, link, error);
    if (error)
        return fail(describe(error, link));
    return CommandLink::Ours;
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
