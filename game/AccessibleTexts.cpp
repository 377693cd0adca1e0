/*
 * Turns the game's state into the French texts a screen reader speaks: card names built from what
 * each cell shows, score lines, and the move count with the elapsed time. CardNames works out each
 * card's sight from the whole board and hands it to CardAccessibleName, and GameStateText builds
 * its two-player lines with PlayerScoreText. Nothing here keeps state: each call works only from
 * its arguments.
 */
#include "game/AccessibleTexts.h"

#include "decks/PictureWords.h"
#include "game/French.h"

namespace game {

QString CardAccessibleName(int number, CardSight sight, const QString& faceName) {
    const QString card = QStringLiteral("Carte %1").arg(number);
    switch (sight) {
    case CardSight::FaceDown:
        return card + QStringLiteral(", face cachée");
    case CardSight::Turned:
        return card + QStringLiteral(" : ") + faceName;
    case CardSight::Found:
        return card + QStringLiteral(" : ") + faceName + QStringLiteral(", paire trouvée");
    }
    // Reached only if sight holds a value outside the three enumerators; the bare card number is
    // then said.
    return card;
}

QStringList CardNames(const std::vector<CardView>& board) {
    QStringList names;
    const int count = int(board.size());
    for (int cell = 0; cell < count; ++cell) {
        const CardView& card = board[std::size_t(cell)];
        // A card whose face is hidden or has no name is read as face down, so its name is never
        // spoken before it is shown.
        if (!card.faceShown || card.faceName.isEmpty()) {
            names << CardAccessibleName(cell + 1, CardSight::FaceDown, QString());
            continue;
        }
        bool found = false;
        // A card counts as found only when another cell with the same non-empty pairKey also shows
        // a named face. For example, if cells 2 and 9 share a tag and both show their faces, both
        // get "paire trouvée"; one shown alone stays Turned.
        for (int other = 0; other < count && !found; ++other) {
            const CardView& partner = board[std::size_t(other)];
            found = other != cell && !card.pairKey.isEmpty() && partner.pairKey == card.pairKey &&
                    partner.faceShown && !partner.faceName.isEmpty();
        }
        names << CardAccessibleName(cell + 1, found ? CardSight::Found : CardSight::Turned,
                                    card.faceName);
    }
    return names;
}

QString FaceNameOfPictureFile(const QString& fileName) {
    return decks::PictureWord(fileName);
}

QString PlayerScoreText(int player, const QString& playerName, int score) {
    const QString name =
        playerName.isEmpty() ? QStringLiteral("Joueur %1").arg(player + 1) : playerName;
    return QStringLiteral("Score %1 : %2").arg(OfName(name), QString::number(score));
}

namespace {
QString counted(int count, const QString& one, const QString& many) {
    // The singular is used for any count of 1 or less, so 0 gives "0 seconde".
    return QStringLiteral("%1 %2").arg(count).arg(count > 1 ? many : one);
}
} // namespace

QString GameStateText(const GameStateView& view) {
    // For example, 75 seconds gives "1 minute 15 secondes", 120 gives "2 minutes" with no seconds
    // part, and 0 gives "0 seconde".
    const int minutes = view.seconds / 60;
    const int seconds = view.seconds % 60;
    QString time;
    if (minutes > 0)
        time = counted(minutes, QStringLiteral("minute"), QStringLiteral("minutes"));
    if (seconds > 0 || minutes == 0) {
        if (!time.isEmpty())
            time += QLatin1Char(' ');
        time += counted(seconds, QStringLiteral("seconde"), QStringLiteral("secondes"));
    }
    QString text = QStringLiteral("Coups : %1. Temps : %2.").arg(view.attempts).arg(time);
    if (view.playerCount == 2) {
        for (int i = 0; i < 2; ++i)
            text += QLatin1Char(' ') + PlayerScoreText(i, view.names[i], view.scores[i]) +
                    QLatin1Char('.');
        if (view.inGame) {
            // Any value other than 1 is read as the first player's turn (index 0).
            const int p = view.currentPlayer == 1 ? 1 : 0;
            const QString name =
                view.names[p].isEmpty() ? QStringLiteral("Joueur %1").arg(p + 1) : view.names[p];
            text += QStringLiteral(" À %1 de jouer.").arg(name);
        }
    }
    return text;
}

} // namespace game
