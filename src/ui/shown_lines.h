#pragma once

#include <QRectF>
#include <QString>
#include <optional>
#include <span>
#include <vector>

class QAccessibleTextInterface;
class QTextDocument;

namespace orilo::ui {

// The lines a laid-out document shows, for a text interface: a screen reader reads a wrapped
// paragraph line by line, as it is drawn, not as one line up to its next line feed. Offsets
// are the document's positions, which are those of its plain text.

// Each shown line's first position, in order; {0} for an empty document.
std::vector<int> shown_line_starts(const QTextDocument& document);

struct LineRange {
    int start = 0;
    int end = 0;
    friend bool operator==(const LineRange&, const LineRange&) = default;
};

// The line step lines on from the one that holds offset (0 that line, -1 the one before, 1 the
// one after), up to the next line's start, the last up to length; none past either end.
std::optional<LineRange> line_around(std::span<const int> starts, int length, int offset, int step);

// A text interface's answer for a line of text: its text and range, or an empty text at
// offset when there is no such line.
QString line_text(const QString& text, std::span<const int> starts, int offset, int step,
                  int* start_offset, int* end_offset);

// The items of a list's text: each starts a line with its bullet or number ("• ", "2. "),
// after the indentation of a nested item, and runs to the next one; the lines of an item's
// further paragraphs are its own. Text before the first is an item too (the rest of one).
std::vector<LineRange> list_items(const QString& text);

// Where the character at offset is drawn, in the document's coordinates; empty past its end.
QRectF shown_character_rect(const QTextDocument& document, int offset);

}  // namespace orilo::ui
