/*
 * Small string helpers for file names and game-list lines. They split text at a separator or at
 * its last dot, find the "_1"/"_2" partner of a pair picture, and build and read game-list lines
 * around one shared " : " separator. The shared separator means a line built by GameListLine is
 * read back by NameFromGameListLine.
 */
#include "decks/Names.h"

#include "platform/Conversions.h"

namespace decks {

namespace {
const QString kLineSeparator = QStringLiteral(" : ");
}

QString AfterLastSeparator(const QString& text, const QString& separator) {
    // An empty separator counts as absent, so the whole text comes back.
    if (separator.isEmpty())
        return text;
    const qsizetype at = text.lastIndexOf(separator);
    if (at < 0)
        return text;
    return text.mid(at + separator.size());
}

QString NameUpToLastDot(const QString& text) {
    const qsizetype at = text.lastIndexOf(QLatin1Char('.'));
    if (at < 0)
        return QString();
    // The dot is kept: "deck.jpg" gives "deck.".
    return text.left(at + 1);
}

QString PairSuffix(const QString& fileName) {
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    // A stem shorter than two characters comes back whole: "a.jpg" gives "a".
    return stem.right(2);
}

QString PartnerName(const QString& fileName) {
    static const QString kSuffix1 = QStringLiteral("_1");
    static const QString kSuffix2 = QStringLiteral("_2");
    const QString suffix = PairSuffix(fileName);
    if (suffix != kSuffix1 && suffix != kSuffix2)
        return QString();
    QString partner = fileName;
    // QString::replace changes every occurrence, not just the suffix: "x_1_1.png" becomes
    // "x_2_2.png".
    partner.replace(suffix, suffix == kSuffix1 ? kSuffix2 : kSuffix1, Qt::CaseSensitive);
    return partner;
}

QString GameListLine(int position, const QString& entryText) {
    return conv::formatAt2(position) + kLineSeparator + entryText;
}

QString NameFromGameListLine(const QString& line) {
    // Only the first separator counts, so a name that holds " : " itself is read whole.
    const qsizetype at = line.indexOf(kLineSeparator);
    if (at < 0)
        return QString();
    return line.mid(at + kLineSeparator.size());
}

} // namespace decks
