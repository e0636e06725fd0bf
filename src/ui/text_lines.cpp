/*
 * Works out where text breaks into lines and where its characters lie, for use from QML. Line
 * starts and tops are read from a document's own layout, the last line of a plain text is found
 * with a layout made for that call, and a walk over styled text turns counts of shown characters
 * into offsets in the markup. The methods share no state, so no order of calls is needed.
 */
#include "ui/text_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QVariantList>
#include <algorithm>

namespace orilo::ui {
namespace {

// The lower-case name of a tag such as `<a href="...">` or `</b>`.
QString tag_name(QStringView tag) {
    // Reads ASCII letters and digits after `<` or `</`, so `<br/>` and `<BR >` both give "br".
    qsizetype at = tag.startsWith(u"</") ? 2 : 1;
    const qsizetype from = at;
    while (at < tag.size() && tag[at].isLetterOrNumber() && tag[at].unicode() < 128)
        ++at;
    return tag.mid(from, at - from).toString().toLower();
}

}  // namespace

QVariantMap TextLines::lines(QQuickTextDocument* document) const {
    QVariantList starts;
    QVariantList tops;
    qreal bottom = 0;
    QTextDocument* text = document ? document->textDocument() : nullptr;
    if (text) {
        QAbstractTextDocumentLayout* layout = text->documentLayout();
        // Asking for the last block's place lays the whole text out: a large text is
        // otherwise laid out bit by bit, later.
        layout->blockBoundingRect(text->lastBlock());
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* lines = block.layout();
            if (!lines)
                continue;
            const qreal block_top = layout->blockBoundingRect(block).top();
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                // textStart counts from the block's start: a line at 5 in a block at position 20
                // starts at 25 in the document.
                starts.push_back(block.position() + line.textStart());
                tops.push_back(block_top + line.y());
                // Overwritten by each line, so the last one's bottom remains, or 0 without lines.
                bottom = block_top + line.y() + line.height();
            }
        }
    }
    return {{QStringLiteral("starts"), starts},
            {QStringLiteral("tops"), tops},
            {QStringLiteral("bottom"), bottom}};
}

void TextLines::let_go(QQuickTextDocument* document) const {
    if (QTextDocument* text = document ? document->textDocument() : nullptr)
        text->clear();
}

int TextLines::last_line_start(const QString& text, const QFont& font, qreal width) const {
    // A text item lays out a point size rounded to half a point.
    QFont shown = font;
    // 10.3 points become 10.5; a font sized in pixels reports -1 and stays as it is.
    if (shown.pointSizeF() > 0)
        shown.setPointSizeF(qRound(shown.pointSizeF() * 2) / 2.0);
    QTextLayout layout(text, shown);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    int start = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width settles where this line ends, so it must be set before the next line is
        // created.
        line.setLineWidth(width);
        start = line.textStart();
    }
    layout.endLayout();
    return start;
}

QVariantList TextLines::places(const QString& body, int offset, const QStringList& open,
                               const QList<int>& counts) const {
    QVariantList out;
    QStringList tags = open;
    qsizetype at = std::clamp<qsizetype>(offset, 0, body.size());
    // The place and the open tags carry over between counts: "a<b>bc</b>d" from 0 with counts 2
    // and 2 gives offset 5 with `<b>` open, then 11 with none.
    for (const int count : counts) {
        int seen = 0;
        while (at < body.size() && seen < count) {
            const QChar c = body[at];
            if (c == u'<') {
                // An unclosed tag runs to the end of the text.
                const qsizetype end = body.indexOf(u'>', at);
                const qsizetype tag_end = end < 0 ? body.size() : end + 1;
                const QStringView tag = QStringView(body).mid(at, tag_end - at);
                at = tag_end;
                // Tested first, so that a line break is counted and never joins the open tags. A
                // closing tag takes off the last open one without comparing names.
                if (tag_name(tag) == u"br")
                    ++seen;
                else if (tag.startsWith(u"</") && !tags.isEmpty())
                    tags.removeLast();
                else if (!tag.startsWith(u"</"))
                    tags.push_back(tag.toString());
            } else if (c == u'&') {
                const qsizetype end = body.indexOf(u';', at);
                // An `&` without a later `;` counts as a character itself.
                at = end < 0 ? at + 1 : end + 1;
                ++seen;
            } else {
                ++at;
                ++seen;
            }
        }
        out.push_back(
            QVariantMap{{QStringLiteral("offset"), int(at)}, {QStringLiteral("open"), tags}});
    }
    return out;
}

}  // namespace orilo::ui
