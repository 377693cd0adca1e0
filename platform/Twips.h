#pragma once

#include <QRect>

// Every place and size of the windows is written in twips, as read off the
// form tables; one conversion keeps them readable side by side with those tables.
namespace platform {

constexpr int kTwipsPerPixel = 15;

constexpr int twips(int value) {
    return value / kTwipsPerPixel;
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace platform
