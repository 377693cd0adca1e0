#pragma once

#include <QString>
#include <cstdint>

// Element lists: texts separated by ",", with [a-b] ranges of numbers or letters.
namespace themes {

// A theme is playable when its expanded list 1 holds at least this many elements.
constexpr long kPlayableElementCount = 10;

QString ExpandRanges(const QString& text);

// Pieces of the expanded text split at ","; 0 for an empty text.
long CountElements(const QString& expanded);

// What ExpandRanges would give, measured without writing it out: its length
// and its element count. The cost is that of reading the list, however much
// its ranges stand for, and no pending event runs meanwhile.
struct ExpansionSize {
    std::int64_t characters = 0;
    std::int64_t elements = 0;
};
ExpansionSize MeasureExpansion(const QString& text);

// What a theme may cost once expanded. A range stands for up to a thousand
// elements, so a few typed characters can stand for thousands: a stored list
// of 64 Ki characters can expand to 28 million. The bounds hold every real
// theme many times over (a deal draws 10 elements, a preview shows one at a
// time, a word list of a few thousand words is already large) and keep a
// theme file from someone else, or a settings file holding one, from filling
// the memory: a theme expands to at most half a megabyte of text.
constexpr std::int64_t kMaxListElements = 10'000;
constexpr std::int64_t kMaxThemeCharacters = 256 * 1024; // both lists, expanded
// All the themes of one file together, expanded: four times what a file of
// the largest size read (4 MB) holds without ranges, 32 MB of text.
constexpr std::int64_t kMaxCollectionCharacters = 16 * 1024 * 1024;

// Why a theme with these lists is past the bounds above, in French, without
// the theme's name ("sa liste 1 compte ..."); empty when it is within them.
// `characters`, when given, gets the length of both lists expanded.
QString ThemeCostProblem(const QString& list1, const QString& list2,
                         std::int64_t* characters = nullptr);

// ExpandRanges for a list that may be past those bounds (typed, stored or read
// from elsewhere): measured first, and expanded only when the list alone holds
// at most kMaxListElements elements and kMaxThemeCharacters characters once
// expanded; empty otherwise, as a theme past them is never played.
QString ExpandRangesWithinBounds(const QString& text);

} // namespace themes
