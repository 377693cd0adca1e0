#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The small text and number conversions the program shares: what counts as a
// number, rounding to the nearest whole number, and the display formats.
namespace conv {

// A decimal number: optional blanks (spaces, tabs), an optional "+" or "-" sign
// directly before the digits, digits with an optional decimal part written with
// ".", optional blanks. "1." and ".5" count, a lone "." does not. No exponents,
// no group separators, no other decimal separator: the lists and settings that
// hold these numbers must read the same on every machine.
bool isNumeric(QStringView text);
// The value of a numeric text; nothing when isNumeric is false. A text with too
// many digits for a double gives an infinite value.
std::optional<double> toNumber(const QString& text);
std::optional<double> toNumber(QStringView text);

// Nearest whole number, halves going to the even neighbour. Infinite and NaN
// values come back as they are.
double roundHalfEven(double value);

// The text as a 32-bit integer (nearest, halves to even); nothing when it is no
// number or its rounded value lies outside the 32-bit range.
std::optional<std::int32_t> toInt32(QStringView text);

// At least two digits: 1 gives "01", 100 gives "100"; a negative number keeps its
// sign in front of at least two digits: -1 gives "-01".
QString format00(long long value);
// Right-aligned in two places: 3 gives " 3", 12 gives "12", 100 gives "100";
// -1 gives "-1", -12 gives "-12".
QString formatAt2(long long value);
// First letter of every word upper case, all others lower case; words are
// separated by white space, which is kept exactly as it stands.
QString properCase(const QString& text);

} // namespace conv
