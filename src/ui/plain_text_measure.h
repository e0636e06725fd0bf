#pragma once

#include <QtQml/qqmlregistration.h>

#include <QFont>
#include <QObject>
#include <QString>

namespace orilo::ui {

// The height a plain text takes in a QML Text of this font that wraps anywhere a word does not
// fit (`PlainTextMeasure` in QML): laid out as that Text lays it out, without an item, so a
// list can tell the height of thousands of texts it does not show.
class PlainTextMeasure : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QFont font READ font WRITE set_font NOTIFY fontChanged)
    // One line's height, and a character's width on average.
    Q_PROPERTY(qreal line_height READ line_height NOTIFY fontChanged)
    Q_PROPERTY(qreal char_width READ char_width NOTIFY fontChanged)

  public:
    explicit PlainTextMeasure(QObject* parent = nullptr);

    QFont font() const { return font_; }
    void set_font(const QFont& font);
    qreal line_height() const { return line_height_; }
    qreal char_width() const { return char_width_; }

    Q_INVOKABLE qreal height(const QString& text, qreal width) const;

  signals:
    void fontChanged();

  private:
    void take_metrics();

    QFont font_;
    qreal char_width_ = 0;
    qreal line_height_ = 0;
};

}  // namespace orilo::ui
