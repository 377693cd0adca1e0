/*
 * Adds export and import commands to the theme list's menu, exports the selected theme to a file,
 * and merges imported themes into aThemes and the list. OfferThemeFileCommands hands the editor a
 * callback, and BuildThemeListMenu runs it each time the menu is rebuilt. Each menu action calls
 * its ThemeListCommands function only if that function is set. An export copies the chosen theme,
 * checks it, asks for a path and writes one file. A merge replaces themes whose names match
 * regardless of case, appends the others, and then brings the controls back onto the selected
 * theme.
 */
#include "themes/frmEditeurMenu.h"

#include "platform/Dialogs.h"
#include "platform/ProgramPaths.h"
#include "platform/SortedListBox.h"
#include "themes/ThemeFile.h"
#include "themes/frmEditeur.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace themes {

namespace {

const QString kExportTitle = QStringLiteral("Exporter le thème");

// Qt filter text: the theme suffix first, then every file.
QString fileFilter() {
    return QStringLiteral("Thèmes Cartapareil (*.%1);;Tous les fichiers (*)").arg(kThemeFileSuffix);
}

// A documents location that is not an existing folder falls back to the home folder.
QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

void BuildThemeListMenu(QMenu& menu, const ThemeListCommands& commands) {
    QAction* exportAction = menu.addAction(QStringLiteral("&Exporter le thème..."));
    // The lambda captures the commands by copy, so the action does not depend on the caller's
    // object. The connection's context is the menu, so the connection ends when the menu is
    // deleted.
    QObject::connect(exportAction, &QAction::triggered, &menu, [commands] {
        if (commands.exportTheme)
            commands.exportTheme();
    });
    QAction* importAction = menu.addAction(QStringLiteral("&Importer des thèmes..."));
    QObject::connect(importAction, &QAction::triggered, &menu, [commands] {
        if (commands.importThemes)
            commands.importThemes();
    });
}

void OfferThemeFileCommands(frmEditeur& editor, ThemeListCommands commands) {
    editor.setThemeListCommands(
        [commands = std::move(commands)](QMenu& menu) { BuildThemeListMenu(menu, commands); });
}

void ExportSelectedTheme(frmEditeur& editor, platform::IDialogs& dialogs) {
    // The selected theme, or else the line the keyboard's frame is on.
    int line = editor.selectedThemeLine();
    if (line < 0)
        line = editor.lstThemes->currentRow();
    const std::int16_t index = line < 0 ? -1 : FindTheme(editor.lstThemes->lineText(line));
    if (index < 0 || static_cast<std::size_t>(index) >= aThemes.size()) {
        dialogs.messageBox(&editor,
                           QStringLiteral("Choisissez d'abord dans la liste le thème à exporter."),
                           platform::kOkOnly | platform::kInformation, kExportTitle);
        return;
    }
    // A copy taken before any dialog runs; the name, the check and the write all use this one
    // record.
    const ThemeRecord theme = aThemes[static_cast<std::size_t>(index)];
    if (const QString problem = ThemeSaveProblem(theme); !problem.isEmpty()) {
        dialogs.messageBox(&editor, problem, platform::kOkOnly | platform::kExclamation,
                           kExportTitle);
        return;
    }
    QString path = dialogs.saveFileBox(
        &editor, kExportTitle, QDir(documentsFolder()).filePath(DefaultThemeFileName(theme.sName)),
        fileFilter(), kThemeFileSuffix);
    if (path.isEmpty())
        return;
    // A box that did not add the suffix itself asked about another name.
    const bool confirmed = !QFileInfo(path).suffix().isEmpty();
    // For example, "deck" becomes "deck." plus kThemeFileSuffix. The box confirmed no overwrite of
    // that new name, so the check further down asks about it.
    if (!confirmed)
        path += u'.' + kThemeFileSuffix;
    const auto tell = [&](const QString& why) {
        dialogs.messageBox(&editor,
                           QStringLiteral("Le thème « %1 » n'a pas pu être exporté dans le fichier "
                                          "« %2 » : %3.")
                               .arg(theme.sName, QDir::toNativeSeparators(path), why),
                           platform::kOkOnly | platform::kExclamation, kExportTitle);
    };
    // This runs before any write: any reason KeptFileProblem gives against the path, checked
    // against the program and settings paths, stops the export.
    if (const QString why = KeptFileProblem(path, app::sAppPath, app::sIniPath); !why.isEmpty()) {
        tell(why);
        return;
    }
    const QFileInfo final(path);
    // A dangling link counts as an existing file. The answer defaults to No, and anything other
    // than Yes cancels.
    if (!confirmed && (final.exists() || final.isSymLink()) &&
        dialogs.messageBox(&editor,
                           QStringLiteral("Le fichier « %1 » existe déjà.\n\nLe remplacer ?")
                               .arg(QDir::toNativeSeparators(path)),
                           platform::kYesNo | platform::kExclamation | platform::kDefaultButton2,
                           kExportTitle) != platform::kAnswerYes)
        return;
    // An empty reason from WriteThemeFile means the file was written.
    if (const QString why = WriteThemeFile(path, {theme}); !why.isEmpty())
        tell(why);
}

QStringList AskThemeFiles(QWidget* parent, platform::IDialogs& dialogs) {
    return dialogs.openFilesBox(parent, kImportTitle, documentsFolder(), fileFilter());
}

// Languages are matched to entries by index, and a missing one is empty. Two imported themes whose
// names differ only in case end as one record: the second replaces the first once the first has
// been appended. A replaced theme keeps the existing record's spelling of its name.
void MergeImportedThemes(frmEditeur& editor, const ThemeImportResult& imported,
                         const std::function<bool(const QString&)>& isInstalledFont) {
    const int selected = editor.selectedThemeLine();
    const QString selectedName = selected < 0 ? QString() : editor.lstThemes->lineText(selected);
    bool selectedChanged = false;
    for (qsizetype i = 0; i < imported.entries.size(); ++i) {
        const auto& [name, value] = imported.entries[i];
        ThemeRecord theme = ThemeFromValue(name, value, isInstalledFont);
        theme.sLanguages = imported.languages.value(i);
        ThemeRecord* same = nullptr;
        for (ThemeRecord& record : aThemes) {
            if (!record.sName.isEmpty() && record.sName.compare(name, Qt::CaseInsensitive) == 0)
                same = &record;
        }
        if (same) {
            theme.sName = same->sName;
            *same = theme;
            selectedChanged = selectedChanged || theme.sName == selectedName;
        } else {
            aThemes.push_back(theme);
            editor.lstThemes->addLine(theme.sName);
        }
    }
    // The controls show the selected theme as it now is.
    if (!selectedName.isEmpty()) {
        // The lines just added can move the selected name's line. A moved line is selected again.
        // An unmoved line whose theme was replaced is reloaded into the controls.
        const int line = editor.lstThemes->findExact(selectedName);
        if (line != editor.selectedThemeLine())
            editor.selectThemeLine(line);
        else if (selectedChanged)
            editor.lstThemes_Click();
    }
}

} // namespace themes
