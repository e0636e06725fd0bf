#include "markdown/answer_end.h"

#include <gtest/gtest.h>

#include <string>

#include "markdown/block_cache.h"
#include "print.h"

namespace orilo::markdown {
namespace {

std::string steps(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        text += "## Step " + n + "\n\nThe *text* of step " + n +
                ",\nover two lines.\n\n- one\n- two\n\n  still two\n\n> quoted\n> on\n\n";
    }
    return text;
}

std::string code(int lines) {
    std::string text = "Before.\n\n~~~~ cpp\n";
    for (int i = 0; i < lines; ++i)
        text += "int v" + std::to_string(i) + " = 0;\n\n";
    return text + "~~~~\n";
}

std::string paragraph(int words) {
    std::string text;
    for (int i = 0; i < words; ++i)
        text += "word " + std::to_string(i) + " with **strong** words; ";
    return text;
}

// The end converted on its own reads as the whole text reads there: every block after the
// Pending one is the whole's, but the first, which may be the end of one long block.
TEST(AnswerEnd, TheEndReadsAsTheWholeDoes) {
    struct Case {
        const char* name;
        std::string text;
        bool first_is_whole;  // the end starts at a block of its own
        std::string lead;
    };
    const Case cases[] = {
        // A list item's paragraph after a blank line is no block start.
        {"blocks", steps(400), true, ""},
        {"blocks with a code block open across the cut", steps(100) + code(3000) + steps(2), true,
         ""},
        {"one code block", code(3000), false, "~~~~ cpp\n"},
        {"one paragraph", paragraph(2000), false, ""},
        {"one paragraph of lines", paragraph(2000).replace(paragraph(2000).size() - 3000, 1, "\n"),
         false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t most = 8 * 1024;
        const EndCut cut = end_cut(c.text, most);
        EXPECT_GE(cut.from, c.text.size() - most);
        EXPECT_EQ(cut.lead, c.lead);
        const DisplayBlocks end = end_blocks(c.text, cut);
        const DisplayBlocks whole = fresh_markdown_blocks(c.text);
        ASSERT_GE(end.size(), 2u);
        ASSERT_LE(end.size() - 1, whole.size());
        EXPECT_EQ(end[0].kind, DisplayBlock::Pending);
        EXPECT_EQ(end[0].pending_size, static_cast<std::int32_t>(cut.from));
        for (std::size_t i = 1; i < end.size(); ++i) {
            const DisplayBlock& got = end[end.size() - i];
            const DisplayBlock& want = whole[whole.size() - i];
            if (i + 1 < end.size() || c.first_is_whole) {
                EXPECT_EQ(got, want) << i << " from the end";
                continue;
            }
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_TRUE(want.text.ends_with(got.text)) << got.text.substr(0, 80);
            EXPECT_FALSE(got.text.starts_with(" ")) << got.text.substr(0, 80);
        }
    }
}

TEST(AnswerEnd, AShortTextIsItsOwnEnd) {
    const std::string text = steps(3);
    EXPECT_EQ(end_cut(text, text.size()).from, 0u);
    EXPECT_EQ(end_cut(text, 2 * text.size()).from, 0u);
}

// The blocks above the end come in from the bottom up, the Pending block standing for fewer
// as they come, sized in proportion.
TEST(AnswerEnd, TheWholeComesInAboveTheEnd) {
    const std::string text = steps(200);
    const DisplayBlocks whole = fresh_markdown_blocks(text);
    const DisplayBlocks end = end_blocks(text, end_cut(text, 4 * 1024));
    const std::size_t same = same_end(end, whole);
    EXPECT_EQ(same, end.size() - 1);

    const DisplayBlocks more = whole_end(whole, same + 100, end[0], same);
    ASSERT_EQ(more.size(), same + 101);
    EXPECT_EQ(more[0].kind, DisplayBlock::Pending);
    const double share = double(whole.size() - same - 100) / double(whole.size() - same);
    EXPECT_NEAR(more[0].pending_size, end[0].pending_size * share, 1);
    EXPECT_NEAR(more[0].pending_lines, end[0].pending_lines * share, 1);
    EXPECT_EQ(same_end(more, whole), same + 100);

    const DisplayBlocks all = whole_end(whole, whole.size() + 5, more[0], same + 100);
    EXPECT_EQ(all, whole);
}

}  // namespace
}  // namespace orilo::markdown
