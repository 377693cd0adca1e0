// Pictures and themes brought in from outside: files and folders dropped on
// the window, given on the command line or handed over by a later start.
#include "game/frmMemory.h"

#include "about/ProgramInfo.h"
#include "decks/EntryKind.h"
#include "decks/Names.h"
#include "decks/PathImporter.h"
#include "game/FaceDisplay.h"
#include "platform/ProgramPaths.h"
#include "themes/ThemeImport.h"
#include "themes/frmEditeur.h"
#include "themes/frmEditeurMenu.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace game {

namespace {

// Gives the cleaned local path of each URL dragged in; a single URL that is not a local file
// empties the whole list, so a mixed drag is refused as a whole rather than taken in part.
QStringList localPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths.append(QDir::cleanPath(url.toLocalFile()));
    }
    return paths;
}

// Files and folders dropped anywhere on the editor, text boxes included
// (which would otherwise take the files' addresses as text).
class EditorDrops : public QObject {
public:
    // Parented on the editor, so it goes when the editor does; it filters the editor and the
    // children that accept drops at this moment, since those would otherwise take the drop for
    // themselves.
    EditorDrops(QWidget& editor, std::function<void(const QStringList&)> open)
        : QObject(&editor), m_open(std::move(open)) {
        editor.setAcceptDrops(true);
        editor.installEventFilter(this);
        for (QWidget* child : editor.findChildren<QWidget*>()) {
            if (child->acceptDrops())
                child->installEventFilter(this);
        }
    }

    // Returning true keeps a text box from handling the drag itself; a drag with no local paths
    // returns false and goes on to the widget's own handling.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (localPaths(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = localPaths(drop->mimeData());
            if (paths.isEmpty())
                return false;
            drop->acceptProposedAction();
            // Queued, like the main window's drop, so that the drag ends before any question the
            // opening asks.
            QMetaObject::invokeMethod(
                this, [this, paths] { m_open(paths); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
        }
    }

private:
    std::function<void(const QStringList&)> m_open;
};

} // namespace

// A game counts as running from the start of a deal, before the chronometer starts, until the
// chronometer stops.
bool frmMemory::isGameRunning() const {
    return m_game.isChronometerRunning() || m_dealing;
}

// Only drags that localPaths turns into a list are accepted, so a web link or a mixed drag shows a
// refused drop.
void frmMemory::dragEnterEvent(QDragEnterEvent* event) {
    if (!localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMemory::dropEvent(QDropEvent* event) {
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // The source of the drag waits for the drop to end: the questions come after.
    QMetaObject::invokeMethod(
        this, [this, paths] { xOpenPaths(paths); }, Qt::QueuedConnection);
}

void frmMemory::xBringForward() {
    // The editor, when it is shown, is the window brought forward; the game window is restored
    // from minimised either way, since the editor's visibility does not depend on it.
    QWidget* front = (m_editor && m_editor->isVisible()) ? static_cast<QWidget*>(m_editor)
                                                         : static_cast<QWidget*>(this);
    if (isMinimized())
        showNormal();
    front->raise();
    front->activateWindow();
}

void frmMemory::xOpenPaths(const QStringList& paths) {
    m_importer->open(paths);
}

// The importer asks the window about everything through these callbacks and holds no reference to
// it, so every answer reflects the window's state at the time of the call.
void frmMemory::setUpImporter() {
    decks::ImportHost host;
    host.decksFolder = [] { return app::sAppPath; };
    host.iniPath = [] { return app::sIniPath; };
    // Questions open over the editor while it is shown, matching the window that xBringForward
    // raises.
    host.boxParent = [this]() -> QWidget* {
        return (m_editor && m_editor->isVisible()) ? static_cast<QWidget*>(m_editor)
                                                   : static_cast<QWidget*>(this);
    };
    host.gameRunning = [this] { return isGameRunning(); };
    host.deckInPlay = [this] {
        // The && is evaluated before the ?:, so the folder is given only for a folder deal whose
        // board is in play; any other case gives an empty string.
        return m_game.isBoardInPlay() && m_state.lDeckKind == kFolderEntry ? m_faces->dealtFolder()
                                                                           : QString();
    };
    host.editorOpen = [this] { return m_editor && m_editor->isVisible(); };
    host.editorThemeNames = [this] {
        QStringList listed;
        for (int i = 0; i < m_editor->lstThemes->lineCount(); ++i)
            listed << m_editor->lstThemes->lineText(i);
        return listed;
    };
    host.mergeIntoEditor = [this](const themes::ThemeImportResult& imported) {
        // The game list is rebuilt when the editor closes.
        themes::MergeImportedThemes(*m_editor, imported, [this](const QString& fontName) {
            return lstFonts->findExact(fontName) >= 0;
        });
        return true;
    };
    host.rebuildGameList = [this] {
        LoadThemes();
        xUpdateDossiers();
    };
    // Lines are matched on both their kind and their name, and counted from 1 so that 0 can mean
    // none: a match on the third line, index 2, returns 3.
    host.gameListLine = [this](const QString& name, std::int32_t kind) {
        for (int i = 0; i < lstDossiers->lineCount(); ++i) {
            if (lstDossiers->lineData(i) == kind &&
                decks::NameFromGameListLine(lstDossiers->lineText(i)) == name)
                return i + 1;
        }
        return 0;
    };
    host.showMessage = [this](const QString& text) { lblMessage->setText(text); };
    // Created with the window as its parent, and set before setUpThemeFileCommands, whose commands
    // call it.
    m_importer = new decks::PathImporter(m_services.dialogs, std::move(host), this);
    // What a copy cut short by the end of the program left in the decks
    // folder, put right before anything lists that folder.
    decks::TidyDecksFolder(app::sAppPath);
}

void frmMemory::setUpThemeFileCommands(themes::frmEditeur& editor) {
    themes::ThemeListCommands commands;
    // The editor is captured by reference, so these commands must not outlive it;
    // OfferThemeFileCommands attaches them to that same editor.
    commands.exportTheme = [this, &editor] {
        themes::ExportSelectedTheme(editor, m_services.dialogs);
    };
    commands.importThemes = [this, &editor] {
        m_importer->importThemes(themes::AskThemeFiles(&editor, m_services.dialogs));
    };
    themes::OfferThemeFileCommands(editor, commands);
    // Theme files dropped on the editor are imported into it.
    new EditorDrops(editor, [this](const QStringList& paths) { xOpenPaths(paths); });
}

} // namespace game
