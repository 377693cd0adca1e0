#pragma once

#include <QStringList>

namespace platform {

// Maps the Windows font names the program asks for to the free fonts Debian ships.
void installFontSubstitutions();

// The names of the installed screen fonts, in the system's order.
QStringList installedFontNames();

} // namespace platform
