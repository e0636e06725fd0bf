/*
 * Pins how client text is lowercased and how paths are split and compared as plain strings.
 */
#include "client/text.h"

#include <gtest/gtest.h>

#include "client/paths.h"

namespace orilo::client {
namespace {

TEST(Text, AsciiLower) {
    EXPECT_EQ(ascii_lower("HTTPS://Ä"), "https://Ä");
}

// A leading dot counts as a component, so "./a" differs from "a"; inner dots, doubled slashes and
// trailing slashes drop out.
TEST(Paths, ComponentsAndSameness) {
    EXPECT_EQ(path_components("./orilo").size(), 2u);
    EXPECT_EQ(path_components("orilo").size(), 1u);
    EXPECT_EQ(path_components("orilo/").size(), 1u);
    EXPECT_EQ(path_components("a/./b").size(), 2u);
    EXPECT_EQ(path_components("../orilo").size(), 2u);
    EXPECT_TRUE(same_path("/a//b/", "/a/b"));
    EXPECT_TRUE(same_path("/a/./b", "/a/b"));
    EXPECT_FALSE(same_path("a/b", "/a/b"));
    EXPECT_FALSE(same_path("./a", "a"));
}

}  // namespace
}  // namespace orilo::client
