#include "game/ScanOutline.h"

#include <QPainter>
#include <QRegion>

namespace game {

ScanOutline::ScanOutline(QWidget* window) : Decoration(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void ScanOutline::surround(const QRect& target) {
    m_target = target;
    if (target.isEmpty()) {
        hide();
        return;
    }
    // Around the target, never over it: what is offered stays readable.
    setGeometry(target.adjusted(-kWidth, -kWidth, kWidth, kWidth));
    // Only the band is part of the widget: the target below is seen through it.
    const QRect inner = rect().adjusted(kWidth, kWidth, -kWidth, -kWidth);
    setMask(QRegion(rect()).subtracted(QRegion(inner)));
    show();
    raise();
    update();
}

void ScanOutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRect yellowBand = rect().adjusted(kBlack, kBlack, -kBlack, -kBlack);
    painter.fillRect(yellowBand, yellow());
}

} // namespace game
