#pragma once

#include "themes/ThemeImport.h"

#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;

namespace platform {
class IDialogs;
}

// The theme-file commands of the theme editor's list menu. Every one of them
// is added in BuildThemeListMenu; the editor adds its language sub-menus below.
namespace themes {

class frmEditeur;

struct ThemeListCommands {
    std::function<void()> exportTheme;  // "Exporter le thème..."
    std::function<void()> importThemes; // "Importer des thèmes..."
};

// Fills the menu with the list's commands, in the order they are shown.
void BuildThemeListMenu(QMenu& menu, const ThemeListCommands& commands);

// Puts the theme-file commands at the top of the editor's theme-list menu.
void OfferThemeFileCommands(frmEditeur& editor, ThemeListCommands commands);

// Writes the selected theme, with its unsaved edits, into a theme file the
// player chooses (in the documents folder at first). Tells why when it cannot.
void ExportSelectedTheme(frmEditeur& editor, platform::IDialogs& dialogs);

// The theme files the player picks in an open dialog; none on cancel.
QStringList AskThemeFiles(QWidget* parent, platform::IDialogs& dialogs);

// Puts themes just written into the settings file into the open editor: a
// theme replaced takes the new values, a new one joins the list. Edits of the
// other themes stay unsaved, as they were.
void MergeImportedThemes(frmEditeur& editor, const ThemeImportResult& imported,
                         const std::function<bool(const QString&)>& isInstalledFont);

} // namespace themes
