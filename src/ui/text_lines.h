#pragma once

#include <QtQml/qqmlregistration.h>

#include <QFont>
#include <QList>
#include <QObject>
#include <QQuickTextDocument>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace orilo::ui {

// Where the lines of a laid-out text start (`TextLines` in QML): read from a TextEdit's own
// document, so they are the lines that item shows at its width, found in one pass over a text
// laid out once.
class TextLines : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    explicit TextLines(QObject* parent = nullptr) : QObject(parent) {}

    // {starts, tops, bottom}: each line's first character (as the TextEdit counts them) and
    // top, in order, and the bottom of the last line. Empty lists for a null document.
    Q_INVOKABLE QVariantMap lines(QQuickTextDocument* document) const;

    // Empties the document at once. A TextEdit emptied itself removes its text a run of one
    // style at a time, laying the rest out again each time: long for a long styled text.
    Q_INVOKABLE void let_go(QQuickTextDocument* document) const;

    // Where the last line of a plain text without line feeds starts, wrapped at `width` as a
    // TextEdit of this font wraps it (at a word's end, or anywhere in a word longer than a
    // line). Laid out without an item: a text item laid out whole may hold the window long.
    Q_INVOKABLE int last_line_start(const QString& text, const QFont& font, qreal width) const;

    // Where the laid-out characters lie in styled text: from `offset` in `body` (the styled
    // text after its paragraph tag), with the tags `open` open there, each of `counts` goes that
    // many characters on from the place before. [{offset, open}]: each place and the tags open
    // there. An entity and a line break count as one character each, as they are laid out.
    Q_INVOKABLE QVariantList places(const QString& body, int offset, const QStringList& open,
                                    const QList<int>& counts) const;
};

}  // namespace orilo::ui
