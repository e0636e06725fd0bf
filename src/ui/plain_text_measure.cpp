#include "ui/plain_text_measure.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

namespace orilo::ui {

PlainTextMeasure::PlainTextMeasure(QObject* parent) : QObject(parent) {
    take_metrics();
}

void PlainTextMeasure::set_font(const QFont& font) {
    if (font == font_)
        return;
    font_ = font;
    take_metrics();
    emit fontChanged();
}

void PlainTextMeasure::take_metrics() {
    char_width_ = QFontMetricsF(font_).averageCharWidth();
    line_height_ = height(QStringLiteral("x"), 1e6);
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
