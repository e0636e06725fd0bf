#pragma once

#include <QtQml/qqmlregistration.h>

#include <QFont>
#include <QObject>
#include <QString>
#include <optional>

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
    qreal line_height() const;
    qreal char_width() const;

    Q_INVOKABLE qreal height(const QString& text, qreal width) const;

  signals:
    void fontChanged();

  private:
    struct Metrics {
        qreal char_width = 0;
        qreal line_height = 0;
    };
    // Taken when first read, once per font for every measure: a list makes its measures and
    // sets their fonts a property at a time, and most lists never read them.
    Metrics metrics() const;

    QFont font_;
    mutable std::optional<Metrics> metrics_;
};

}  // namespace orilo::ui
