// A picture deck's own settings: "Images et mots" and "Langue des mots" in
// the menu of its line in the game list, kept in a file inside its folder.
#include "game/DeckMenu.h"

#include "about/ProgramInfo.h"
#include "decks/EntryKind.h"
#include "decks/Names.h"
#include "platform/ChoiceNotKept.h"
#include "platform/Dialogs.h"
#include "platform/SortedListBox.h"
#include "settings/WriteFailureText.h"
#include "themes/LanguageMenu.h"
#include "themes/ThemeLanguages.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>

namespace game {

DeckMenu::DeckMenu(DeckMenuHost host, platform::IDialogs& dialogs, QWidget* window)
    : QObject(window), m_host(std::move(host)), m_dialogs(dialogs), m_window(window) {}

decks::DeckSettings DeckMenu::settings(const QString& folderPath) const {
    const QString key = QDir(folderPath).absolutePath();
    const auto kept = m_settingsForRun.constFind(key);
    return kept != m_settingsForRun.constEnd() ? *kept : decks::ReadDeckSettings(key);
}

void DeckMenu::setSettings(const QString& folderPath, const decks::DeckSettings& settings) {
    const QString key = QDir(folderPath).absolutePath();
    settings::WriteFailure failure = settings::WriteFailure::None;
    if (decks::WriteDeckSettings(key, settings, &failure)) {
        m_settingsForRun.remove(key);
        return;
    }
    // A shared folder the player cannot write to, a file that is a link:
    // the choice holds for this run, and the player knows why it will not
    // travel with the folder.
    m_settingsForRun.insert(key, settings);
    platform::TellChoiceNotKept(
        m_dialogs, m_window, about::kProgramTitle,
        QStringLiteral("enregistré avec le jeu « %1 »").arg(QDir(key).dirName()),
        settings::WriteFailureSentence(
            failure, QStringLiteral("le fichier %1 de ce jeu").arg(decks::kDeckSettingsFile)));
}

bool DeckMenu::show(int line, const QPoint& globalPos) {
    platform::SortedListBox* list = m_host.list;
    if (line < 0 || line >= list->lineCount() || list->lineData(line) != kFolderEntry)
        return false;
    const QString name = decks::NameFromGameListLine(list->lineText(line));
    if (name.isEmpty())
        return false;
    const QString folder = m_host.decksFolder() + "/" + name;
    const decks::DeckSettings current = settings(folder);

    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(m_window);
    m_menu->setToolTipsVisible(true);
    QAction* words = m_menu->addAction(QStringLiteral("Images et mots"));
    words->setCheckable(true);
    words->setChecked(current.picturesAndWords);
    words->setToolTip(
        QStringLiteral("Chaque paire : une image et une carte où son nom est écrit."));
    connect(words, &QAction::toggled, this, [this, folder](bool on) {
        decks::DeckSettings changed = settings(folder);
        changed.picturesAndWords = on;
        setSettings(folder, changed);
    });

    QMenu* languages = m_menu->addMenu(QStringLiteral("Langue des mots"));
    languages->setToolTipsVisible(true);
    themes::FillLanguageMenu(*languages, m_host.voiceLanguages(), current.wordLanguage,
                             QStringLiteral("Aucune voix n'est installée pour cette langue : "
                                            "les mots de ce jeu restent muets."),
                             [this, folder](const QString& code) {
                                 decks::DeckSettings changed = settings(folder);
                                 if (changed.wordLanguage == code)
                                     return;
                                 changed.wordLanguage = code;
                                 setSettings(folder, changed);
                             });
    m_menu->popup(globalPos);
    return true;
}

bool DeckMenu::contextMenuAsked(QContextMenuEvent* event) {
    platform::SortedListBox* list = m_host.list;
    if (!list->isVisible() || m_host.dealing())
        return false;
    // The menu key under X11 comes as this event first, sent to whatever has
    // the focus: it asks for the current line's menu, as the key itself does.
    if (event->reason() == QContextMenuEvent::Keyboard)
        return showCurrentLine();
    const int line = list->lineNearest(event->pos());
    if (line < 0 || list->lineData(line) != kFolderEntry)
        return false;
    list->setCurrentRow(line);
    return show(line, event->globalPos());
}

bool DeckMenu::keyPressed(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool menuKey = event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
    // Whatever has the focus, the arrows move over the open list: its line
    // is what the keys act on.
    if ((!menuKey && !shiftF10) || !m_host.list->isVisible() || m_host.dealing())
        return false;
    return showCurrentLine();
}

bool DeckMenu::showCurrentLine() {
    platform::SortedListBox* list = m_host.list;
    const int line = list->currentRow();
    if (line < 0 || list->lineData(line) != kFolderEntry)
        return false;
    const QRect place = list->visualItemRect(list->item(line));
    return show(line, list->viewport()->mapToGlobal(place.center()));
}

} // namespace game
