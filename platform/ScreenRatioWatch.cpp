/*
 * Keeps a watch on the widget's current native window. The constructor and each Show or
 * WinIdChange event look that window up again, and a new one has its screenChanged signal
 * connected once the old one's connections are dropped.
 */
#include "platform/ScreenRatioWatch.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <utility>

namespace platform {

ScreenRatioWatch::ScreenRatioWatch(QWidget* window, std::function<void(qreal)> redraw)
    : QObject(window), m_window(window), m_redraw(std::move(redraw)) {
    m_window->installEventFilter(this);
    watchNativeWindow();
}

bool ScreenRatioWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window &&
        (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange))
        watchNativeWindow();
    return QObject::eventFilter(watched, event);
}

void ScreenRatioWatch::watchNativeWindow() {
    QWindow* native = m_window->windowHandle();
    if (!native || native == m_watched)
        return;
    // Only the newest native window calls redraw.
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = native;
    connect(native, &QWindow::screenChanged, this,
            [this] { m_redraw(m_window->devicePixelRatioF()); });
}

} // namespace platform
