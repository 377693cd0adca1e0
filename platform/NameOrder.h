#pragma once

#include <QString>

namespace platform {

// The order of the names in every sorted list: as a French dictionary orders
// them, whatever the user's own language, ignoring letter case. "É" stands
// with "E", "Œ" and "Æ" with "OE" and "AE"; digits are compared as text
// ("10" before "9"). A name that begins with neither a letter nor a digit
// comes before the names that do, in the order of that first character's code,
// so "(Au hasard)" keeps its place in front of the decks. Names the dictionary
// cannot tell apart ("ecole" and "Ecole") stand in the order of their
// characters' codes, case folded first, so that the order is always the same.
// Negative, zero or positive as a sorts before, with or after b; zero only for
// equal texts.
int CompareNames(const QString& a, const QString& b);

} // namespace platform
