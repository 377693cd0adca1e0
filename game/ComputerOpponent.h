#pragma once

#include "game/ComputerPlayer.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {
class Timer;
} // namespace platform

namespace game {

// What the computer needs of the game it plays in. It is never given the
// deal: only whether it may play now, the cells still face down, and the
// press of a card, which goes through the same handler as a person's click.
struct ComputerTable {
    // Its turn in a game whose board is in play, no deal running, and no
    // missed card of its own still shown.
    std::function<bool()> itsTurn;
    // An attempt is being resolved (its cards still shown).
    std::function<bool()> resolving;
    // Cards already turned in the open attempt (0 or 1).
    std::function<int()> cardsUpInAttempt;
    // The person has the game list open: nothing is played over it.
    std::function<bool()> listOpen;
    std::function<QList<int>()> cellsFaceDown;
    std::function<void(int cell)> press;
};

// The computer as player 2: none unless a level is chosen. When its turn
// comes it plays one card at each tick of tmrRobot, about a second apart so
// that a child can follow; its choices are ComputerMemory's.
//
// It never plays while a modal box or window of the program is open: that is
// asked at every tick, and the window it plays in is watched so that the wait
// stops when a box blocks it and starts again in full once it is free.
class ComputerOpponent : public QObject {
    Q_OBJECT
public:
    ComputerOpponent(platform::IRandom& random, ComputerTable table, QWidget* window);
    ~ComputerOpponent() override;

    // A new level, or none: pending moves are dropped and the memory made anew.
    void setLevel(std::optional<ComputerLevel> level);
    std::optional<ComputerLevel> level() const { return m_level; }
    const ComputerMemory* memory() const { return m_memory.get(); }

    bool isToPlay() const;
    // A press of its own is under way: the click handler lets it through.
    bool isPressing() const { return m_pressing; }
    // Cards still to turn in its pending moves: 0 when none is pending.
    int pendingCards() const { return m_step; }

    // A card shown face up, by either player.
    void cardShown(int cell, const QString& faceKey);
    void newGame();
    // Starts its moves when its turn has come and nothing is pending.
    void takeTurnIfDue();
    // Drops its pending moves.
    void cancel();
    // Its pending move waits again in full (the board was drawn anew).
    void restartWait();

    // Whether a modal box or window of the program is open.
    static bool behindABox();
    // Another player's choice still in progress, which the computer waits
    // for as it waits behind a box: asked at every tick. Once the choice is
    // over, holdEnded() starts its wait again in full.
    void setHold(std::function<bool()> held) { m_held = std::move(held); }
    void holdEnded();
    // The one place that decides that the computer waits: a box open, or
    // someone's choice in progress.
    bool mustWait() const;

    void tmrRobot_Timer();
    platform::Timer* tmrRobot = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resume();

    platform::IRandom& m_random;
    ComputerTable m_table;
    std::optional<ComputerLevel> m_level;
    std::unique_ptr<ComputerMemory> m_memory;
    std::function<bool()> m_held;
    int m_step = 0;
    bool m_pressing = false;
};

} // namespace game
