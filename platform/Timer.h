#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// A window timer: an interval and an on/off switch, ticking on the user-interface
// thread. In manual mode (tests) it never ticks by itself; the test calls the
// tick handler, so that nothing waits on real time.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(int intervalMs, QObject* parent = nullptr);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    void setInterval(int intervalMs);
    int interval() const { return m_timer.interval(); }

    static void setManualMode(bool manual);
    static bool manualMode();

signals:
    void tick();

private:
    QTimer m_timer;
    bool m_enabled = false;
};

} // namespace platform
