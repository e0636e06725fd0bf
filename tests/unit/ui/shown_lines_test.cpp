// The lines a text interface reads: the lines a laid-out document draws, wrapped or broken.

#include "ui/shown_lines.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QTextDocument>
#include <optional>
#include <string>
#include <vector>

namespace orilo::ui {
namespace {

TEST(LineAround, StepsThroughLinesAndStopsAtTheEnds) {
    // Lines start at 0, 10 and 25; the text is 30 long.
    const std::vector<int> starts{0, 10, 25};
    struct Case {
        int offset;
        int step;
        std::optional<LineRange> line;
    };
    const Case cases[] = {
        {0, 0, LineRange{0, 10}},   {9, 0, LineRange{0, 10}},   {10, 0, LineRange{10, 25}},
        {29, 0, LineRange{25, 30}}, {30, 0, LineRange{25, 30}}, {12, -1, LineRange{0, 10}},
        {12, 1, LineRange{25, 30}}, {3, -1, std::nullopt},      {26, 1, std::nullopt},
        {31, 0, std::nullopt},      {-1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " step " << c.step);
        EXPECT_EQ(line_around(starts, 30, c.offset, c.step), c.line);
    }
    EXPECT_EQ(line_around(std::vector<int>{0}, 0, 0, 0), (LineRange{0, 0}));
}

TEST(ListItems, StartWhereABulletOrNumberStartsALine) {
    struct Case {
        const char* text;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"\u2022 one\n\u2022 two", {"\u2022 one", "\u2022 two"}},
        {"1. one\n12. two\n", {"1. one", "12. two"}},
        // A nested item is an item; a further paragraph belongs to its item.
        {"\u2022 one\n    \u2022 inner\nmore of inner\n\u2022 two",
         {"\u2022 one", "    \u2022 inner\nmore of inner", "\u2022 two"}},
        // The rest of an item before the first that starts here; a number without its dot
        // starts nothing.
        {"rest\n2 apples\n3. three", {"rest\n2 apples", "3. three"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        std::vector<std::string> items;
        for (const LineRange& item : list_items(text))
            items.push_back(text.mid(item.start, item.end - item.start).toStdString());
        EXPECT_EQ(items, c.items);
    }
}

TEST(ShownLines, AreTheLinesTheDocumentDraws) {
    QTextDocument document;
    QFont font;
    font.setPixelSize(14);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setPlainText(QStringLiteral("word word word word\nend"));
    // Room for two words a line.
    document.setTextWidth(QFontMetricsF(font).horizontalAdvance(QStringLiteral("word word ")) + 2);

    const std::vector<int> starts = shown_line_starts(document);
    const QString text = document.toPlainText();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        int start = 0, end = 0;
        lines.push_back(line_text(text, starts, starts[i], 0, &start, &end).toStdString());
        EXPECT_EQ(start, starts[i]);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"word word ", "word word\n", "end"}));

    // Past the last line: nothing, at the offset asked for.
    int start = -1, end = -1;
    EXPECT_EQ(line_text(text, starts, starts.back(), 1, &start, &end), QString());
    EXPECT_EQ(start, starts.back());
    EXPECT_EQ(end, starts.back());

    // Each character is drawn on its line, left of the next one on that line.
    const QRectF g = shown_character_rect(document, starts[1]);
    const QRectF a = shown_character_rect(document, starts[1] + 1);
    EXPECT_GT(g.top(), shown_character_rect(document, 0).top());
    EXPECT_EQ(g.top(), a.top());
    EXPECT_LT(g.left(), a.left());
    EXPECT_TRUE(shown_character_rect(document, static_cast<int>(text.size())).isEmpty());
    EXPECT_EQ(document.documentLayout()->hitTest(a.center(), Qt::ExactHit), starts[1] + 1);
}

}  // namespace
}  // namespace orilo::ui
