#include "store/text.h"

#include <gtest/gtest.h>

namespace orilo::text {
namespace {

TEST(Text, TrimsUnicodeWhiteSpace) {
    EXPECT_EQ(trim(" \t\n\u00A0\u3000word \u2028"), "word");
    EXPECT_EQ(trim("\u200B x"), "\u200B x");  // zero width space is not White_Space
    EXPECT_EQ(trim_end("a \u0085"), "a");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim("\xFF "), "\xFF");
    EXPECT_TRUE(is_blank("\u2000\u200A\r\n"));
    EXPECT_FALSE(is_blank("\xC2"));
}

TEST(Text, CountsScalarValues) {
    EXPECT_EQ(scalar_count("añ€😀"), 4u);
    EXPECT_EQ(first_scalars("añ€😀", 3), "añ€");
    EXPECT_EQ(first_scalars("ab", 5), "ab");
}

TEST(Text, SplitsAtWhiteSpace) {
    EXPECT_EQ(split_white_space("  a\u3000bc \n d "),
              (std::vector<std::string_view>{"a", "bc", "d"}));
    EXPECT_TRUE(split_white_space(" \t").empty());
}

TEST(Text, SplitsLines) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(split_lines("a\r\nb\n\nc"), (Lines{"a", "b", "", "c"}));
    EXPECT_EQ(split_lines("a\n"), (Lines{"a"}));
    EXPECT_EQ(split_lines("a\r\r\n"), (Lines{"a\r"}));
    EXPECT_EQ(split_lines("a\r"), (Lines{"a\r"}));
    EXPECT_EQ(split_lines("\n"), (Lines{""}));
    EXPECT_TRUE(split_lines("").empty());
}

TEST(Text, LossyConversionReplacesInvalidSequences) {
    EXPECT_EQ(to_text_lossy("ok ñ"), "ok ñ");
    EXPECT_EQ(to_text_lossy("a\xFF"
                            "b"),
              "a\uFFFD"
              "b");
    EXPECT_EQ(to_text_lossy("\xE2\x82"), "\uFFFD");  // truncated sequence: one U+FFFD
    EXPECT_EQ(to_text_lossy("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");  // surrogate
    EXPECT_FALSE(is_valid_utf8("\xC0\x80"));
    EXPECT_TRUE(is_valid_utf8("\xF4\x8F\xBF\xBF"));
}

}  // namespace
}  // namespace orilo::text
