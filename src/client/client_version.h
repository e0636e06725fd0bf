#pragma once

// The terminal client's version: reading it from `--version` and ordering versions.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orilo::client {

// The first word after "orilo code " when it begins with an ASCII digit.
std::optional<std::string> parse_client_version(std::string_view output);

struct VersionParts {
    std::vector<std::uint64_t> numbers;
    std::optional<std::string> pre_release;
    friend bool operator==(const VersionParts&, const VersionParts&) = default;
};

VersionParts version_parts(std::string_view version);

// a relative to b.
std::strong_ordering compare_versions(std::string_view a, std::string_view b);

}  // namespace orilo::client
