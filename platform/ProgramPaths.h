#pragma once

#include <QString>

// The program directory and the settings file in it, set once at start-up.
namespace app {
extern QString sAppPath;
extern QString sIniPath;
} // namespace app
