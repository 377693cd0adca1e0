/*
 * Steps an offer through count items and emits offered, chosen and rested. begin offers item 0;
 * the timer's step moves on and wraps, counting passes until the scan rests, unless two switches
 * are set, where no timer runs. press chooses the current item, moves on, or wakes a resting scan.
 * Settings are bounded as they arrive, and the clock spaces presses by releaseMs.
 */
#include "game/SwitchScan.h"

#include <QElapsedTimer>
#include <algorithm>

namespace game {

ScanSettings ScanSettings::bounded() const {
    ScanSettings s = *this;
    s.stepMs = std::clamp(stepMs, kMinStepMs, kMaxStepMs);
    s.passes = std::clamp(passes, 1, 20);
    s.releaseMs = std::clamp(releaseMs, 0, 5000);
    // Clamped after stepMs, so the first pause is never shorter than a step: stepMs 500 and
    // firstPauseMs 200 give 500.
    s.firstPauseMs = std::clamp(firstPauseMs, s.stepMs, 10000);
    return s;
}

bool sameSwitchKey(int pressed, int key) {
    // Return and keypad Enter count as one switch; a pressed key of 0 never matches, even against
    // a key set to 0.
    const auto plain = [](int k) { return k == Qt::Key_Enter ? int(Qt::Key_Return) : k; };
    return pressed != 0 && plain(pressed) == plain(key);
}

SwitchScan::SwitchScan(QObject* parent, Clock clock)
    : QObject(parent), m_clock(std::move(clock)), m_timer(new platform::Timer(1000, this)) {
    // Without a given clock, a steady timer started here gives elapsed milliseconds.
    if (!m_clock) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        m_clock = [steady] { return steady->elapsed(); };
    }
    connect(m_timer, &platform::Timer::tick, this, &SwitchScan::step);
}

void SwitchScan::setSettings(const ScanSettings& settings) {
    m_settings = settings.bounded();
    if (isScanning())
        armTimer();
}

void SwitchScan::begin(int count) {
    m_count = std::max(count, 0);
    m_passesDone = 0;
    m_resting = false;
    if (m_count == 0) {
        stop();
        return;
    }
    offer(0);
}

void SwitchScan::stop() {
    m_count = 0;
    m_current = -1;
    m_resting = false;
    m_timer->setEnabled(false);
}

void SwitchScan::offer(int index) {
    m_current = index;
    armTimer();
    emit offered(index);
}

void SwitchScan::armTimer() {
    // With two switches the user steps by hand, so no timer runs; an empty or resting scan waits
    // too.
    if (m_settings.twoSwitches || m_count == 0 || m_resting) {
        m_timer->setEnabled(false);
        return;
    }
    // Item 0 is held for firstPauseMs, each later item for stepMs.
    m_timer->setInterval(m_current == 0 ? m_settings.firstPauseMs : m_settings.stepMs);
    m_timer->setEnabled(true);
}

void SwitchScan::step() {
    if (!isScanning())
        return;
    int next = m_current + 1;
    // With count 3 and passes 2: 0,1,2,0,1,2, then the second wrap brings passesDone to 2 and the
    // scan rests.
    if (next >= m_count) {
        next = 0;
        // The whole level was offered once more without a choice.
        if (!m_settings.twoSwitches && ++m_passesDone >= m_settings.passes) {
            m_resting = true;
            m_current = -1;
            m_timer->setEnabled(false);
            emit rested();
            return;
        }
    }
    offer(next);
}

bool SwitchScan::press(int key, bool autoRepeat) {
    const bool first = sameSwitchKey(key, m_settings.firstKey);
    const bool second = m_settings.twoSwitches && sameSwitchKey(key, m_settings.secondKey);
    if (!first && !second)
        return false;
    // A switch held down repeats: only its first press counts.
    if (autoRepeat)
        return true;
    const qint64 now = m_clock();
    // A press within releaseMs of the last counted one is used up and ignored; m_lastPress is not
    // renewed by it.
    if (m_pressedBefore && now - m_lastPress < m_settings.releaseMs)
        return true;
    m_pressedBefore = true;
    m_lastPress = now;
    if (m_count == 0)
        return true;
    if (m_resting) {
        // A press wakes the scan; it chooses nothing.
        m_resting = false;
        m_passesDone = 0;
        offer(0);
        return true;
    }
    // With two switches the first key offers the next item, wrapping, and the second chooses.
    if (m_settings.twoSwitches && first) {
        offer((m_current + 1) % m_count);
        return true;
    }
    emit chosen(m_current);
    return true;
}

} // namespace game
