#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The small text and number conversions the program shares: what counts as a
// number, rounding to the nearest whole number, and the display formats.
namespace conv {

// A decimal number: optional blanks, optional sign, digits with an optional
// decimal part written with ".", optional blanks.
bool isNumeric(const QString& text);
std::optional<double> toNumber(const QString& text);

// Nearest whole number, halves going to the even neighbour.
double roundHalfEven(double value);

// The text as a 32-bit integer (nearest, halves to even); nothing when it is no
// number or lies outside the 32-bit range.
std::optional<std::int32_t> toInt32(const QString& text);

// At least two digits: 1 gives "01", 100 gives "100".
QString format00(long long value);
// Right-aligned in two places: 3 gives " 3", 12 gives "12", 100 gives "100".
QString formatAt2(long long value);
// First letter of every word upper case, all others lower case; words are
// separated by white space.
QString properCase(const QString& text);

} // namespace conv
