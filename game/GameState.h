#pragma once

#include <QPixmap>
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

// The variables of the main window, in their declaration order.
struct GameState {
    std::int32_t lSmoothingAtStart = 0;
    std::int32_t lSmoothingParam = 0;
    std::intptr_t lGameListHwnd = 0;
    float sngTwipsPerPixelX = 0;
    float sngTwipsPerPixelY = 0;
    std::int32_t lDeckKind = 0;
    float sngLineHeight = 0;
    std::array<PlayerRecord, 2> aPlayers;
    Flag bLastMissed = kFalse;
    std::int16_t iPlayerCount = 0;
    std::int16_t iCurrentPlayer = 0;
    Flag bChronoStarted = kFalse;
    Flag bAlreadyOnBoard = kFalse;
    std::int16_t iTurnedInAttempt = 0;
    std::int16_t iFlashTicks = 0;
    std::int16_t iBlinkTicks = 0;
    std::int16_t iEntryCount = 0;
    std::int16_t iChosenIndex = 0;
    std::int16_t iLoop = 0;
    std::int16_t iPairsFound = 0;
    std::int16_t iFirstCard = 0;
    std::int16_t iSecondCard = 0;
    std::int16_t iSeconds = 0;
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
