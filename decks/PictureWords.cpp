#include "decks/PictureWords.h"

namespace decks {

QString PictureWord(const QString& fileName) {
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

} // namespace decks
