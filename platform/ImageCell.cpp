#include "platform/ImageCell.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

ImageCell::ImageCell(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // The border keeps its colour too when the board is disabled.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     palette.color(QPalette::Active, QPalette::WindowText));
    setPalette(palette);
}

void ImageCell::setPicture(const QPixmap& picture) {
    m_picture = picture;
    setPixmap(picture);
    emit pictureChanged();
}

bool ImageCell::showsSameObject(const QPixmap& other) const {
    return !m_picture.isNull() && !other.isNull() && m_picture.cacheKey() == other.cacheKey();
}

void ImageCell::paintEvent(QPaintEvent* /*event*/) {
    // A disabled control only refuses clicks: its picture keeps its own colours,
    // where a label would draw it greyed out.
    QPainter painter(this);
    drawFrame(&painter);
    if (m_picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(contentsRect(), m_picture);
}

void ImageCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

void ImageCell::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace platform
