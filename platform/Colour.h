#pragma once

#include <QColor>
#include <cstdint>

// Colours travel as 32-bit numbers with red in the low byte, then green, then blue.
namespace platform {

constexpr std::int32_t rgb(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

inline QColor toQColor(std::int32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

inline std::int32_t fromQColor(const QColor& colour) {
    return rgb(colour.red(), colour.green(), colour.blue());
}

} // namespace platform
