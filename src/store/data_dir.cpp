/*
 * Finds the home folder and the data folder from an Environment, which is either the real process
 * or a table of values. data_dir tries the program's own variable, then a folder based on the home
 * folder, then one in the working directory. Nothing here creates a folder or checks that it
 * exists.
 */
#include "store/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "store/text.h"

namespace orilo {
namespace {

class ProcessEnvironment final : public Environment {
  public:
    std::optional<std::string> variable(const std::string& name) const override {
        const char* value = std::getenv(name.c_str());
        if (!value)
            return std::nullopt;
        return std::string(value);
    }

    std::optional<std::string> account_home() const override {
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        while (true) {
            const int rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
            // ERANGE means that the entry did not fit. From 16384 bytes the buffer doubles up to
            // six times, to 1048576; after that ERANGE is treated like other errors and gives no
            // home.
            if (rc == ERANGE && buffer.size() < (1u << 20)) {
                buffer.resize(buffer.size() * 2);
                continue;
            }
            // A result of 0 with a null `found` means that the user has no entry.
            if (rc != 0 || !found || !entry.pw_dir)
                return std::nullopt;
            // Copied, because pw_dir points into the local buffer.
            return std::string(entry.pw_dir);
        }
    }
};

}  // namespace

const Environment& process_environment() {
    static const ProcessEnvironment env;
    return env;
}

std::optional<std::string> TableEnvironment::variable(const std::string& name) const {
    auto it = variables.find(name);
    if (it == variables.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> env_non_blank(const std::string& name, const Environment& env) {
    auto value = env.variable(name);
    if (!value || !text::is_valid_utf8(*value) || text::is_blank(*value))
        return std::nullopt;
    return value;
}

std::optional<std::filesystem::path> home_dir(const Environment& env) {
    if (auto home = env.variable("HOME"); home && !home->empty())
        return std::filesystem::path(*home);
    if (auto home = env.account_home(); home && !home->empty())
        return std::filesystem::path(*home);
    return std::nullopt;
}

std::filesystem::path home_dir_or_dot(const Environment& env) {
    return home_dir(env).value_or(std::filesystem::path("."));
}

std::filesystem::path data_dir(const Environment& env) {
    if (auto dir = env_non_blank("ORILO_DOZODUV_DATA_DIR", env))
        return std::filesystem::path(*dir);
    if (auto home = home_dir(env)) {
        std::filesystem::path base;
        // A relative XDG_DATA_HOME is passed over. With HOME=/home/u and XDG_DATA_HOME=data the
        // result is /home/u/.local/share/orilodesktop; with XDG_DATA_HOME=/srv/d it is
        // /srv/d/orilodesktop.
        if (auto xdg = env.variable("XDG_DATA_HOME"); xdg && xdg->starts_with('/')) {
            base = *xdg;
        } else {
            base = *home / ".local/share";
        }
        return base / "orilodesktop";
    }
    return std::filesystem::path(".") / ".orilo-desktop";
}

}  // namespace orilo
