#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace game {

// The keyboard's mark on the board: a two-tone frame drawn on the board
// itself, in the gap around one card, so it is told apart from anything a
// card shows (its back, its face, a found pair) and never covers the card.
class FocusRing : public QObject {
    Q_OBJECT
public:
    // The ring is painted on surface, around one of its child widgets.
    explicit FocusRing(QWidget* surface);

    // The card the ring surrounds; none hides it.
    void setTarget(QWidget* target);
    QWidget* target() const { return m_target; }

    // The rectangle the ring covers, in the surface's coordinates.
    static QRect ringRect(const QRect& cardGeometry);
    static constexpr int kWidth = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_surface;
    QPointer<QWidget> m_target;
};

} // namespace game
