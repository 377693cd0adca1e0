#pragma once

#include "decks/DeckSettings.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QContextMenuEvent;
class QKeyEvent;
class QMenu;
class QPoint;
class QWidget;

namespace platform {
class IDialogs;
class SortedListBox;
} // namespace platform

namespace game {

// What a deck's menu needs of the window it opens in.
struct DeckMenuHost {
    // The game list, whose picture decks' lines have the menu.
    platform::SortedListBox* list = nullptr;
    // The folder holding the decks the list names.
    std::function<QString()> decksFolder;
    // A deal is running: no menu opens.
    std::function<bool()> dealing;
    // The languages the speech service has voices for; nothing while it is
    // still being asked.
    std::function<std::optional<QStringList>()> voiceLanguages;
};

// A picture deck's own settings, kept in a file inside its folder, and their
// menu on the deck's line of the game list: "Images et mots" and "Langue des
// mots".
class DeckMenu : public QObject {
    Q_OBJECT
public:
    // The menu and the boxes are the window's.
    DeckMenu(DeckMenuHost host, platform::IDialogs& dialogs, QWidget* window);

    // The settings of the picture deck in a folder: its file's, or what was
    // chosen during this run when its file could not be written.
    decks::DeckSettings settings(const QString& folderPath) const;
    // Changes a deck's settings, as its menu does: written in its folder, or,
    // when the folder cannot be written, told and kept for the run.
    void setSettings(const QString& folderPath, const decks::DeckSettings& settings);
    // Opens the menu of the picture deck on a line of the open game list,
    // without waiting; false (no menu) for any other line.
    bool show(int line, const QPoint& globalPos);
    // The last menu opened; none before.
    QMenu* menu() const { return m_menu; }

    // The menu key or Shift+F10 while the list is open on a deck's line, and
    // a right click on one; true when they opened its menu.
    bool keyPressed(QKeyEvent* event);
    bool contextMenuAsked(QContextMenuEvent* event);

private:
    // The menu of the open list's current line, beside it.
    bool showCurrentLine();

    DeckMenuHost m_host;
    platform::IDialogs& m_dialogs;
    QWidget* m_window;
    QMenu* m_menu = nullptr;
    QHash<QString, decks::DeckSettings> m_settingsForRun;
};

} // namespace game
