/*
 * Covers each listed control with a black piece, made the first time the curtain is drawn and
 * afterwards only shown or hidden. Each piece shares its control's parent; placePieces copies the
 * control's geometry and visibility onto it, and the event filter reruns that whenever a covered
 * control moves, resizes, shows or hides.
 */
#include "game/Curtain.h"

#include "game/Controls.h"

#include <QEvent>

namespace game {

Curtain::Curtain(QList<QWidget*> covered, QWidget* keptAbove, QObject* parent)
    : QObject(parent), m_covered(std::move(covered)), m_keptAbove(keptAbove) {}

void Curtain::setDrawn(bool drawn) {
    if (drawn == m_drawn)
        return;
    m_drawn = drawn;
    // Made the first time only: a game that never draws it pays nothing.
    if (drawn && m_pieces.isEmpty()) {
        for (QWidget* control : m_covered) {
            // A decoration, which assistive technology does not present.
            auto* piece = new Decoration(control->parentWidget());
            piece->setFrameShape(QFrame::NoFrame);
            piece->setAutoFillBackground(true);
            QPalette black = piece->palette();
            black.setColor(QPalette::Window, Qt::black);
            piece->setPalette(black);
            piece->setAttribute(Qt::WA_TransparentForMouseEvents);
            piece->setFocusPolicy(Qt::NoFocus);
            m_pieces.append(piece);
            // It follows the control, should the board change its size.
            control->installEventFilter(this);
        }
    }
    placePieces();
}

void Curtain::placePieces() {
    // Pieces line up with m_covered by index; a piece already destroyed (null pointer) is skipped.
    for (int i = 0; i < m_pieces.size(); ++i) {
        QWidget* piece = m_pieces[i];
        if (!piece)
            continue;
        QWidget* control = m_covered[i];
        piece->setGeometry(control->geometry());
        // Visible only while drawn and while its control would show within its parent.
        piece->setVisible(m_drawn && control->isVisibleTo(control->parentWidget()));
        // Raised over the controls, then put back under the kept widget when both share a parent.
        piece->raise();
        if (m_keptAbove && m_keptAbove->parentWidget() == piece->parentWidget())
            piece->stackUnder(m_keptAbove);
    }
}

bool Curtain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // Events are never consumed, so the control still gets them.
        if (m_drawn && m_covered.contains(static_cast<QWidget*>(watched)))
            placePieces();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace game
