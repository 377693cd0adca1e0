#include "game/ComputerOpponent.h"

#include "platform/Timer.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace game {

namespace {
// About a second before each of its cards, so that a child can follow.
constexpr int kComputerWaitMs = 1000;
} // namespace

ComputerOpponent::ComputerOpponent(platform::IRandom& random, ComputerTable table, QWidget* window)
    : QObject(window), m_random(random), m_table(std::move(table)) {
    tmrRobot = new platform::Timer(kComputerWaitMs, this);
    connect(tmrRobot, &platform::Timer::tick, this, &ComputerOpponent::tmrRobot_Timer);
    // A box opened over the window, or over any window of the program, blocks
    // it: Qt tells the window when that starts and ends.
    if (window)
        window->installEventFilter(this);
}

ComputerOpponent::~ComputerOpponent() = default;

void ComputerOpponent::setLevel(std::optional<ComputerLevel> level) {
    m_level = level;
    cancel();
    if (level)
        m_memory = std::make_unique<ComputerMemory>(ModelOf(*level), m_random);
    else
        m_memory.reset();
}

bool ComputerOpponent::isToPlay() const {
    return m_level && m_memory && m_table.itsTurn();
}

void ComputerOpponent::cardShown(int cell, const QString& faceKey) {
    if (m_memory)
        m_memory->cardShown(cell, faceKey);
}

void ComputerOpponent::newGame() {
    cancel();
    if (m_memory)
        m_memory->newGame();
}

void ComputerOpponent::takeTurnIfDue() {
    if (m_step > 0 || !isToPlay() || m_table.resolving())
        return;
    m_step = m_table.cardsUpInAttempt() == 1 ? 1 : 2;
    tmrRobot->setInterval(kComputerWaitMs);
    tmrRobot->setEnabled(!mustWait());
}

void ComputerOpponent::cancel() {
    m_step = 0;
    tmrRobot->setEnabled(false);
}

void ComputerOpponent::restartWait() {
    if (m_step == 0)
        return;
    tmrRobot->setEnabled(false);
    resume();
}

bool ComputerOpponent::behindABox() {
    return QApplication::activeModalWidget() != nullptr;
}

bool ComputerOpponent::mustWait() const {
    return behindABox() || (m_held && m_held());
}

void ComputerOpponent::holdEnded() {
    tmrRobot->setEnabled(false);
    resume();
}

void ComputerOpponent::resume() {
    if (mustWait())
        return;
    if (m_step > 0 && isToPlay())
        tmrRobot->setEnabled(true);
    else if (m_step > 0)
        cancel();
    else
        takeTurnIfDue();
}

bool ComputerOpponent::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowBlocked)
        tmrRobot->setEnabled(false);
    else if (event->type() == QEvent::WindowUnblocked)
        resume();
    return QObject::eventFilter(watched, event);
}

void ComputerOpponent::tmrRobot_Timer() {
    // Nothing is played behind a box, even one whose opening was not told.
    if (behindABox())
        return;
    // Nor while someone is choosing: the wait starts again once the choice is over.
    if (mustWait()) {
        tmrRobot->setEnabled(false);
        return;
    }
    if (m_step == 0 || !isToPlay()) {
        cancel();
        return;
    }
    // The child has the deck list open: it waits until the list is closed.
    if (m_table.listOpen())
        return;
    const int cell = m_memory->chooseCard(m_table.cellsFaceDown());
    if (cell < 0) {
        cancel();
        return;
    }
    --m_step;
    if (m_step == 0)
        tmrRobot->setEnabled(false);
    // The same path as a person's click, so that every rule, message and
    // accessible name is the one a person gets.
    m_pressing = true;
    m_table.press(cell);
    m_pressing = false;
}

} // namespace game
