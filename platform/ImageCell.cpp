#include "platform/ImageCell.h"

#include <QMouseEvent>

namespace platform {

ImageCell::ImageCell(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
}

void ImageCell::setPicture(const QPixmap& picture) {
    m_picture = picture;
    setPixmap(picture);
}

bool ImageCell::showsSameObject(const QPixmap& other) const {
    return !m_picture.isNull() && !other.isNull() && m_picture.cacheKey() == other.cacheKey();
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
