/*
 * Turns one item of each kind into a row and checks which fields it fills. The kinds are numbered
 * 0 to 5, and status changes its meaning with them: the tool's state, the approval's state or the
 * notice's level.
 */
#include "view/item_row.h"

#include <gtest/gtest.h>

namespace orilo::view {
namespace {

TEST(ItemRow, FieldsOfEachKind) {
    const ItemRow user = item_row(UserItem{"  hi  ", 0}, true);
    EXPECT_EQ(user.kind, 0);
    EXPECT_EQ(user.text, "  hi  ");
    EXPECT_EQ(user.time, "");
    EXPECT_TRUE(user.streaming);

    const ItemRow answer = item_row(AssistantItem{"# Title\n\nSome *text*", 0}, false);
    EXPECT_EQ(answer.kind, 1);
    EXPECT_EQ(answer.text, "# Title\n\nSome *text*");
    ASSERT_EQ(answer.blocks.size(), 2u);
    EXPECT_EQ(answer.blocks[0].kind, markdown::DisplayBlock::Heading);

    const ItemRow thinking = item_row(ThinkingItem{"  pondering \n"}, false);
    EXPECT_EQ(thinking.kind, 2);
    EXPECT_EQ(thinking.text, "pondering");
    EXPECT_TRUE(thinking.blocks.empty());

    ToolItem tool{"call-1", "bash", "  ls -la\nsecond", ToolStatus::Failed, "  out\n\n", "ls"};
    const ItemRow tool_row = item_row(tool, false);
    EXPECT_EQ(tool_row.kind, 3);
    EXPECT_EQ(tool_row.call_id, "call-1");
    // Output loses its trailing line breaks but keeps its leading blanks, which thinking text does
    // not; user text is left untouched.
    EXPECT_EQ(tool_row.output, "  out");
    EXPECT_EQ(tool_row.status, 3);
    // The target is the first line, trimmed, and the ellipsis stands for the dropped second line.
    // The approval below keeps both lines of its target.
    EXPECT_EQ(tool_row.target, "ls -la \u2026");
    EXPECT_EQ(tool_row.text, "ls");
    EXPECT_EQ(tool_row.tool, "bash");
    EXPECT_TRUE(tool_row.lines.empty());

    ApprovalItem approval{"call-2", "write", "/a\nb", "x\ny", ApprovalState::AllowedAll};
    const ItemRow approval_row = item_row(approval, false);
    EXPECT_EQ(approval_row.kind, 4);
    EXPECT_EQ(approval_row.status, 2);
    EXPECT_EQ(approval_row.target, "/a\nb");
    EXPECT_EQ(approval_row.lines, (std::vector<PreviewLine>{{2, "x"}, {2, "y"}}));

    const ItemRow notice = item_row(NoticeItem{"Stopped.", NoticeLevel::Error}, false);
    EXPECT_EQ(notice.kind, 5);
    EXPECT_EQ(notice.status, 1);
    EXPECT_EQ(notice.text, "Stopped.");
}

}  // namespace
}  // namespace orilo::view
