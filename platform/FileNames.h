#pragma once

#include <QString>

namespace platform {

// A name the player gave (a deck's, a theme's) made into the name of one file
// or folder: blanks at its ends go, every path separator and control
// character becomes "-" (a line break in a file name shows as nothing in most
// windows, and a separator would name another folder), and leading dots go,
// since a hidden file is never listed. `fallback` when nothing is left.
// Only the file's name is made safe: the name itself stays as the player wrote it.
QString SafeFileName(const QString& wanted, const QString& fallback);

} // namespace platform
