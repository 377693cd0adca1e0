#pragma once

#include <QString>

// Small name routines of the game list and the folder deal.
namespace decks {

// The part after the last separator; the whole text without one; empty for empty input.
QString AfterLastSeparator(const QString& text, const QString& separator);
// The part up to and including the last "."; empty when the text is empty or has no dot.
QString NameUpToLastDot(const QString& text);

// The last two characters of the name before its first dot: "chat_1.vieux.jpg"
// gives "_1", "chat.x_1.jpg" gives "at".
QString PairSuffix(const QString& fileName);
// The file that makes a pair with this one: every "_1" of the name turned into
// "_2" when its suffix is "_1", every "_2" into "_1" when it is "_2"; empty when
// the suffix is neither.
QString PartnerName(const QString& fileName);

// A visible game-list line: the 1-based position as "@@", " : ", the entry's text.
QString GameListLine(int position, const QString& entryText);
// Everything after the first " : " of a visible line; empty when there is none.
QString NameFromGameListLine(const QString& line);

} // namespace decks
