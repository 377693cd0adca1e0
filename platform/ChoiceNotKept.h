#pragma once

#include <QString>

class QWidget;

namespace platform {

class IDialogs;

// A choice the player made holds for this run, but could not be written
// down: "Ce choix vaut jusqu'à la fin du jeu, mais il n'a pas pu être
// <notKept>", then, as a paragraph of its own, why.
QString ChoiceNotKeptText(const QString& notKept, const QString& why);
void TellChoiceNotKept(IDialogs& dialogs, QWidget* parent, const QString& title,
                       const QString& notKept, const QString& why);

// The same for a preference of the player's (reading aloud, the number of
// pairs, play by ear, switches), which the desktop keeps in ~/.config.
void TellPreferenceNotKept(IDialogs& dialogs, QWidget* parent, const QString& title);

} // namespace platform
