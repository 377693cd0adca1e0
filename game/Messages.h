#pragma once

#include "platform/Colour.h"
#include "platform/Random.h"

#include <QString>
#include <cstdint>
#include <functional>

class QLabel;

// Everything the main window says on its message line and in its caption.
// Phrases are drawn at random anew each time a message is composed.
namespace game {

// Message-line colours.
constexpr std::int32_t kMsgGrey = platform::rgb(128, 128, 128);
constexpr std::int32_t kMsgDarkGreen = platform::rgb(0, 128, 0);
constexpr std::int32_t kMsgDarkRed = platform::rgb(128, 0, 0);
constexpr std::int32_t kMsgRed = platform::rgb(255, 0, 0);
constexpr std::int32_t kMsgLightGreen = platform::rgb(68, 255, 0);
constexpr std::int32_t kMsgWhite = platform::rgb(255, 255, 255);

// One piece of a list split at the separator; the end pieces are half as
// likely as the inner ones, as the index is rounded to the nearest.
QString RandomPhrase(platform::IRandom& random, const QString& list, const QString& separator);
bool CoinFlip(platform::IRandom& random);

QString MsgStartPrompt(const QString& startCaption);
QString MsgNamesPrompt(const QString& startCaption);
QString MsgOpening(platform::IRandom& random, const QString& name);
QString MsgPairFound(platform::IRandom& random);
QString MsgMiss(platform::IRandom& random);
QString MsgSoloWin();
QString MsgWinner(platform::IRandom& random, const QString& name);
QString MsgTie(platform::IRandom& random);
QString MsgTurnPasses(platform::IRandom& random, const QString& name);
QString MsgPlaysAgain(platform::IRandom& random, const QString& name);

// The message line after a deck that cannot give ten pairs was chosen; a box
// tells the whole sentence with the deck's name.
QString MsgFolderTooSmall();
QString MsgThemeTooSmall();

// A message that names a player, as the message line shows it. The message is
// composed once; the name then takes its place, shortened with "…" only when
// the line could not hold it whole even drawn in its smallest font
// (kSmallestLineScale of its own; the line shrinks its font as far as needed).
constexpr double kSmallestLineScale = 0.75;
QString MessageWithName(const std::function<QString(const QString& name)>& compose,
                        const QString& name, const QLabel& line);

// The window caption: the deck, the players, then the title and version.
QString WindowCaption(const QString& deckName, int playerCount, const QString& player1,
                      const QString& player2);

} // namespace game
