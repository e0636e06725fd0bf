/*
 * Bridges QML strings to text::shown_styled() and text::shown_plain(), going through UTF-8 both
 * ways. The two markup forms also have the placeholder for the mark's colour replaced by the real
 * one, which the plain form does not need.
 */
#include "ui/shown_text_marks.h"

#include <string>

#include "store/shown_text.h"

namespace orilo::ui {
namespace {

text::LineBreaks breaks(bool line_breaks) {
    return line_breaks ? text::LineBreaks::Kept : text::LineBreaks::Marked;
}

// The colour goes in as #rrggbb, so its alpha is dropped. An empty string stays empty, which
// styled() passes on as its sign that no mark is needed.
QString coloured(const std::string& styled, const QColor& mark) {
    QString out = QString::fromStdString(styled);
    out.replace(QString::fromUtf8(text::kMarkColorPlaceholder.data(),
                                  qsizetype(text::kMarkColorPlaceholder.size())),
                mark.name(QColor::HexRgb));
    return out;
}

}  // namespace

QString ShownTextMarks::styled(const QString& text, const QColor& mark, bool line_breaks) const {
    return coloured(text::shown_styled(text.toStdString(), breaks(line_breaks)), mark);
}

QString ShownTextMarks::rich(const QString& text, const QColor& mark, bool line_breaks) const {
    const std::string styled = text::shown_styled(text.toStdString(), breaks(line_breaks));
    // Checked before wrapping, since the paragraph tags would make an empty answer look like
    // markup.
    if (styled.empty())
        return {};
    return "<p style=\"margin:0;white-space:pre-wrap\">" + coloured(styled, mark) + "</p>";
}

QString ShownTextMarks::plain(const QString& text, bool line_breaks) const {
    return QString::fromStdString(text::shown_plain(text.toStdString(), breaks(line_breaks)));
}

}  // namespace orilo::ui
