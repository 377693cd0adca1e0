// The window's side of playing by ear and of switch access: the cards as a
// player meets them without seeing the board, and the switch-access item of
// the window's context menu.
#include "game/frmMemory.h"

#include "decks/EntryKind.h"
#include "game/EarGuide.h"
#include "game/PairCount.h"
#include "game/SwitchAccess.h"
#include "game/SwitchSettings.h"
#include "platform/ChoiceNotKept.h"
#include "platform/ShortcutKeys.h"
#include "themes/ThemeLanguages.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace game {

EarPlay* frmMemory::earPlay() const {
    return m_earGuide->ear();
}

// Fills an EarTable of callbacks through which the EarGuide reads the window's widgets and cards.
// The guide itself holds no copy of the game state.
void frmMemory::setUpPlayByEar() {
    EarTable table;
    table.covered = {fraJeu, lblChrono, lblScore, lblMessage, fraJoueurs};
    table.gameList = lstDossiers;
    table.message = [this](EarStep step) {
        // The State step reads the state notice; every other step reads the message line.
        return step == EarStep::State ? m_stateNotice->text() : lblMessage->text();
    };
    table.notice = [this](const QString& text) { m_stateNotice->tell(text); };
    // Gathers, for one cell, its row and column within the current board size, what the player
    // would see, the face's name and the card's language.
    table.card = [this](int cell) {
        const CellPlace place = cellPlace(cell);
        return EarCard{place.row,       place.column,      place.columns,
                       cardSight(cell), m_faceNames[cell], m_reader->cardLanguage(cell)};
    };
    // False until the window menu has been built the first time.
    table.menuOpen = [this] { return m_windowMenu && m_windowMenu->isVisible(); };
    table.startButton = chkStart;
    table.cellOf = [this](const QWidget* widget) {
        const auto cell = std::find(imgCase.begin(), imgCase.end(), widget);
        // -1 for any widget that is not a card cell.
        return cell == imgCase.end() ? -1 : int(cell - imgCase.begin());
    };
    // False until switch access has been made; applySwitchChoice makes it only when it is turned
    // on.
    table.scanning = [this] { return m_switchAccess && m_switchAccess->isOn(); };
    m_earGuide = new EarGuide(std::move(table), m_services.speech, m_services.sound,
                              m_services.screenReader, m_services.dialogs, *m_reader, this);

    m_switchAction = new QAction(QStringLiteral("Accès par contacteur…"), this);
    // Ctrl+K works anywhere in the window, not only while the context menu is open.
    m_switchAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    m_switchAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_switchAction);
    connect(m_switchAction, &QAction::triggered, this, &frmMemory::showSwitchSettings);
    if (switchChoicePreference().on) {
        // Read again once the window is up: start-up builds no scan.
        QTimer::singleShot(0, this, [this] { applySwitchChoice(switchChoicePreference()); });
    }
}

frmMemory::CellPlace frmMemory::cellPlace(int index) const {
    // A smaller board has fewer rows and columns.
    return PlaceOfCard(index, m_pairCount->pairs());
}

// A revealed card counts as Found when another revealed card carries the same tag, and as Turned
// otherwise.
CardSight frmMemory::cardSight(int index) const {
    if (!cardRevealed(index))
        return CardSight::FaceDown;
    for (int i = 0; i < int(imgCase.size()); ++i) {
        if (i != index && imgCase[i]->tag == imgCase[index]->tag && cardRevealed(i))
            return CardSight::Found;
    }
    return CardSight::Turned;
}

void frmMemory::showSwitchSettings() {
    // The dialog is made on first use and then reused.
    if (!m_switchDialog)
        m_switchDialog = new frmContacteur(this);
    SwitchChoice current = switchChoicePreference();
    // A running scan overrides the stored preference, so the dialog opens on what is actually in
    // force.
    if (m_switchAccess) {
        current.on = m_switchAccess->isOn();
        current.settings = m_switchAccess->settings();
    }
    m_switchDialog->setChoice(current);
    // The result is reset first, so a dialog closed without acceptance is never read as accepted
    // from an earlier showing.
    m_switchDialog->setResult(QDialog::Rejected);
    // Nothing moves while the settings are up.
    const bool scanning = m_switchAccess && m_switchAccess->isOn();
    if (scanning)
        m_switchAccess->setOn(false);
    m_services.dialogs.showModal(*m_switchDialog);
    // On cancel, a scan that was paused for the dialog starts again and nothing else changes.
    if (m_switchDialog->result() != QDialog::Accepted) {
        if (scanning)
            m_switchAccess->setOn(true);
        return;
    }
    const SwitchChoice chosen = m_switchDialog->choice();
    applySwitchChoice(chosen);
    // The choice stays in force even when it could not be stored; the player is only told.
    if (!rememberSwitchChoice(chosen))
        platform::TellPreferenceNotKept(m_services.dialogs, this,
                                        QStringLiteral("Accès par contacteur"));
}

void frmMemory::applySwitchChoice(const SwitchChoice& choice) {
    // Turning switch access off never creates it.
    if (!choice.on && !m_switchAccess)
        return;
    if (!m_switchAccess)
        m_switchAccess = new SwitchAccess(*this, this);
    m_switchAccess->setSettings(choice.settings);
    m_switchAccess->setOn(choice.on);
}

bool frmMemory::SwitchAccess_KeyDown(QWidget* focus, QKeyEvent* event) {
    Q_UNUSED(focus);
    // Returning false leaves the key to the window's other handlers; true means the switch
    // consumed it.
    if (!m_switchAccess || !m_switchAccess->isOn())
        return false;
    // Only a plain key is a switch: the window's shortcuts keep working.
    if (platform::IsShortcutModified(event))
        return false;
    return m_switchAccess->keyPressed(event->key(), event->isAutoRepeat());
}

} // namespace game
