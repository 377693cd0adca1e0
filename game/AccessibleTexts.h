#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// What a screen reader is told about the window's controls, as plain texts.
namespace game {

// How much of a card may be known: nothing while it lies face down.
enum class CardSight { FaceDown, Turned, Found };

// "Carte 7, face cachée", "Carte 7 : chat", "Carte 7 : chat, paire trouvée";
// number counts from 1. A face-down card never names its face.
QString CardAccessibleName(int number, CardSight sight, const QString& faceName);

// What a card of the board shows, as far as what it may say goes.
struct CardView {
    QString faceName;       // the name the deal gave its face; none before a deal
    QString pairKey;        // the cell's tag: equal for the two cards of a pair
    bool faceShown = false; // the cell shows the very face the deal gave it
};

// What each card of a board may say, in cell order: nothing of its face while
// the face is not shown, and "paire trouvée" once its partner shows its face too.
QStringList CardNames(const std::vector<CardView>& board);

// The name a picture card is known by: its file name without the extension
// and without the "_1" or "_2" that marks the two halves of a pair
// ("chat_1.jpg" and "chat.jpg" both give "chat"), its dashes and underscores
// read as blanks ("chat-noir_2.jpg" gives "chat noir").
QString FaceNameOfPictureFile(const QString& fileName);

// "Score de Paul : 3", "Score d'Anne : 1"; a player without a name is "Joueur 1" or "Joueur 2".
QString PlayerScoreText(int player, const QString& playerName, int score);

// Where the game stands, as the state key says it.
struct GameStateView {
    int attempts = 0;
    int seconds = 0;
    int playerCount = 1;
    bool inGame = false;   // a game is dealt and not over
    int currentPlayer = 0; // whose turn it is, with two players in a game
    std::array<QString, 2> names;
    std::array<int, 2> scores{};
};

// "Coups : 5. Temps : 1 minute 15 secondes." and with two players both
// scores and, during a game, whose turn it is: "Score de Paul : 3. Score de
// Marie : 2. À Paul de jouer."
QString GameStateText(const GameStateView& view);

} // namespace game
