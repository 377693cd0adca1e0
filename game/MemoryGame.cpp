// The rules of play on their own: an attempt of two cards, a pair or a miss,
// its resolution, the scores and the chronometer.
#include "game/MemoryGame.h"

namespace game {

// Tells the phase once a function is done with it, if it changed.
class MemoryGame::PhaseNote {
public:
    // Built first in each function that changes state, it reads the phase before any flag moves;
    // its destructor emits phaseChanged at most once per note, and not at all when the phase ends
    // where it began.
    explicit PhaseNote(MemoryGame& game) : m_game(game), m_before(game.phase()) {}
    ~PhaseNote() {
        const Phase now = m_game.phase();
        if (now != m_before)
            emit m_game.phaseChanged(now);
    }
    PhaseNote(const PhaseNote&) = delete;
    PhaseNote& operator=(const PhaseNote&) = delete;

private:
    MemoryGame& m_game;
    Phase m_before;
};

MemoryGame::MemoryGame(QObject* parent) : QObject(parent) {}

// The flags are read in this order and the first one set wins: a deal under way reads Dealing and
// a finished game Over, whatever the later flags still hold.
MemoryGame::Phase MemoryGame::phase() const {
    if (m_dealing)
        return Phase::Dealing;
    if (m_over)
        return Phase::Over;
    if (m_attemptShown)
        return m_lastMissed != kFalse ? Phase::ShowingMiss : Phase::ShowingPair;
    if (m_inPlay)
        return Phase::Playing;
    return Phase::Idle;
}

bool MemoryGame::isFaceDown(int cell) const {
    // Before a deal, and after abandonDeal or a reset stop, m_cardsShown is false and no cell
    // counts as face down; the bounds check keeps at() in range.
    return m_cardsShown && cell >= 0 && cell < m_cards.size() &&
           m_cards.at(cell).side == Side::Down;
}

bool MemoryGame::isToTurn(int cell) const {
    // A miss on show still has its two cards Up; they count as choosable because turnCard resolves
    // the miss, turning them Down, before turnOver checks them.
    return isFaceDown(cell) || (isMissShown() && (cell == m_firstCard || cell == m_secondCard));
}

bool MemoryGame::isPair(int first, int second) const {
    // Cells without a card carry no key, as the board's cells before a deal.
    const auto key = [this](int cell) {
        // An out-of-range cell gives an empty key, which equals only another empty key.
        return cell >= 0 && cell < m_cards.size() ? m_cards.at(cell).pairKey : QString();
    };
    return key(first) == key(second);
}

void MemoryGame::setPlayerCount(int count) {
    if (m_playerCount == count)
        return;
    m_playerCount = static_cast<std::int16_t>(count);
    emit playerCountChanged(count);
}

void MemoryGame::setPlayerName(int player, const QString& name) {
    m_players[std::size_t(player)].sPlayerName = name;
}

void MemoryGame::setCurrentPlayer(int player) {
    if (m_currentPlayer == player)
        return;
    m_currentPlayer = static_cast<std::int16_t>(player);
    emit currentPlayerChanged(player);
}

void MemoryGame::newGame() {
    for (int player = 0; player < 2; ++player) {
        m_players[std::size_t(player)].iScore = 0;
        emit scoreChanged(player, 0);
    }
    setCurrentPlayer(0);
}

void MemoryGame::beginDeal() {
    PhaseNote note(*this);
    m_dealing = true;
    m_inPlay = false;
    m_attemptShown = false;
    m_over = false;
    if (m_chronoRunning) {
        m_chronoRunning = false;
        emit chronometerChanged(false);
    }
    m_chronoStarted = kFalse;
    m_turnedInAttempt = 0;
    // Pairs found minus one: pairsFound() now gives 0, and turnOver ends the game when this
    // reaches m_pairs - 1.
    m_pairsFound = -1;
    m_cards.clear();
    m_cardsShown = false;
    m_seconds = 0;
    emit secondsChanged(0);
    m_attempts = 0;
    emit attemptsChanged(0);
}

void MemoryGame::deal(const QList<Card>& cards, int pairs) {
    PhaseNote note(*this);
    m_cards = cards;
    // Every dealt card lies face down, whatever side the caller gave it.
    for (Card& card : m_cards)
        card.side = Side::Down;
    m_cardsShown = true;
    m_pairs = pairs;
    m_dealing = false;
    m_inPlay = true;
    emit cardsDealt();
}

void MemoryGame::abandonDeal() {
    PhaseNote note(*this);
    m_dealing = false;
    m_inPlay = false;
    m_cardsShown = false;
    // The marker goes to the mode's last player: index 1 with two players, index 0 with one.
    setCurrentPlayer(m_playerCount - 1);
}

bool MemoryGame::turnCard(int cell) {
    // A board out of play takes no turn, as the window's disabled board
    // takes no click.
    if (!m_inPlay)
        return false;
    startChronometer();
    // Resolving first lets a card of the miss on show be chosen again: the miss turns it Down,
    // then turnOver turns it Up.
    if (m_attemptShown)
        resolveAttempt();
    return turnOver(cell);
}

void MemoryGame::startChronometer() {
    if (m_chronoStarted != kFalse)
        return;
    m_chronoStarted = kTrue;
    m_chronoRunning = true;
    emit chronometerChanged(true);
}

bool MemoryGame::turnOver(int cell) {
    // Checked before the PhaseNote, so a refused card changes nothing and signals nothing.
    if (!isFaceDown(cell))
        return false;
    PhaseNote note(*this);
    m_cards[cell].side = Side::Up;
    emit cardTurned(cell);
    ++m_turnedInAttempt;
    if (m_turnedInAttempt == 1) {
        m_firstCard = static_cast<std::int16_t>(cell);
        return true;
    }

    m_secondCard = static_cast<std::int16_t>(cell);
    // The second card closes the attempt: the counter goes back to 0 and attempts grows by one.
    m_turnedInAttempt = 0;
    ++m_attempts;
    emit attemptsChanged(m_attempts);

    if (!isPair(m_firstCard, m_secondCard)) {
        m_lastMissed = kTrue;
        m_attemptShown = true;
        emit missShown(m_firstCard, m_secondCard);
        return true;
    }

    setCardsSide(m_firstCard, m_secondCard, Side::Found);
    // With 10 pairs the count starts at -1 after the deal, so the tenth pair brings it to 9, which
    // is m_pairs - 1, and ends the game.
    ++m_pairsFound;
    auto& finder = m_players[std::size_t(m_currentPlayer)];
    ++finder.iScore;
    emit scoreChanged(m_currentPlayer, finder.iScore);
    // The last pair ends the game at once: nothing is left on show, and the
    // delay and the last verdict are left as they were.
    if (m_pairsFound == m_pairs - 1) {
        m_over = true;
        m_inPlay = false;
        m_chronoRunning = false;
        emit chronometerChanged(false);
        emit pairFound(m_firstCard, m_secondCard, m_currentPlayer);
        emit gameOver();
        return true;
    }
    // A pair clears the miss flag, so resolveAttempt keeps the turn with the finder.
    m_lastMissed = kFalse;
    m_attemptShown = true;
    emit pairFound(m_firstCard, m_secondCard, m_currentPlayer);
    return true;
}

void MemoryGame::resolveAttempt() {
    PhaseNote note(*this);
    // Resolved once: whatever comes first, the delay's end or a card.
    m_attemptShown = false;
    // Only a miss turns back Down; a pair's cards stay Found.
    if (!isPair(m_firstCard, m_secondCard)) {
        setCardsSide(m_firstCard, m_secondCard, Side::Down);
        emit missResolved(m_firstCard, m_secondCard);
    }
    // One player never passes the turn. With two, a miss passes it: (player + 1) & 1 gives 1 from
    // 0 and 0 from 1.
    const bool passes = m_playerCount != 1 && m_lastMissed != kFalse;
    if (passes) {
        setCurrentPlayer((m_currentPlayer + 1) & 1);
        emit turnPassed(m_currentPlayer);
    }
    emit attemptResolved(m_currentPlayer, passes);
}

void MemoryGame::tickChronometer() {
    // Holds at kLastSecond, but the signal still fires each tick.
    if (m_seconds < kLastSecond)
        ++m_seconds;
    emit secondsChanged(m_seconds);
}

void MemoryGame::setAside() {
    PhaseNote note(*this);
    // Only play stops: the chronometer and any attempt on show are left as they are.
    m_inPlay = false;
}

void MemoryGame::stop(bool reset) {
    PhaseNote note(*this);
    m_inPlay = false;
    m_attemptShown = false;
    if (m_chronoRunning) {
        m_chronoRunning = false;
        emit chronometerChanged(false);
    }
    setCurrentPlayer(m_playerCount - 1);
    // Without reset the cards keep their sides and the attempt count stays for display.
    if (reset) {
        m_cardsShown = false;
        m_attempts = 0;
        emit attemptsChanged(0);
    }
}

void MemoryGame::halt() {
    PhaseNote note(*this);
    m_attemptShown = false;
    if (m_chronoRunning) {
        m_chronoRunning = false;
        emit chronometerChanged(false);
    }
}

void MemoryGame::setCardsSide(int first, int second, Side side) {
    for (int cell : {first, second}) {
        if (cell >= 0 && cell < m_cards.size())
            m_cards[cell].side = side;
    }
}

} // namespace game
