#pragma once

// Where the terminal client is: the Settings value, the shipped copy, PATH, the install folders.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/result.h"
#include "store/data_dir.h"

namespace orilo::client {

enum class BinarySource { Settings, Shipped, Path, Installed };

struct OriloBinary {
    std::filesystem::path program;
    std::vector<std::string> prefix_args;
    BinarySource source = BinarySource::Settings;

    // The last prefix argument when there are any, else the program as text.
    std::string display_name() const;
    // The source's label filled with "orilo code" and the version when known.
    std::string source_label(const std::optional<std::string>& version) const;

    // Programs compared component by component.
    friend bool operator==(const OriloBinary& a, const OriloBinary& b);
};

// What the search reads from the process; tests put their own in.
struct LocateContext {
    // The running program's path as the kernel reports it.
    std::optional<std::filesystem::path> own_program;
    const Environment* env = &process_environment();

    static LocateContext from_process();
};

std::optional<std::filesystem::path> own_program_path();

// The folder that holds the shipped client, beside the program (or in its bundle's Resources).
std::optional<std::filesystem::path> client_resource_dir(const std::filesystem::path& program);

// The shipped copy when it is a regular file.
std::optional<std::filesystem::path> shipped_orilo_binary();
std::optional<std::filesystem::path> shipped_orilo_binary(
    const std::optional<std::filesystem::path>& own_program);

std::optional<std::filesystem::path> find_on_path(std::string_view name,
                                                  const std::optional<std::string>& path_value);

std::vector<std::filesystem::path> install_candidates(
    const std::filesystem::path& home, const Environment& env = process_environment());

// The client to run, or a text for the user.
Result<OriloBinary, std::string> locate_orilo_binary(const std::optional<std::string>& setting,
                                                     const std::filesystem::path& home);
Result<OriloBinary, std::string> locate_orilo_binary(const std::optional<std::string>& setting,
                                                     const std::filesystem::path& home,
                                                     const LocateContext& context);

}  // namespace orilo::client
