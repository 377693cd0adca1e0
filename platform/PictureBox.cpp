#include "platform/PictureBox.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    // The picture at its own size from the top left corner, as the box keeps it.
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
}

void PictureBox::setShownText(const QString& text) {
    if (text == m_shownText)
        return;
    m_shownText = text;
    emit shownTextChanged(text);
}

} // namespace platform
