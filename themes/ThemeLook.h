#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// How a theme's style code and colour texts read, for the deal and the
// editor's previews alike.
namespace themes {

struct StyleFlags {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The seven codes "G", "I", "S", "GI", "GS", "IS", "GIS", compared exactly
// (case included) with the whole text; any other text means plain.
StyleFlags StyleFromCode(const QString& sStyle);

// Part 1 of a colours text: before its first "/", or the whole text without "/".
QString FirstColourPart(const QString& sColours);
// Part 2: after its first "/", or the whole text without "/".
QString SecondColourPart(const QString& sColours);

// A colour part "r,g,b" read as a colour number (red + 256 x green + 65536 x
// blue): its first three pieces split at ",", each a number rounded to the
// nearest whole (half to even), above 255 read as 255. Nothing when it has
// fewer than three pieces, or a piece is not a number, is negative or does
// not fit 16 bits.
std::optional<std::int32_t> ReadColourPart(const QString& part);

} // namespace themes
