#include "game/FocusRing.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>

namespace game {

FocusRing::FocusRing(QWidget* surface) : QObject(surface), m_surface(surface) {
    surface->installEventFilter(this);
}

QRect FocusRing::ringRect(const QRect& cardGeometry) {
    return cardGeometry.adjusted(-kWidth, -kWidth, kWidth, kWidth);
}

void FocusRing::setTarget(QWidget* target) {
    if (target == m_target)
        return;
    if (m_target)
        m_surface->update(ringRect(m_target->geometry()));
    m_target = target;
    if (m_target)
        m_surface->update(ringRect(m_target->geometry()));
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    // Painted before the surface draws its own frame: the ring lies outside
    // the card, on the board's free space.
    if (watched == m_surface && event->type() == QEvent::Paint && m_target) {
        const QRect card = m_target->geometry();
        const QRect outer = ringRect(card);
        // Dark outside against the board, bright inside against the card's border.
        constexpr int kBright = 3;
        const QRect middle = card.adjusted(-kBright, -kBright, kBright, kBright);
        QPainter painter(m_surface);
        painter.setClipRegion(QRegion(outer).subtracted(QRegion(middle)));
        painter.fillRect(outer, Qt::black);
        painter.setClipRegion(QRegion(middle).subtracted(QRegion(card)));
        painter.fillRect(middle, QColor(255, 214, 0));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace game
