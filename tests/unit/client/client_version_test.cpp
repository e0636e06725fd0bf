/*
 * Covers reading a version out of the client's output and ordering two versions.
 * parse_client_version() takes the word after the "orilo code" prefix, version_parts() splits a
 * version into numbers and an optional pre-release, and compare_versions() gives the order. Odd
 * input yields no version or a zero part.
 */
#include "client/client_version.h"

#include <gtest/gtest.h>

namespace orilo::client {
namespace {

TEST(ParseClientVersion, Table) {
    struct Case {
        const char* output;
        std::optional<std::string> version;
    };
    // The prefix must match exactly, with one space between its words and lower case, and the
    // version must follow on the same first line of text. Whitespace before it, U+00A0 included,
    // is skipped.
    const Case cases[] = {
        {"orilo code 1.4.2 (build 77)\n", "1.4.2"},
        {"orilo code 2.0.0-rc.1", "2.0.0-rc.1"},
        {"  \n\torilo code 3.1\n", "3.1"},
        {"\u00a0orilo code 3.1", "3.1"},
        {"orilo code   7\tbeta", "7"},
        {"orilo code v1.2", std::nullopt},
        {"Orilo code 1.2", std::nullopt},
        {"orilo  code 1.2", std::nullopt},
        {"orilo code ", std::nullopt},
        {"orilo code", std::nullopt},
        {"", std::nullopt},
        {"version 1.2\norilo code 1.2", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_client_version(c.output), c.version) << c.output;
    }
}

TEST(VersionParts, CoreAndPreRelease) {
    EXPECT_EQ(version_parts("1.2.3"), (VersionParts{{1, 2, 3}, std::nullopt}));
    EXPECT_EQ(version_parts("1.2.3-rc.1+build.7"), (VersionParts{{1, 2, 3}, "rc.1"}));
    EXPECT_EQ(version_parts("1.2-"), (VersionParts{{1, 2}, ""}));
    // An empty part, a part that is no number and one too big for 64 bits each count as 0.
    EXPECT_EQ(version_parts("1..x.99999999999999999999"),
              (VersionParts{{1, 0, 0, 0}, std::nullopt}));
    EXPECT_EQ(version_parts("+meta"), (VersionParts{{0}, std::nullopt}));
}

TEST(CompareVersions, Table) {
    struct Case {
        const char* a;
        const char* b;
        std::strong_ordering order;
    };
    // Missing parts count as 0, so 1.2 equals 1.2.0. Pre-releases compare as text: rc.10 sorts
    // before rc.2 because '1' is less than '2'.
    const Case cases[] = {
        {"1.2", "1.2.0", std::strong_ordering::equal},
        {"1.10.0", "1.9.9", std::strong_ordering::greater},
        {"1.2.3-rc.1", "1.2.3", std::strong_ordering::less},
        {"1.2.3", "1.2.3-rc.1", std::strong_ordering::greater},
        {"1.2.3-rc.10", "1.2.3-rc.2", std::strong_ordering::less},
        {"1.2.3-rc", "1.2.3-rc.1", std::strong_ordering::less},
        {"1.2.3+build.7", "1.2.3", std::strong_ordering::equal},
        {"1.x", "1.0", std::strong_ordering::equal},
        {"1.2.3.1", "1.2.3", std::strong_ordering::greater},
        {"0.9", "1", std::strong_ordering::less},
        {"18446744073709551615", "18446744073709551614", std::strong_ordering::greater},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(compare_versions(c.a, c.b) == c.order) << c.a << " vs " << c.b;
    }
}

}  // namespace
}  // namespace orilo::client
