/*
 * Finds where the lines and list items of a text begin and end, and where one character is drawn.
 * shown_line_starts() takes the sorted starts from a document's layout, line_around() searches
 * them, and line_text() cuts the text by the range found, so the starts and the text passed in
 * must belong to the same document. list_items() works on plain text alone and needs no layout.
 */
#include "ui/shown_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace orilo::ui {

std::vector<int> shown_line_starts(const QTextDocument& document) {
    std::vector<int> starts;
    // Asking for the last block's place lays the whole text out; a text not drawn yet may
    // not be.
    document.documentLayout()->blockBoundingRect(document.lastBlock());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const int lines = layout ? layout->lineCount() : 0;
        // A block not laid out yet is one line.
        if (lines == 0)
            starts.push_back(block.position());
        // textStart() counts from the block's start: a block at 10 whose second line starts at 7
        // gives 17.
        for (int i = 0; i < lines; ++i)
            starts.push_back(block.position() + layout->lineAt(i).textStart());
    }
    // line_around() needs a first start of 0, or the offsets before the first start would have no
    // line.
    if (starts.empty() || starts.front() != 0)
        starts.insert(starts.begin(), 0);
    return starts;
}

std::optional<LineRange> line_around(std::span<const int> starts, int length, int offset,
                                     int step) {
    if (starts.empty() || offset < 0 || offset > length)
        return std::nullopt;
    // The first start beyond offset, less one, is the line that holds it. With starts {0, 5, 9},
    // offset 5 gives 2 - 1 = 1, so an offset on a border belongs to the later line, and offset 12
    // gives the last line.
    const auto holder = std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1;
    const auto line = holder + step;
    if (holder < 0 || line < 0 || line >= static_cast<std::ptrdiff_t>(starts.size()))
        return std::nullopt;
    const auto at = static_cast<std::size_t>(line);
    const int end = at + 1 < starts.size() ? starts[at + 1] : length;
    return LineRange{starts[at], std::max(starts[at], end)};
}

QString line_text(const QString& text, std::span<const int> starts, int offset, int step,
                  int* start_offset, int* end_offset) {
    // Both offsets are written whether or not a line is found, so neither pointer may be null.
    // Without a line they are equal, which makes the text empty.
    const auto line = line_around(starts, static_cast<int>(text.size()), offset, step);
    *start_offset = line ? line->start : std::clamp(offset, 0, static_cast<int>(text.size()));
    *end_offset = line ? line->end : *start_offset;
    return text.mid(*start_offset, *end_offset - *start_offset);
}

namespace {

// Skips leading spaces, then wants a bullet and a space, or digits, a full stop and a space: "
// 12. a" starts an item, "12.a" does not.
bool starts_item(QStringView line) {
    qsizetype at = 0;
    while (at < line.size() && line[at] == u' ')
        ++at;
    line = line.sliced(at);
    if (line.startsWith(u"\u2022 "))
        return true;
    qsizetype digits = 0;
    while (digits < line.size() && line[digits].isDigit())
        ++digits;
    return digits > 0 && line.sliced(digits).startsWith(u". ");
}

}  // namespace

std::vector<LineRange> list_items(const QString& text) {
    std::vector<LineRange> items;
    qsizetype line = 0;
    while (line < text.size()) {
        qsizetype end = text.indexOf(u'\n', line);
        end = end < 0 ? text.size() : end + 1;
        const int start = static_cast<int>(line);
        // The first line opens an item whatever it holds, so back() always has one to extend. "1.
        // a", "more" and "2. b" on three lines give 0 to 10 and 10 to 14, and the loop below trims
        // the first to 0 to 9.
        if (items.empty() || starts_item(QStringView(text).sliced(line, end - line)))
            items.push_back({start, static_cast<int>(end)});
        else
            items.back().end = static_cast<int>(end);
        line = end;
    }
    // An item ends before the line feed that ends its last line.
    for (LineRange& item : items)
        if (item.end > item.start && text[item.end - 1] == u'\n')
            --item.end;
    return items;
}

QRectF shown_character_rect(const QTextDocument& document, int offset) {
    const QTextBlock block = document.findBlock(offset);
    const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
    // characterCount() includes the final paragraph separator, which is not a character of the
    // plain text.
    if (!layout || offset >= document.characterCount() - 1)
        return {};
    const int in_block = offset - block.position();
    const QTextLine line = layout->lineForTextPosition(in_block);
    if (!line.isValid())
        return {};
    const qreal left = line.cursorToX(in_block);
    const qreal right = line.cursorToX(in_block + 1);
    // The block's place holds its lines' own offsets: take them out, cursorToX adds them.
    const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft() -
                           layout->boundingRect().topLeft();
    // In right-to-left text the right edge is the smaller x, hence min and abs. The width is at
    // least 1 so that a character without a width does not give an empty rectangle, which means no
    // place.
    return QRectF(origin.x() + std::min(left, right), origin.y() + line.y(),
                  std::max<qreal>(1, std::abs(right - left)), line.height());
}

}  // namespace orilo::ui
