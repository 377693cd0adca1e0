// Played by ear and the black curtain: their items in the window's context
// menu, and what the game says and plays at each step of play.
#include "game/frmMemory.h"

#include "decks/EntryKind.h"
#include "game/Curtain.h"
#include "game/EarPlay.h"
#include "game/SwitchAccess.h"
#include "game/SwitchSettings.h"
#include "platform/Preferences.h"
#include "platform/Tones.h"
#include "themes/ThemeLanguages.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <set>

namespace game {

namespace {

const QString kPlayByEar = QStringLiteral("Jouer à l'oreille");
const QString kCurtain = QStringLiteral("Rideau noir");
const QString kPlayByEarKey = QStringLiteral("JouerALOreille");

} // namespace

void frmMemory::setUpPlayByEar() {
    m_ear = new EarPlay(m_services.speech, m_services.sound, this);
    connect(m_reader, &CardReader::speechAnswered, this, &frmMemory::earSpeechAnswered);

    m_playByEarAction = new QAction(kPlayByEar, this);
    m_playByEarAction->setCheckable(true);
    m_playByEarAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_playByEarAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_playByEarAction);
    if (platform::preference(kPlayByEarKey, false).toBool()) {
        m_playByEarAction->setChecked(true);
        // Switched on once the window is up, so that start-up never waits
        // for the speech service.
        QTimer::singleShot(0, this, [this] {
            if (m_playByEarAction->isChecked())
                m_ear->setOn(true);
        });
    }
    connect(m_playByEarAction, &QAction::toggled, this, &frmMemory::setPlayingByEar);

    m_curtainAction = new QAction(kCurtain, this);
    m_curtainAction->setCheckable(true);
    m_curtainAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_curtainAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_curtainAction);
    connect(m_curtainAction, &QAction::toggled, this, &frmMemory::setCurtainDrawn);

    m_switchAction = new QAction(QStringLiteral("Accès par contacteur…"), this);
    m_switchAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    m_switchAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_switchAction);
    connect(m_switchAction, &QAction::triggered, this, &frmMemory::showSwitchSettings);
    if (switchChoicePreference().on) {
        // Read again once the window is up: start-up builds no scan.
        QTimer::singleShot(0, this, [this] { applySwitchChoice(switchChoicePreference()); });
    }

    connect(lstDossiers, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && lstDossiers->isVisible()) {
            EarFacts facts;
            facts.text = lstDossiers->lineText(row);
            m_ear->say(EarStep::ListLine, facts);
        }
    });
}

void frmMemory::addPlayByEarItems(QMenu* menu) {
    menu->addAction(m_playByEarAction);
    menu->addAction(m_curtainAction);
    menu->addAction(m_switchAction);
}

void frmMemory::updatePlayByEarAction() {
    // Only asked when the menu shows the item: the sound output and the
    // speech service are not woken at start-up.
    const QString missing = m_ear->missing();
    m_playByEarAction->setEnabled(missing.isEmpty() || m_playByEarAction->isChecked());
    m_playByEarAction->setToolTip(missing);
}

void frmMemory::setPlayingByEar(bool on) {
    m_ear->setOn(on);
    announceSwitch(kPlayByEar, on);
    if (!platform::rememberPreference(kPlayByEarKey, on))
        m_services.dialogs.messageBox(
            this,
            QStringLiteral("Ce choix vaut jusqu'à la fin du jeu, mais il n'a pas pu être retenu "
                           "pour la prochaine fois : le dossier des préférences (~/.config) ne "
                           "peut pas être modifié."),
            platform::kOkOnly | platform::kExclamation, kPlayByEar);
    // Turned off where nothing can be heard: the item goes grey again.
    if (!on && m_windowMenu && m_windowMenu->isVisible())
        updatePlayByEarAction();
}

void frmMemory::setCurtainDrawn(bool on) {
    if (!m_curtain)
        m_curtain =
            new Curtain({fraJeu, lblChrono, lblScore, lblMessage, fraJoueurs}, lstDossiers, this);
    m_curtain->setDrawn(on);
    announceSwitch(kCurtain, on);
}

void frmMemory::announceSwitch(const QString& name, bool on) {
    EarFacts facts;
    facts.text = name;
    facts.on = on;
    const EarSaying saying = EarSpeech(EarStep::Switch, facts);
    // A screen reader says it as a notice; otherwise the game's own voice.
    if (m_ear->screenReaderActive())
        m_stateNotice->tell(saying.text);
    else
        m_ear->announce(saying);
}

void frmMemory::earSpeechAnswered() {
    if (m_ear)
        m_ear->speechAnswered();
}

