#pragma once

#include "decks/FolderImport.h"
#include "platform/ProgressBox.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class QThread;
class QWidget;

namespace platform {
class IDialogs;
}
namespace themes {
struct ThemeImportResult;
}

namespace decks {

// What the importer needs of the program around it: each part is asked when
// an import runs, never kept.
struct ImportHost {
    std::function<QString()> decksFolder;
    std::function<QString()> iniPath;
    // Where the boxes go: the theme editor when it is shown, the window otherwise.
    std::function<QWidget*()> boxParent;
    // A game is being played or dealt: nothing is brought in meanwhile.
    std::function<bool()> gameRunning;
    // The folder the cards on the board come from while that game is not over
    // (their faces may still be read from it); empty otherwise.
    std::function<QString()> deckInPlay;
    std::function<bool()> editorOpen;
    // The open editor's theme names (its unsaved ones too); none when it is closed.
    std::function<QStringList()> editorThemeNames;
    // Themes written while the editor is open go into its list too; true when
    // it took them (the game list is then rebuilt when it closes).
    std::function<bool(const themes::ThemeImportResult&)> mergeIntoEditor;
    // Builds the game list again from the settings file and the decks folder.
    std::function<void()> rebuildGameList;
    // The 1-based line of an entry of the game list, 0 when it is not there.
    std::function<int(const QString& name, std::int32_t kind)> gameListLine;
    std::function<void(const QString& text)> showMessage;
};

// Files and folders brought in from outside: dropped on the window or the
// editor, given on the command line or handed over by a later start. Theme
// files are imported into the settings file, picture folders and pictures
// become decks. Each request runs whole, with its questions, before the next
// one starts; the copy of a deck runs on a thread of its own behind a
// progress box that can stop it.
class PathImporter : public QObject {
    Q_OBJECT
public:
    PathImporter(platform::IDialogs& dialogs, ImportHost host, QObject* parent = nullptr);
    // A copy still running is stopped, and waited for, so that nothing is left behind.
    ~PathImporter() override;

    // Queues the paths; they are taken at once when nothing else is being imported.
    void open(const QStringList& paths);
    // Queues theme files only, chosen in the editor's own box.
    void importThemes(const QStringList& paths);

    // Whether a request is running or waiting.
    bool busy() const { return m_running || !m_queue.empty(); }

    // Tests put a scripted box or file system in.
    void setProgressBox(std::unique_ptr<platform::IProgressBox> box);
    void setCopyHooks(FileCopier copier, Trasher trash);

signals:
    // Every request has been run: nothing is running or waiting.
    void idle();

private:
    struct Request {
        QStringList paths;
        bool themesOnly = false;
    };
    // One deck to bring in: a folder, or pictures given one by one.
    struct DeckSource {
        QString folder;       // empty for pictures
        QStringList pictures; // paths, for pictures
    };
    struct CopyOrder {
        QStringList files;
        QString name;
        bool replace = false;
    };

    void runNext();
    void runRequest(const Request& request);
    void nextDeck();
    void finishRequest();
    void importThemeFiles(const QStringList& paths, QWidget* parent);
    bool prepareDeck(const DeckSource& source, QWidget* parent, CopyOrder& order);
    bool refuseFewPictures(const QString& what, const QStringList& names, const QString& refused,
                           QWidget* parent);
    // Settles the deck's name with the player when it is taken; false when cancelled.
    bool askName(const QString& sourceFolder, QWidget* parent, CopyOrder& order);
    void startCopy(const CopyOrder& order);
    void copyFinished();

    platform::IDialogs& m_dialogs;
    ImportHost m_host;
    std::unique_ptr<platform::IProgressBox> m_box;
    FileCopier m_copier = CopyPictureFile;
    Trasher m_trash = MoveToTrash;

    std::deque<Request> m_queue;
    std::deque<DeckSource> m_decks; // of the running request
    bool m_running = false;

    QThread* m_worker = nullptr;
    std::atomic_bool m_cancel{false};
    CopyOrder m_copying;
    DeckCopy m_copied; // written by the worker, read once it has finished
};

} // namespace decks
