#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

namespace game {

// Flags keep the classic values: True = -1, False = 0.
using Flag = std::int16_t;
constexpr Flag kTrue = -1;
constexpr Flag kFalse = 0;

struct PlayerRecord {
    std::int16_t iScore = 0;
    QString sPlayerName; // empty until names are asked; never stored
};

// The game in play, without a widget: the cards, the attempts, the time, the
// players and whose turn it is. Every change goes through one of its
// functions and is told by a signal; the window, the faces, the voices and
// the computer show or follow it.
//
// The window's controls have shown this state for a long time (the enabled
// board, the two timers, the counter's caption); they still do, and the
// numbers here are the ones they show. So the three things the board used to
// hold on its own are kept as they are, each switched where the window
// switched its control: whether the board is in play, whether the chronometer
// runs, whether a finished attempt is on show.
class MemoryGame : public QObject {
    Q_OBJECT
public:
    static constexpr int kCells = 20;
    // The chronometer counts in a 16-bit number of seconds; it holds at the
    // last one rather than wrap to a negative time.
    static constexpr std::int16_t kLastSecond = 32767;

    enum class Phase {
        Idle,        // no board in play: before a deal, after a stop, a board set aside
        Dealing,     // a deal fills the cards
        Playing,     // a board in play, waiting for a card
        ShowingMiss, // two different cards on show until the delay ends or the next card
        ShowingPair, // a pair just found on show, likewise
        Over,        // the last pair found
    };
    Q_ENUM(Phase)

    enum class Side { Down, Up, Found };

    struct Card {
        QString pairKey;
        QString faceName;
        QString language;
        Side side = Side::Down;
    };

    explicit MemoryGame(QObject* parent = nullptr);

    // --- Players --------------------------------------------------------
    // The mode chosen: 1 or 2 players (0 only while the window starts).
    void setPlayerCount(int count);
    void setPlayerName(int player, const QString& name);
    // Whose turn it is in a game; outside one, the selected mode button.
    void setCurrentPlayer(int player);

    // --- A deal ---------------------------------------------------------
    // A new game is asked for: both scores back to 0, player 1 first.
    void newGame();
    // The chosen deck is being dealt: the last board is out of play and
    // every count starts again.
    void beginDeal();
    // The deal is done: `cards` (one per cell, the pair key the deal gave it)
    // lie face down, `pairs` of them in play, and the board is in play.
    void deal(const QList<Card>& cards, int pairs);
    // The chosen deck could not give its pairs: back to no board, the turn
    // marker on the selected mode.
    void abandonDeal();

    // --- Play -----------------------------------------------------------
    // A card turned by a player. The first turn of a game starts the
    // chronometer, a finished attempt still on show is resolved at once, then
    // the card is turned if it is face down. False when nothing was turned.
    bool turnCard(int cell);
    // The first card of a game starts the chronometer (once).
    void startChronometer();
    // Turns a face-down card of the attempt under way; the attempt's second
    // card gives a verdict. False when the card is not face down. Used by
    // turnCard, and by a window that lets something else happen between
    // the resolution of the last attempt and the turn.
    bool turnOver(int cell);
    // Ends the display of a finished attempt: a miss is turned face down and,
    // with two players, the turn passes; after a pair the player plays again.
    void resolveAttempt();
    // One second of the chronometer.
    void tickChronometer();
    // The board leaves play without a stop (a new game list is shown): the
    // cards can no longer be turned, the counts stay.
    void setAside();
    // The game ends: the board is out of play, no delay or chronometer runs,
    // the turn marker goes back to the selected mode. With `reset` the board
    // goes back to its default backs and the attempt count to 0.
    void stop(bool reset);
    // Nothing runs any more (the window closes); nothing else changes.
    void halt();

    // --- What the game is -----------------------------------------------
    Phase phase() const;
    bool isDealing() const { return m_dealing; }
    // The board takes turns: dealt and neither stopped nor set aside.
    bool isBoardInPlay() const { return m_inPlay; }
    bool isChronometerRunning() const { return m_chronoRunning; }
    bool isChronometerStarted() const { return m_chronoStarted != kFalse; }
    // A finished attempt is on show (a miss or a pair).
    bool isAttemptShown() const { return m_attemptShown; }
    bool isMissShown() const { return m_attemptShown && m_lastMissed != kFalse; }
    bool lastMissed() const { return m_lastMissed != kFalse; }
    bool isOver() const { return m_over; }

    int cellCount() const { return int(m_cards.size()); }
    const Card& card(int cell) const { return m_cards[std::size_t(cell)]; }
    // A dealt card that shows its back: one a player may turn.
    bool isFaceDown(int cell) const;
    // A card a player may choose now: face down, or one of a miss on show,
    // which turns face down again at the next turn.
    bool isToTurn(int cell) const;
    // The two cells hold the two cards of a pair.
    bool isPair(int first, int second) const;
    int pairs() const { return m_pairs; }
    // The pairs found in this game.
    int pairsFound() const { return m_pairsFound + 1; }
    int cardsUpInAttempt() const { return m_turnedInAttempt; }
    int firstCard() const { return m_firstCard; }
    int secondCard() const { return m_secondCard; }
    int attempts() const { return m_attempts; }
    int seconds() const { return m_seconds; }

    int playerCount() const { return m_playerCount; }
    int currentPlayer() const { return m_currentPlayer; }
    const PlayerRecord& player(int index) const { return m_players[std::size_t(index)]; }

signals:
    void phaseChanged(game::MemoryGame::Phase phase);
    void chronometerChanged(bool running);
    void secondsChanged(int seconds);
    void attemptsChanged(int attempts);
    void scoreChanged(int player, int score);
    void playerCountChanged(int count);
    void currentPlayerChanged(int player);
    void cardsDealt();
    // A face-down card was turned face up.
    void cardTurned(int cell);
    // The attempt's two cards differ; they stay up until the miss is resolved.
    void missShown(int first, int second);
    // Both cards of the miss are face down again.
    void missResolved(int first, int second);
    // The attempt's two cards are a pair, found by `player`. The last pair
    // is followed by gameOver, the others stay on show until resolved.
    void pairFound(int first, int second, int player);
    // An attempt on show was resolved; with two players `player` plays next,
    // the turn having passed after a miss or kept after a pair.
    void attemptResolved(int player, bool turnPassed);
    void turnPassed(int player);
    void gameOver();

private:
    friend struct GameState;
    class PhaseNote;

    void setCardsSide(int first, int second, Side side);

    // Kept in the widths the window has always given them: the window's
    // state view reaches them by reference.
    std::array<PlayerRecord, 2> m_players;
    Flag m_lastMissed = kFalse;
    std::int16_t m_playerCount = 0;
    std::int16_t m_currentPlayer = 0;
    Flag m_chronoStarted = kFalse;
    std::int16_t m_turnedInAttempt = 0;
    // Pairs found minus one: -1 after a deal.
    std::int16_t m_pairsFound = 0;
    std::int16_t m_firstCard = 0;
    std::int16_t m_secondCard = 0;
    std::int16_t m_seconds = 0;

    QList<Card> m_cards;
    int m_pairs = 0;
    int m_attempts = 0;
    bool m_cardsShown = false;
    bool m_dealing = false;
    bool m_inPlay = false;
    bool m_chronoRunning = false;
    bool m_attemptShown = false;
    bool m_over = false;
};

} // namespace game