void frmMemory::earMessage(EarStep step) {
    EarFacts facts;
    facts.text = step == EarStep::State ? m_stateNotice->text() : lblMessage->text();
    m_ear->say(step, facts);
}

void frmMemory::earGameChosen() {
    EarFacts facts;
    facts.text = m_state.sChosenName;
    m_ear->say(EarStep::ListChosen, facts);
}

frmMemory::CellPlace frmMemory::cellPlace(int index) const {
    // Counted on the cells shown, so that a smaller board has fewer rows and columns.
    std::set<int> lefts, tops;
    for (const auto* cell : imgCase) {
        if (cell->isVisibleTo(fraJeu)) {
            lefts.insert(cell->x());
            tops.insert(cell->y());
        }
    }
    const QWidget* cell = imgCase[std::size_t(index)];
    CellPlace place;
    place.row = int(std::distance(tops.begin(), tops.lower_bound(cell->y())));
    place.column = int(std::distance(lefts.begin(), lefts.lower_bound(cell->x())));
    place.columns = std::max(int(lefts.size()), 1);
    return place;
}

CardSight frmMemory::cardSight(int index) const {
    if (!cardRevealed(index))
        return CardSight::FaceDown;
    for (int i = 0; i < int(imgCase.size()); ++i) {
        if (i != index && imgCase[i]->tag == imgCase[index]->tag && cardRevealed(i))
            return CardSight::Found;
    }
    return CardSight::Turned;
}

void frmMemory::earCardReached(int index) {
    if (!m_ear->isOn())
        return;
    const CellPlace place = cellPlace(index);
    m_ear->play(platform::cellTone(place.row, place.column, place.columns));
    EarFacts facts;
    facts.row = place.row;
    facts.column = place.column;
    facts.sight = cardSight(index);
    facts.text = m_faceNames[index];
    facts.language = m_reader->cardLanguage(index);
    m_ear->say(EarStep::CardReached, facts);
}

void frmMemory::earCardTurned(int index) {
    // Read aloud already says the face.
    if (!m_ear->isOn() || readAloudAction()->isChecked())
        return;
    EarFacts facts;
    facts.text = m_faceNames[index];
    facts.language = m_reader->cardLanguage(index);
    m_ear->say(EarStep::CardTurned, facts);
}

void frmMemory::earEdgeKnock() {
    m_ear->play(platform::edgeKnockTone());
}

void frmMemory::earPairFound() {
    m_ear->play(platform::pairFoundTone());
}

void frmMemory::earGameOver() {
    m_ear->play(platform::endTone());
    // Read aloud already says the final message.
    if (!readAloudAction()->isChecked())
        earMessage(EarStep::Final);
}

void frmMemory::showSwitchSettings() {
    if (!m_switchDialog)
        m_switchDialog = new frmContacteur(this);
    SwitchChoice current = switchChoicePreference();
    if (m_switchAccess) {
        current.on = m_switchAccess->isOn();
        current.settings = m_switchAccess->settings();
    }
    m_switchDialog->setChoice(current);
    m_switchDialog->setResult(QDialog::Rejected);
    // Nothing moves while the settings are up.
    const bool scanning = m_switchAccess && m_switchAccess->isOn();
    if (scanning)
        m_switchAccess->setOn(false);
    m_services.dialogs.showModal(*m_switchDialog);
    if (m_switchDialog->result() != QDialog::Accepted) {
        if (scanning)
            m_switchAccess->setOn(true);
        return;
    }
    const SwitchChoice chosen = m_switchDialog->choice();
    applySwitchChoice(chosen);
    if (!rememberSwitchChoice(chosen))
        m_services.dialogs.messageBox(
            this,
            QStringLiteral("Ce choix vaut jusqu'à la fin du jeu, mais il n'a pas pu être retenu "
                           "pour la prochaine fois : le dossier des préférences (~/.config) ne "
                           "peut pas être modifié."),
            platform::kOkOnly | platform::kExclamation, QStringLiteral("Accès par contacteur"));
}

void frmMemory::applySwitchChoice(const SwitchChoice& choice) {
    if (!choice.on && !m_switchAccess)
        return;
    if (!m_switchAccess)
        m_switchAccess = new SwitchAccess(*this, this);
    m_switchAccess->setSettings(choice.settings);
    m_switchAccess->setOn(choice.on);
}

bool frmMemory::SwitchAccess_KeyDown(QWidget* focus, QKeyEvent* event) {
    Q_UNUSED(focus);
    if (!m_switchAccess || !m_switchAccess->isOn())
        return false;
    // Only a plain key is a switch: the window's shortcuts keep working.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return m_switchAccess->keyPressed(event->key(), event->isAutoRepeat());
}

} // namespace game
