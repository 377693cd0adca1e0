#pragma once

#include <QString>

// Small name routines of the game list and the folder deal.
namespace decks {

// The part after the last separator; the whole text without one; empty for empty input.
QString AfterLastSeparator(const QString& text, const QString& separator);
// The part up to and including the last "."; empty when the text is empty or has no dot.
QString NameUpToLastDot(const QString& text);

// A visible game-list line: the 1-based position as "@@", " : ", the entry's text.
QString GameListLine(int position, const QString& entryText);
// Everything after the first " : " of a visible line; empty when there is none.
QString NameFromGameListLine(const QString& line);

} // namespace decks
