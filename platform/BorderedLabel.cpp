#include "platform/BorderedLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace platform {

namespace {

bool fits(const QFont& font, const QString& text, int width) {
    return QFontMetricsF(font).horizontalAdvance(text) <= width;
}

} // namespace

BorderedLabel::BorderedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // A frame drawn by the style would take the text colour; this one is drawn
    // here, inside a one-pixel margin kept free for it.
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(1, 1, 1, 1);
}

QFont BorderedLabel::fittedFont(const QFont& font, const QString& text, int width) {
    if (fits(font, text, width) || width <= 0)
        return font;
    // Text widths grow almost in proportion to the size: start from the
    // proportional size, then step down past what hinting rounds up.
    QFont smaller = font;
    const bool inPoints = font.pointSizeF() > 0;
    const qreal size = inPoints ? font.pointSizeF() : qreal(font.pixelSize());
    const qreal step = size / 64;
    qreal tried = size * width / QFontMetricsF(font).horizontalAdvance(text);
    do {
        if (inPoints)
            smaller.setPointSizeF(std::max(tried, qreal(1)));
        else
            smaller.setPixelSize(std::max(int(tried), 1));
        tried -= step;
    } while (!fits(smaller, text, width) && tried > step);
    return smaller;
}

QFont BorderedLabel::shownFont() const {
    return fittedFont(font(), text(), contentsRect().width());
}

void BorderedLabel::paintEvent(QPaintEvent* event) {
    const QFont shown = shownFont();
    if (shown == font()) {
        QLabel::paintEvent(event);
    } else {
        QPainter painter(this);
        painter.setFont(shown);
        style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                              text(), foregroundRole());
    }
    QPainter painter(this);
    painter.setPen(QPen(borderColour(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace platform
