// Cards read aloud: the window's context menu with its switch, and what a
// turned card and the end of a game say, through the desktop's speech service.
#include "game/frmMemory.h"

#include "decks/EntryKind.h"
#include "platform/Preferences.h"
#include "themes/ThemeLanguages.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace game {

namespace {

const QString kNoService = QStringLiteral(
    "Aucun service de synthèse vocale ne répond : les cartes ne peuvent pas être lues.");
const QString kNoVoice =
    QStringLiteral("Aucune voix n'est installée : les cartes ne peuvent pas être lues.");

} // namespace

void frmMemory::setUpReadAloud() {
    m_readAloud = new QAction(QStringLiteral("Lire les cartes à voix haute"), this);
    m_readAloud->setCheckable(true);
    m_readAloud->setChecked(platform::readAloudPreference());
    m_readAloud->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_readAloud->setShortcutContext(Qt::WindowShortcut);
    addAction(m_readAloud);
    connect(m_readAloud, &QAction::toggled, this, &frmMemory::setReadingAloud);
    if (m_services.speech)
        m_services.speech->setStatusListener([this] {
            updateReadAloudAction();
            earSpeechAnswered();
        });
    updateReadAloudAction();
}

void frmMemory::updateReadAloudAction() {
    const platform::SpeechStatus status =
        m_services.speech ? m_services.speech->status() : platform::SpeechStatus::NoService;
    const bool silent =
        status == platform::SpeechStatus::NoService || status == platform::SpeechStatus::NoVoice;
    m_readAloud->setEnabled(!silent);
    m_readAloud->setToolTip(status == platform::SpeechStatus::NoService ? kNoService
                            : status == platform::SpeechStatus::NoVoice ? kNoVoice
                                                                        : QString());
}

void frmMemory::setReadingAloud(bool on) {
    if (m_services.speech) {
        if (on)
            m_services.speech->start();
        else
            m_services.speech->stop();
    }
    if (!platform::rememberReadAloud(on))
        m_services.dialogs.messageBox(
            this,
            QStringLiteral("Ce choix vaut jusqu'à la fin du jeu, mais il n'a pas pu être retenu "
                           "pour la prochaine fois : le dossier des préférences (~/.config) ne "
                           "peut pas être modifié."),
            platform::kOkOnly | platform::kExclamation, QStringLiteral("Lire à voix haute"));
}

void frmMemory::noticePaint() {
    if (m_painted)
        return;
    m_painted = true;
    // Made once the window is on screen, so that start-up never waits for it.
    if (m_readAloud->isChecked() && m_services.speech)
        QTimer::singleShot(0, this, [this] { m_services.speech->start(); });
}

void frmMemory::showWindowMenu(const QPoint& globalPos) {
    if (!m_windowMenu) {
        m_windowMenu = new QMenu(this);
        m_windowMenu->setToolTipsVisible(true);
        m_windowMenu->addAction(m_readAloud);
        addPlayByEarItems(m_windowMenu);
    }
    // The menu says whether there is anything to read with: the service is
    // asked now, and the item follows its answer while the menu is open.
    if (m_services.speech)
        m_services.speech->start();
    updateReadAloudAction();
    updatePlayByEarAction();
    m_windowMenu->popup(globalPos);
}

void frmMemory::contextMenuEvent(QContextMenuEvent* event) {
    showWindowMenu(event->globalPos());
    event->accept();
}

bool frmMemory::WindowMenu_KeyDown(QWidget* focus, QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool menuKey = event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
    if (!menuKey && !shiftF10)
        return false;
    // Beside whatever has the keyboard, as a right click there would open it.
    QWidget* at = focus && focus->isVisible() && focus != pctDummy ? focus : this;
    showWindowMenu(at->mapToGlobal(at->rect().center()));
    return true;
}

void frmMemory::setCardLanguage(int cell, const QString& language) {
    if (cell >= 0 && cell < static_cast<int>(m_cardLanguages.size()))
        m_cardLanguages[cell] = language;
}

void frmMemory::speakTurnedCard(int index) {
    platform::ISpeech* speech = m_services.speech;
    if (!m_readAloud->isChecked() || !speech || speech->status() != platform::SpeechStatus::Ready)
        return;
    // Pictures are named in French; a theme's card in its list's language.
    const QString language = m_state.lDeckKind == kThemeEntry && !m_cardLanguages[index].isEmpty()
                                 ? m_cardLanguages[index]
                                 : themes::kFrench;
    // A word is never read with a voice of another language.
    if (m_faceNames[index].isEmpty() || !speech->languages().contains(language))
        return;
    speech->say(m_faceNames[index], language, platform::SpeechTurn::Interrupt);
}

void frmMemory::speakFinalMessage() {
    platform::ISpeech* speech = m_services.speech;
    if (!m_readAloud->isChecked() || !speech || speech->status() != platform::SpeechStatus::Ready ||
        !speech->languages().contains(themes::kFrench))
        return;
    // After the last card's name, which it must not cut off.
    speech->say(lblMessage->text(), themes::kFrench, platform::SpeechTurn::After);
}

} // namespace game
