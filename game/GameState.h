#pragma once

#include "game/MemoryGame.h"

#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>

namespace game {

// The variables of the main window, in their declaration order. Those of the
// game itself (the players, the attempt, the counts) are the game's own,
// reached here by reference: the window's code and its tests read them under
// their old names, and the game's rules are the only ones that change them.
struct GameState {
    explicit GameState(MemoryGame& game)
        : aPlayers(game.m_players), bLastMissed(game.m_lastMissed),
          iPlayerCount(game.m_playerCount), iCurrentPlayer(game.m_currentPlayer),
          bChronoStarted(game.m_chronoStarted), iTurnedInAttempt(game.m_turnedInAttempt),
          iPairsFound(game.m_pairsFound), iFirstCard(game.m_firstCard),
          iSecondCard(game.m_secondCard), iSeconds(game.m_seconds) {}
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    std::int32_t lSmoothingAtStart = 0;
    std::int32_t lSmoothingParam = 0;
    std::intptr_t lGameListHwnd = 0;
    float sngTwipsPerPixelX = 0;
    float sngTwipsPerPixelY = 0;
    std::int32_t lDeckKind = 0;
    float sngLineHeight = 0;
    std::array<PlayerRecord, 2>& aPlayers;
    Flag& bLastMissed;
    std::int16_t& iPlayerCount;
    std::int16_t& iCurrentPlayer;
    Flag& bChronoStarted;
    Flag bAlreadyOnBoard = kFalse;
    std::int16_t& iTurnedInAttempt;
    std::int16_t iFlashTicks = 0;
    std::int16_t iBlinkTicks = 0;
    std::int16_t iEntryCount = 0;
    std::int16_t iChosenIndex = 0;
    std::int16_t iLoop = 0;
    std::int16_t& iPairsFound;
    std::int16_t& iFirstCard;
    std::int16_t& iSecondCard;
    std::int16_t& iSeconds;
    // [player][shown]: shown is index 1 (True), hidden index 0 (False).
    std::array<std::array<std::int32_t, 2>, 2> alTurnColours{};
    QString sChosenName;
    QString sCurrentName;
    QString sScratch;
    QString sDeckName;
    std::array<QPixmap, 20> aFaces;
    std::int32_t lElementCount = 0;
};

} // namespace game
