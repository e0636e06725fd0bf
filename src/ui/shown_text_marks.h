#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>

namespace orilo::ui {

// The shown form of agent-supplied text for the screens (`ShownText` in QML): characters that
// act unseen and long runs of blanks become marks, drawn in a colour of their own, so what the
// user reads is what they approve. The text itself is left as it is.
class ShownTextMarks : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShownText)
    QML_SINGLETON

  public:
    explicit ShownTextMarks(QObject* parent = nullptr) : QObject(parent) {}

    // Styled-text markup of the shown form with the marks in `mark`, for a Text with
    // Text.StyledText; empty when nothing needs a mark and the text can be shown as plain
    // text. `line_breaks`: line feeds stay line breaks, else they are marked.
    Q_INVOKABLE QString styled(const QString& text, const QColor& mark,
                               bool line_breaks = false) const;
    // The same for a TextEdit, whose rich text keeps blanks only where told to.
    Q_INVOKABLE QString rich(const QString& text, const QColor& mark,
                             bool line_breaks = false) const;
    // The shown form with its marks as text: the accessible name.
    Q_INVOKABLE QString plain(const QString& text, bool line_breaks = false) const;
};

}  // namespace orilo::ui
