/*
 * Checks that a shortened display list shares its blocks with the list it came from, that
 * appending to one list leaves the others as they were, and that equality goes by value.
 */
#include "markdown/display_blocks.h"

#include <gtest/gtest.h>

#include <string>

#include "print.h"

namespace orilo::markdown {
namespace {

DisplayBlock text_block(int n) {
    return {DisplayBlock::Text, {}, "s", std::to_string(n)};
}

DisplayBlocks numbered(int count) {
    DisplayBlocks list;
    for (int i = 0; i < count; ++i)
        list.push_back(text_block(i));
    return list;
}

TEST(DisplayBlocks, FirstSharesBlocksAndCopiesStayUnchanged) {
    const DisplayBlocks all = numbered(70);
    // The lengths lie on both sides of 32 and 64 and of the full 70; 80 asks for more than there
    // is and must give all 70.
    for (std::size_t n : {0u, 1u, 31u, 32u, 33u, 64u, 69u, 70u, 80u}) {
        SCOPED_TRACE(n);
        DisplayBlocks head = all.first(n);
        ASSERT_EQ(head.size(), std::min<std::size_t>(n, 70));
        for (std::size_t i = 0; i < head.size(); ++i)
            ASSERT_TRUE(head.same_block(i, all));
        // Growing the shorter list must not show up in the list it came from, nor in a copy.
        const DisplayBlocks copy = head;
        head.push_back(text_block(100));
        EXPECT_EQ(all, numbered(70));
        EXPECT_EQ(copy.size(), std::min<std::size_t>(n, 70));
        EXPECT_EQ(head[head.size() - 1].text, "100");
    }
}

TEST(DisplayBlocks, EqualityComparesValues) {
    EXPECT_EQ(numbered(40), numbered(40));
    EXPECT_NE(numbered(40), numbered(41));
    DisplayBlocks other = numbered(39);
    // Same length as numbered(40) and different in the last block only, so comparing sizes would
    // not be enough.
    other.push_back(text_block(99));
    EXPECT_NE(numbered(40), other);
    EXPECT_EQ(numbered(3).to_vector(),
              (std::vector<DisplayBlock>{text_block(0), text_block(1), text_block(2)}));
}

}  // namespace
}  // namespace orilo::markdown
