#pragma once

#include "game/Controls.h"

namespace game {

// The thick outline around what a switch user is offered: a yellow band
// inside a black one, so that one of the two stands out against any board,
// card or list (yellow on black is 14:1, and black on the board's grey over
// 3:1). Laid over the window and drawn in logical pixels, so that it grows
// with the screen's scale; clicks pass through it, and screen readers never
// meet it.
class ScanOutline : public Decoration {
    Q_OBJECT
public:
    explicit ScanOutline(QWidget* window);

    // Surrounds a rectangle of the window; an empty one hides the outline.
    void surround(const QRect& target);
    QRect target() const { return m_target; }

    static constexpr int kBlack = 3;
    static constexpr int kYellow = 4;
    static constexpr int kWidth = kBlack + kYellow;
    static QColor yellow() { return QColor(255, 214, 0); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_target;
};

} // namespace game
