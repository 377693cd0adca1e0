#pragma once

// The player's own preferences, kept per user where the desktop keeps them
// (QSettings: ~/.config/Cartapareil/Cartapareil.conf), never in the game's
// settings file, which holds the themes and may be shared.
namespace platform {

// Whether cards are read aloud; off when never chosen.
bool readAloudPreference();
// False when the choice could not be written down.
bool rememberReadAloud(bool on);

// How many pairs a game deals; fallback when never chosen or when what is
// kept is not a number.
int pairCountPreference(int fallback);
// False when the choice could not be written down.
bool rememberPairCount(int pairs);

} // namespace platform

#include <QVariant>

namespace platform {

// Any other preference of the player, by its key; the fallback when never chosen.
QVariant preference(const QString& key, const QVariant& fallback);
// False when the choice could not be written down.
bool rememberPreference(const QString& key, const QVariant& value);

} // namespace platform
