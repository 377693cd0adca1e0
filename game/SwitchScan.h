#pragma once

#include "platform/Timer.h"

#include <QObject>
#include <functional>

// Scanning for switch users: the items of a level are offered one after the
// other and a switch chooses the one offered. With one switch the offer moves
// on by itself at each step; with two, one switch moves it and the other
// chooses. What the items are is the window's business: here they are only
// counted.
namespace game {

struct ScanSettings {
    bool twoSwitches = false;
    // One switch: the first key. Two switches: the first moves, the second chooses.
    int firstKey = Qt::Key_Space;
    int secondKey = Qt::Key_Return;
    int stepMs = 1000;
    // Whole passes over a level without a choice, after which scanning rests.
    int passes = 3;
    // A press this soon after the last one is a double hit, and ignored.
    int releaseMs = 500;
    // The first item of a level is offered this long, to give time to react.
    int firstPauseMs = 2000;

    static constexpr int kMinStepMs = 500;
    static constexpr int kMaxStepMs = 5000;
    // The same settings brought within their bounds.
    ScanSettings bounded() const;
    bool operator==(const ScanSettings&) const = default;
};

// Whether a key pressed is that key: the main Enter and the keypad's are one.
bool sameSwitchKey(int pressed, int key);

class SwitchScan : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<qint64()>;
    // The clock gives milliseconds; none takes the system's steady clock.
    explicit SwitchScan(QObject* parent = nullptr, Clock clock = {});

    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setSettings(const ScanSettings& settings);
    const ScanSettings& settings() const { return m_settings; }

    // Offers the items of a new level, from the first; nothing with no item.
    void begin(int count);
    // Stops scanning: nothing offered, no step pending.
    void stop();

    // A switch pressed: true when the key is one of the switches (it is then
    // used up, even when ignored as a double hit or a repeat).
    bool press(int key, bool autoRepeat = false);

    // The step timer's tick: the offer moves on, resting after the passes.
    void step();

    int current() const { return m_current; }
    int count() const { return m_count; }
    bool isScanning() const { return m_count > 0 && !m_resting; }
    bool isResting() const { return m_resting; }
    platform::Timer* stepTimer() const { return m_timer; }

signals:
    // An item is offered (the first one of a level too).
    void offered(int index);
    void chosen(int index);
    // No choice after the passes: nothing is offered until the next press.
    void rested();

private:
    void offer(int index);
    void armTimer();

    ScanSettings m_settings;
    Clock m_clock;
    platform::Timer* m_timer;
    int m_count = 0;
    int m_current = -1;
    int m_passesDone = 0;
    bool m_resting = false;
    bool m_pressedBefore = false;
    qint64 m_lastPress = 0;
};

} // namespace game
