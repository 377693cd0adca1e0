/*
 * Wraps a QTimer behind an enabled flag. A process-wide manual switch keeps timers from running,
 * while the flag still records whether each one would.
 */
#include "platform/Timer.h"

namespace platform {

namespace {
// Shared by every Timer and read only in setEnabled and setInterval: changing it leaves timers
// already running or stopped as they are.
bool g_manual = false;
}

Timer::Timer(int intervalMs, QObject* parent) : QObject(parent) {
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Timer::tick);
}

void Timer::setEnabled(bool on) {
    m_enabled = on;
    if (on && !g_manual)
        m_timer.start();
    else
        m_timer.stop();
}

void Timer::setInterval(int intervalMs) {
    m_timer.setInterval(intervalMs);
    // A new interval counts from now, as the original timers did.
    if (m_enabled && !g_manual)
        m_timer.start();
}

void Timer::setManualMode(bool manual) {
    g_manual = manual;
}
bool Timer::manualMode() {
    return g_manual;
}

} // namespace platform
