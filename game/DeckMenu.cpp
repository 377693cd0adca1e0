// A picture deck's own settings: "Images et mots" and "Langue des mots" in
// the menu of its line in the game list, kept in a file inside its folder.
#include "game/frmMemory.h"

#include "about/ProgramInfo.h"
#include "decks/EntryKind.h"
#include "decks/Names.h"
#include "platform/Dialogs.h"
#include "themes/LanguageMenu.h"
#include "themes/ThemeLanguages.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>

namespace game {

std::optional<QStringList> frmMemory::voiceLanguages() {
    return m_reader->voiceLanguages();
}

decks::DeckSettings frmMemory::deckSettings(const QString& folderPath) const {
    const QString key = QDir(folderPath).absolutePath();
    const auto kept = m_deckSettingsForRun.constFind(key);
    return kept != m_deckSettingsForRun.constEnd() ? *kept : decks::ReadDeckSettings(key);
}

void frmMemory::setDeckSettings(const QString& folderPath, const decks::DeckSettings& settings) {
    const QString key = QDir(folderPath).absolutePath();
    if (decks::WriteDeckSettings(key, settings)) {
        m_deckSettingsForRun.remove(key);
        return;
    }
    // A shared folder the player cannot write to: the choice holds for this
    // run, and the player knows it will not travel with the folder.
    m_deckSettingsForRun.insert(key, settings);
    m_services.dialogs.messageBox(
        this,
        QStringLiteral("Ce choix vaut jusqu'à la fin du jeu, mais il n'a pas pu être enregistré "
                       "avec le jeu « %1 » : son dossier ne peut pas être modifié.")
            .arg(QDir(key).dirName()),
        platform::kOkOnly | platform::kExclamation, about::kProgramTitle);
}

bool frmMemory::showDeckMenu(int line, const QPoint& globalPos) {
    if (line < 0 || line >= lstDossiers->lineCount() || lstDossiers->lineData(line) != kFolderEntry)
        return false;
    const QString name = decks::NameFromGameListLine(lstDossiers->lineText(line));
    if (name.isEmpty())
        return false;
    const QString folder = Dir1.path + "/" + name;
    const decks::DeckSettings current = deckSettings(folder);

    if (m_deckMenu)
        m_deckMenu->deleteLater();
    m_deckMenu = new QMenu(this);
    m_deckMenu->setToolTipsVisible(true);
    QAction* words = m_deckMenu->addAction(QStringLiteral("Images et mots"));
    words->setCheckable(true);
    words->setChecked(current.picturesAndWords);
    words->setToolTip(
        QStringLiteral("Chaque paire : une image et une carte où son nom est écrit."));
    connect(words, &QAction::toggled, this, [this, folder](bool on) {
        decks::DeckSettings changed = deckSettings(folder);
        changed.picturesAndWords = on;
        setDeckSettings(folder, changed);
    });

    QMenu* languages = m_deckMenu->addMenu(QStringLiteral("Langue des mots"));
    languages->setToolTipsVisible(true);
    themes::FillLanguageMenu(*languages, voiceLanguages(), current.wordLanguage,
                             QStringLiteral("Aucune voix n'est installée pour cette langue : "
                                            "les mots de ce jeu restent muets."),
                             [this, folder](const QString& code) {
                                 decks::DeckSettings changed = deckSettings(folder);
                                 if (changed.wordLanguage == code)
                                     return;
                                 changed.wordLanguage = code;
                                 setDeckSettings(folder, changed);
                             });
    m_deckMenu->popup(globalPos);
    return true;
}

bool frmMemory::DeckMenu_ContextMenu(QContextMenuEvent* event) {
    if (!lstDossiers->isVisible() || m_dealing)
        return false;
    const int line = lstDossiers->lineNearest(event->pos());
    if (line < 0 || lstDossiers->lineData(line) != kFolderEntry)
        return false;
    lstDossiers->setCurrentRow(line);
    return showDeckMenu(line, event->globalPos());
}

bool frmMemory::DeckMenu_KeyDown(QWidget* focus, QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool menuKey = event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
    if ((!menuKey && !shiftF10) || focus != lstDossiers || !lstDossiers->isVisible() || m_dealing)
        return false;
    const int line = lstDossiers->currentRow();
    if (line < 0 || lstDossiers->lineData(line) != kFolderEntry)
        return false;
    const QRect place = lstDossiers->visualItemRect(lstDossiers->item(line));
    return showDeckMenu(line, lstDossiers->viewport()->mapToGlobal(place.center()));
}

} // namespace game
