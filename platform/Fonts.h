#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

// Maps the Windows font names the program asks for to the free fonts Debian ships.
void installFontSubstitutions();

// The names of the installed screen fonts, in the system's order.
QStringList installedFontNames();

// A font as the forms give it: a family, a size in points, bold or not.
QFont windowsFont(const QString& family, double points, bool bold = false);

} // namespace platform
