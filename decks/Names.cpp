#include "decks/Names.h"

#include "platform/Conversions.h"

namespace decks {

namespace {
const QString kLineSeparator = QStringLiteral(" : ");
}

QString AfterLastSeparator(const QString& text, const QString& separator) {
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
    return text.left(at + 1);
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
