/*
 * Checks the two steps that agent error output goes through: LineSplitter cuts raw reads into
 * lines, and StderrTail keeps a bounded number of them as valid UTF-8. The splitter leaves bytes
 * undecoded; decoding and shortening happen in the tail.
 */
#include "acp/stderr_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orilo::acp {
namespace {

TEST(StderrTail, KeepsTheLastSixtyLines) {
    StderrTail tail;
    for (int i = 1; i <= 61; ++i)
        tail.append("line " + std::to_string(i));
    const auto lines = tail.lines();
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines.front(), "line 2");
    EXPECT_EQ(lines.back(), "line 61");
}

TEST(StderrTail, DecodesInvalidUtf8Lossily) {
    StderrTail tail;
    tail.append("bad \xff\xfe end");
    tail.append("caf\xc3\xa9");
    EXPECT_EQ(tail.lines(), (std::vector<std::string>{"bad \uFFFD\uFFFD end", "caf\u00e9"}));
}

TEST(StderrTail, KeepsOnlyTheStartOfALongLine) {
    StderrTail tail;
    // The two bytes of é would straddle the limit, so the character is dropped whole and
    // kMaxLineBytes - 1 bytes remain.
    const std::string start(StderrTail::kMaxLineBytes - 1, 'a');
    tail.append(start + "\u00e9" + std::string(100000, 'b'));  // é across the cut
    tail.append("short");
    EXPECT_EQ(tail.lines(), (std::vector<std::string>{start, "short"}));
}

TEST(LineSplitter, HandsOutTheStartOfALineThatGrowsPastALimit) {
    LineSplitter splitter;
    EXPECT_TRUE(splitter.feed("abc").empty());
    // Three waiting bytes are not yet past a limit of 3.
    EXPECT_EQ(splitter.take_long_start(3), std::nullopt);
    EXPECT_TRUE(splitter.feed("de\r").empty());
    // The carriage return may come right before the line feed: it stays.
    EXPECT_EQ(splitter.take_long_start(3), std::optional<std::string>("abcde"));
    // "abcde" is already handed out, so only the held "\r" precedes the line feed and the line's
    // rest is empty.
    EXPECT_EQ(splitter.feed("\nnext\n"), (std::vector<std::string>{"", "next"}));
    EXPECT_TRUE(splitter.feed("xyzw").empty());
    EXPECT_EQ(splitter.take_long_start(3), std::optional<std::string>("xyzw"));
    EXPECT_EQ(splitter.finish(), std::nullopt);
}

TEST(LineSplitter, CutsAtLineFeedsAcrossReads) {
    LineSplitter splitter;
    EXPECT_EQ(splitter.feed("one\r\ntw"), (std::vector<std::string>{"one"}));
    EXPECT_EQ(splitter.feed("o\n\nthr\r"), (std::vector<std::string>{"two", ""}));
    EXPECT_EQ(splitter.feed("\n\xff\r\x01"), (std::vector<std::string>{
                                                 "thr",
                                             }));
    // The unended rest comes out once, with its inner "\r" and invalid byte untouched.
    EXPECT_EQ(splitter.finish(), std::optional<std::string>("\xff\r\x01"));
    EXPECT_EQ(splitter.finish(), std::nullopt);

    LineSplitter ended_cleanly;
    EXPECT_EQ(ended_cleanly.feed("a\n"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(ended_cleanly.finish(), std::nullopt);
}

}  // namespace
}  // namespace orilo::acp
