#include "ui/plain_text_measure.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <QTextOption>

namespace orilo::ui {

PlainTextMeasure::PlainTextMeasure(QObject* parent) : QObject(parent) {}

void PlainTextMeasure::set_font(const QFont& font) {
    if (font == font_)
        return;
    font_ = font;
    metrics_.reset();
    emit fontChanged();
}

qreal PlainTextMeasure::line_height() const {
    return metrics().line_height;
}

qreal PlainTextMeasure::char_width() const {
    return metrics().char_width;
}

PlainTextMeasure::Metrics PlainTextMeasure::metrics() const {
    if (metrics_)
        return *metrics_;
    // Only the GUI thread makes and reads measures.
    static QHash<QString, Metrics> taken;
    const QString key = font_.key();
    auto found = taken.constFind(key);
    if (found == taken.constEnd())
        found = taken.insert(
            key, {QFontMetricsF(font_).averageCharWidth(), height(QStringLiteral("x"), 1e6)});
    metrics_ = *found;
    return *metrics_;
}

qreal PlainTextMeasure::height(const QString& text, qreal width) const {
    // A plain Text shows a line break as the end of a line.
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

}  // namespace orilo::ui
