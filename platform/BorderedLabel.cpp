#include "platform/BorderedLabel.h"

#include <QPainter>

namespace platform {

BorderedLabel::BorderedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // A frame drawn by the style would take the text colour; this one is drawn
    // here, inside a one-pixel margin kept free for it.
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(1, 1, 1, 1);
}

void BorderedLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(borderColour(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace platform
