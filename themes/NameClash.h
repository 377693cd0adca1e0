#pragma once

#include "themes/ThemeFile.h"

#include <QString>

class QWidget;

namespace platform {
class IDialogs;
}

namespace themes {

// The question asked when a name brought in from outside (a theme, a deck) is
// already taken: "&Remplacer", "&Ajouter « NUMBERED »" or "Annuler". Without
// `canReplace`, only the last two are offered. Enter adds, which keeps the
// player's own; closing the box cancels.
ClashAnswer AskNameClash(platform::IDialogs& dialogs, QWidget* parent, const QString& text,
                         const QString& title, const QString& numbered, bool canReplace = true);

} // namespace themes
