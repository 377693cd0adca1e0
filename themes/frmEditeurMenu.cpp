#include "themes/frmEditeurMenu.h"

#include "platform/Dialogs.h"
#include "platform/SortedListBox.h"
#include "themes/ThemeFile.h"
#include "themes/frmEditeur.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardPaths>

namespace themes {

namespace {

const QString kExportTitle = QStringLiteral("Exporter le thème");

QString fileFilter() {
    return QStringLiteral("Thèmes Cartapareil (*.%1);;Tous les fichiers (*)").arg(kThemeFileSuffix);
}

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Opens the menu of the list where the event says: under the pointer for a
// click, beside the selected line for a key.
class MenuOpener : public QObject {
public:
    MenuOpener(frmEditeur& editor, ThemeListCommands commands)
        : QObject(&editor), m_editor(editor), m_commands(std::move(commands)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ContextMenu) {
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            open(menuEvent->reason() == QContextMenuEvent::Mouse
                     ? std::optional<QPoint>(menuEvent->globalPos())
                     : std::nullopt);
            return true;
        }
        if (event->type() == QEvent::KeyPress && watched == m_editor.lstThemes) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
                open(std::nullopt);
                return true;
            }
        }
        return false;
    }

private:
    void open(std::optional<QPoint> at) {
        platform::SortedListBox* list = m_editor.lstThemes;
        if (!at) {
            const QListWidgetItem* item = list->currentItem();
            const QRect line = item ? list->visualItemRect(item) : QRect();
            at = list->viewport()->mapToGlobal(line.isValid() ? line.center()
                                                              : list->viewport()->rect().center());
        }
        QMenu menu(list);
        menu.setToolTipsVisible(true);
        BuildThemeListMenu(menu, m_commands);
        menu.addSeparator();
        m_editor.addLanguageMenus(menu);
        menu.exec(*at);
    }

    frmEditeur& m_editor;
    ThemeListCommands m_commands;
};

} // namespace

void BuildThemeListMenu(QMenu& menu, const ThemeListCommands& commands) {
    menu.setObjectName(QStringLiteral("menuThemes"));
    QAction* exportAction = menu.addAction(QStringLiteral("&Exporter le thème..."));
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

void InstallThemeListMenu(frmEditeur& editor, ThemeListCommands commands) {
    auto* opener = new MenuOpener(editor, std::move(commands));
    editor.lstThemes->installEventFilter(opener);
    editor.lstThemes->viewport()->installEventFilter(opener);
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
    const ThemeRecord theme = aThemes[static_cast<std::size_t>(index)];
    if (const QString problem = ThemeSaveProblem(theme); !problem.isEmpty()) {
        dialogs.messageBox(&editor, problem, platform::kOkOnly | platform::kExclamation,
                           kExportTitle);
        return;
    }
    QString path = dialogs.saveFileBox(
        &editor, kExportTitle, QDir(documentsFolder()).filePath(DefaultThemeFileName(theme.sName)),
        fileFilter());
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + kThemeFileSuffix;
    if (const QString why = WriteThemeFile(path, {theme}); !why.isEmpty())
        dialogs.messageBox(&editor,
                           QStringLiteral("Le thème « %1 » n'a pas pu être exporté dans le fichier "
                                          "« %2 » : %3.")
                               .arg(theme.sName, QDir::toNativeSeparators(path), why),
                           platform::kOkOnly | platform::kExclamation, kExportTitle);
}

QStringList AskThemeFiles(QWidget* parent, platform::IDialogs& dialogs) {
    return dialogs.openFilesBox(parent, kImportTitle, documentsFolder(), fileFilter());
}

void MergeImportedThemes(frmEditeur& editor, const ThemeImportResult& imported,
                         const std::function<bool(const QString&)>& isInstalledFont) {
    const int selected = editor.selectedThemeLine();
    const QString selectedName = selected < 0 ? QString() : editor.lstThemes->lineText(selected);
    bool selectedChanged = false;
    for (const auto& [name, value] : imported.entries) {
        ThemeRecord theme = ThemeFromValue(name, value, isInstalledFont);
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
        const int line = editor.lstThemes->findExact(selectedName);
        if (line != editor.selectedThemeLine())
            editor.selectThemeLine(line);
        else if (selectedChanged)
            editor.lstThemes_Click();
    }
}

} // namespace themes
