/*
 * Chooses "de " or the elided "d'" before a name from its first letter, compared by its unaccented
 * lower-case base; a leading Y also looks at the second letter.
 */
#include "game/French.h"

namespace game {

namespace {

// The letter without its accents, in lower case: "É" gives "e".
QChar baseLetter(QChar letter) {
    // Form D splits an accented letter into its base and a combining mark, so the front character
    // is the bare letter.
    const QString decomposed = QString(letter).normalized(QString::NormalizationForm_D);
    return decomposed.isEmpty() ? letter : decomposed.front().toLower();
}

bool isVowel(QChar letter) {
    const QChar base = baseLetter(letter);
    return QStringLiteral("aeiou").contains(base) || base == u'œ' || base == u'æ';
}

} // namespace

QString OfName(const QString& name) {
    bool elided = false;
    if (!name.isEmpty()) {
        const QChar first = name.front();
        const QChar base = baseLetter(first);
        if (base == u'y')
            elided = name.size() > 1 && name.at(1).isLetter() && !isVowel(name.at(1)) &&
                     baseLetter(name.at(1)) != u'y';
        else
            elided = isVowel(first) || base == u'h';
    }
    return (elided ? QStringLiteral("d'") : QStringLiteral("de ")) + name;
}

} // namespace game
