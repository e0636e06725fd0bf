#include "client/text.h"

#include <gtest/gtest.h>

#include "client/paths.h"

namespace orilo::client {
namespace {

TEST(Text, TrimSplitAndDecode) {
    EXPECT_EQ(trim_white_space("\u2003 a b\u00a0\n"), "a b");
    EXPECT_EQ(trim_white_space("\u200b"), "\u200b");  // zero width space is no White_Space
    EXPECT_EQ(split_words("a\u3000 b\tc "), (std::vector<std::string_view>{"a", "b", "c"}));
    EXPECT_EQ(decode_utf8_lossy("a\xFF"
                                "b\xE2\x82"),
              "a\uFFFD"
              "b\uFFFD");
    EXPECT_EQ(decode_utf8_lossy("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");  // a surrogate
    EXPECT_EQ(split_lines("a\r\nb\n\nc"), (std::vector<std::string_view>{"a", "b", "", "c"}));
    EXPECT_EQ(split_lines("a\n"), (std::vector<std::string_view>{"a"}));
}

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
