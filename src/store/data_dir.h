#pragma once

// Where the program keeps its data, and the environment it is found from.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace orilo {

// What the data folder and the home folder are found from. The process's own view reads
// the environment and the password database; tests pass a table.
class Environment {
  public:
    virtual ~Environment() = default;
    // The variable's value as bytes, or nothing when it is not set.
    virtual std::optional<std::string> variable(const std::string& name) const = 0;
    // The home folder of the real user's password database entry, when there is one.
    virtual std::optional<std::string> account_home() const = 0;
};

const Environment& process_environment();

class TableEnvironment final : public Environment {
  public:
    std::map<std::string, std::string> variables;
    std::optional<std::string> home_entry;

    std::optional<std::string> variable(const std::string& name) const override;
    std::optional<std::string> account_home() const override { return home_entry; }
};

// The variable's value, untrimmed, when it is set, valid UTF-8 and not blank.
std::optional<std::string> env_non_blank(const std::string& name,
                                         const Environment& env = process_environment());

// HOME when set and not empty, else the password database's home when not empty.
std::optional<std::filesystem::path> home_dir(const Environment& env = process_environment());
std::filesystem::path home_dir_or_dot(const Environment& env = process_environment());

// ORILO_DOZODUV_DATA_DIR, else <XDG data folder>/orilodesktop, else ./.orilo-desktop.
std::filesystem::path data_dir(const Environment& env = process_environment());

}  // namespace orilo
