#include "game/AccessibleTexts.h"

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
    return card;
}

QString FaceNameOfPictureFile(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    QString name = dot > 0 ? fileName.left(dot) : fileName;
    if (name.size() > 2 &&
        (name.endsWith(QLatin1String("_1")) || name.endsWith(QLatin1String("_2"))))
        name.chop(2);
    // A file name stands for its blanks with dashes and underscores: a card
    // named "goutte-bleu_ciel" is read "goutte bleu ciel".
    const QString spoken = QString(name)
                               .replace(QLatin1Char('-'), QLatin1Char(' '))
                               .replace(QLatin1Char('_'), QLatin1Char(' '))
                               .simplified();
    return spoken.isEmpty() ? name : spoken;
}

QString PlayerScoreText(int player, const QString& playerName, int score) {
    const QString name =
        playerName.isEmpty() ? QStringLiteral("Joueur %1").arg(player + 1) : playerName;
    return QStringLiteral("Score de %1 : %2").arg(name).arg(score);
}

} // namespace game
