#pragma once

#include <QString>

// Element lists: texts separated by ",", with [a-b] ranges of numbers or letters.
namespace themes {

// A theme is playable when its expanded list 1 holds at least this many elements.
constexpr long kPlayableElementCount = 10;

QString ExpandRanges(const QString& text);

// Pieces of the expanded text split at ","; 0 for an empty text.
long CountElements(const QString& expanded);

} // namespace themes
