/*
 * Composes the French texts of the message line and the window caption. Most messages draw a
 * phrase at random from a ";"-separated list through RandomPhrase, and CoinFlip picks one of two
 * sentence shapes, so the same IRandom is read once or more per message. MessageWithName lays a
 * message out with a mark where the name goes, measures the fixed text in the line's smallest font
 * and shortens only the name to fit. WindowCaption joins the deck, the players and the program
 * title.
 */
#include "game/Messages.h"

#include "about/ProgramInfo.h"
#include "platform/Conversions.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QStringList>
#include <cmath>

namespace game {

// Splits with empty pieces kept, so "a;;b" offers an empty phrase and an empty list returns an
// empty string. For "a;b;c", last is 2: a draw of 0.3 gives 0.6, which rounds to 1, giving "b".
// The clamp keeps any rounded index inside 0..last.
QString RandomPhrase(platform::IRandom& random, const QString& list, const QString& separator) {
    const QStringList pieces = list.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    const int last = static_cast<int>(pieces.size()) - 1;
    const double index = conv::roundHalfEven(random.next() * last);
    return pieces.at(std::clamp(static_cast<int>(index), 0, last));
}

bool CoinFlip(platform::IRandom& random) {
    // For example, a draw of 0.37 gives floor(18.5) = 18, which is even, so the result is true;
    // 0.39 gives 19, which is odd, so it is false.
    const int n = static_cast<int>(std::floor(random.next() * 50));
    return n % 2 == 0;
}

namespace {
QString RP(platform::IRandom& random, const QString& list) {
    return RandomPhrase(random, list, QStringLiteral(";"));
}
// The first ending keeps its leading space, so "C'est à Léa" becomes "C'est à Léa !", "C'est à
// Léa." or "C'est à Léa...".
const QString kEndings = QStringLiteral(" !;.;...");
} // namespace

QString MsgStartPrompt(const QString& startCaption) {
    return QStringLiteral("Clique sur le bouton « ") + startCaption + QStringLiteral(" »...");
}

// Same prompt as MsgStartPrompt but in the plural form "Cliquez" rather than "Clique".
QString MsgNamesPrompt(const QString& startCaption) {
    return QStringLiteral("Cliquez sur le bouton « ") + startCaption + QStringLiteral(" »...");
}

// The two branches give different word orders: "Attention : Léa démarre !" or "Attention : à Léa
// de commencer !".
QString MsgOpening(platform::IRandom& random, const QString& name) {
    if (CoinFlip(random)) {
        // The operands of + are drawn in no set order: the opening words come first.
        const QString opening = RP(random, QStringLiteral("Prêts ?;Attention :;Attention..."));
        return opening + " " + name + " " + RP(random, QStringLiteral("commence;démarre;joue")) +
               " !";
    }
    return RP(random, QStringLiteral("Prêts ? À;Attention : à;Attention... À")) + " " + name +
           QStringLiteral(" de commencer !");
}

QString MsgPairFound(platform::IRandom& random) {
    return RP(random, QStringLiteral("Bravo;C'est bien;Oui;C'est bien ça;Très bien;Super;Bien;"
                                     "Excellent;C'est ça;Parfait")) +
           " !";
}

QString MsgMiss(platform::IRandom& random) {
    return RP(random, QStringLiteral("Eh non !;Dommage...;Raté !;Aïe !;Presque !;Encore un effort "
                                     "!;Perdu !;Dommage !;Pas de chance !;Non !"));
}

QString MsgSoloWin() {
    return QStringLiteral("Bravo ! Tu as trouvé toutes les paires !");
}

QString MsgWinner(platform::IRandom& random, const QString& name) {
    return QStringLiteral("Bravo ! ") + name + " " +
           RP(random, QStringLiteral("gagne;a gagné;vainqueur")) + " !";
}

QString MsgTie(platform::IRandom& random) {
    return QStringLiteral("Bravo ! ") +
           RP(random, QStringLiteral("Scores à égalité;Égalité parfaite;Ex-aequo")) + " !";
}

QString MsgTurnPasses(platform::IRandom& random, const QString& name) {
    if (CoinFlip(random))
        return QStringLiteral("C'est à ") + name + RP(random, kEndings);
    return QStringLiteral("À ") + name + QStringLiteral(" de jouer") + RP(random, kEndings);
}

QString MsgPlaysAgain(platform::IRandom& random, const QString& name) {
    if (CoinFlip(random))
        return QStringLiteral("C'est encore à ") + name + RP(random, kEndings);
    return name + QStringLiteral(" joue encore") + RP(random, kEndings);
}

QString MsgFolderTooSmall() {
    return QStringLiteral("Pas assez de paires dans ce dossier.");
}

QString MsgThemeTooSmall() {
    return QStringLiteral("Pas assez de paires dans ce thème.");
}

// compose must place its argument where the name belongs; it is called only once, with the mark in
// place of the name.
QString MessageWithName(const std::function<QString(const QString& name)>& compose,
                        const QString& name, const QLabel& line) {
    // A character no phrase holds marks where the name goes.
    const QString mark(QChar(0xFFFC));
    const QString marked = compose(mark);
    const qsizetype at = marked.indexOf(mark);
    // A message that does not use the name is returned as composed, with nothing measured.
    if (at < 0)
        return marked;
    // A font sized in pixels reports a point size of -1, so the pixel size is scaled instead. For
    // example, 12 pt becomes 9 pt at the 0.75 scale.
    QFont smallest = line.font();
    if (smallest.pointSizeF() > 0)
        smallest.setPointSizeF(smallest.pointSizeF() * kSmallestLineScale);
    else
        smallest.setPixelSize(int(smallest.pixelSize() * kSmallestLineScale));
    const QFontMetricsF metrics(smallest);
    QString around = marked;
    around.remove(at, 1);
    // Two pixels kept for what joining the pieces adds (kerning).
    const qreal room = line.contentsRect().width() - 2 - metrics.horizontalAdvance(around);
    // Negative room, when the fixed text alone overflows, is treated as no room at all.
    QString shown = metrics.elidedText(name, Qt::ElideRight, std::max(room, qreal(0)));
    // When not even an ellipsis fits, a non-empty name is still hinted at with "…" instead of
    // vanishing.
    if (shown.isEmpty() && !name.isEmpty())
        shown = QStringLiteral("…");
    // Splices the fitted name back in where the mark stood, leaving the rest of the message
    // untouched.
    return marked.left(at) + shown + marked.mid(at + 1);
}

// For example, "Animaux", 2, "Léa", "Tom" gives "Animaux - [Léa et Tom] - " followed by the title.
// Any player count other than 1 or 2 leaves out the players' part.
QString WindowCaption(const QString& deckName, int playerCount, const QString& player1,
                      const QString& player2) {
    QString caption;
    if (!deckName.isEmpty())
        caption += deckName + " - ";
    if (playerCount == 1)
        caption += QStringLiteral("[1 joueur] - ");
    else if (playerCount == 2)
        caption += "[" + player1 + " et " + player2 + "] - ";
    return caption + about::ProgramTitleAndVersion();
}

} // namespace game
