#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <functional>

class QWidget;

namespace platform {

// A window that draws its own pictures in device pixels draws them again when
// it moves to a screen of another density: each change of screen of its
// native window, from the first one it gets on, calls redraw with the
// window's device pixel ratio there. The watch belongs to the window.
class ScreenRatioWatch final : public QObject {
public:
    ScreenRatioWatch(QWidget* window, std::function<void(qreal)> redraw);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The native window is made at the first show, and made anew when the
    // widget is made a window again: each one is watched once.
    void watchNativeWindow();

    QWidget* m_window;
    std::function<void(qreal)> m_redraw;
    QPointer<QWindow> m_watched;
};

} // namespace platform
