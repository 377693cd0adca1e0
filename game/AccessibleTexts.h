#pragma once

#include <QString>

// What a screen reader is told about the window's controls, as plain texts.
namespace game {

// How much of a card may be known: nothing while it lies face down.
enum class CardSight { FaceDown, Turned, Found };

// "Carte 7, face cachée", "Carte 7 : chat", "Carte 7 : chat, paire trouvée";
// number counts from 1. A face-down card never names its face.
QString CardAccessibleName(int number, CardSight sight, const QString& faceName);

// The name a picture card is known by: its file name without the extension
// and without the "_1" or "_2" that marks the two halves of a pair
// ("chat_1.jpg" and "chat.jpg" both give "chat"), its dashes and underscores
// read as blanks ("chat-noir_2.jpg" gives "chat noir").
QString FaceNameOfPictureFile(const QString& fileName);

// "Score de Paul : 3"; a player without a name is "Joueur 1" or "Joueur 2".
QString PlayerScoreText(int player, const QString& playerName, int score);

} // namespace game
