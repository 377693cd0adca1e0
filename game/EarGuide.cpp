// Played by ear and the black curtain: their switches, and what the game says
// and plays at each step of play.
#include "game/EarGuide.h"

#include "game/BoardLayout.h"
#include "game/CardReader.h"
#include "game/Curtain.h"
#include "game/EarFocus.h"
#include "game/EarPlay.h"
#include "platform/ChoiceNotKept.h"
#include "platform/Dialogs.h"
#include "platform/Preferences.h"
#include "platform/SortedListBox.h"
#include "platform/Tones.h"
#include "themes/ThemeLanguages.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <utility>

namespace game {

namespace {

// One text names the switch in the menu, is said when it is switched, and names it when the choice
// cannot be remembered.
const QString kPlayByEar = QStringLiteral("Jouer à l'oreille");
const QString kCurtain = QStringLiteral("Rideau noir");
// Only play by ear has a preference key; the curtain is never stored, so it starts undrawn at each
// run.
const QString kPlayByEarKey = QStringLiteral("JouerALOreille");

} // namespace

EarGuide::EarGuide(EarTable table, platform::ISpeech* speech, platform::ISound* sound,
                   platform::IScreenReader* screenReader, platform::IDialogs& dialogs,
                   CardReader& reader, QWidget* window)
    : QObject(window), m_table(std::move(table)), m_dialogs(dialogs), m_reader(reader),
      m_window(window), m_ear(new EarPlay(speech, sound, screenReader, window)),
      m_action(new QAction(kPlayByEar, window)), m_curtainAction(new QAction(kCurtain, window)) {
    connect(&reader, &CardReader::speechAnswered, m_ear, &EarPlay::speechAnswered);
    // Cards the focus reaches by Tab or a closing box come back through cardEntered, so they are
    // said with their whole place, like the first card after a deal.
    m_focus = new EarFocus({window, m_table.gameList, m_table.startButton, m_table.cellOf,
                            [this](int cell) { cardEntered(cell); }, m_table.scanning},
                           *m_ear, this);

    m_action->setCheckable(true);
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(m_action);
    // The saved choice checks the action before the toggled connection below exists, so restoring
    // it neither announces the switch nor saves it again.
    if (platform::preference(kPlayByEarKey, false).toBool()) {
        m_action->setChecked(true);
        // Switched on once the window is up, so that start-up never waits
        // for the speech service.
        QTimer::singleShot(0, this, [this] {
            // Checked again because the player may switch it off with Ctrl+O before this runs, and
            // setPlayingByEar has then already turned everything off.
            if (m_action->isChecked())
                setEarOn(true);
        });
    }
    connect(m_action, &QAction::toggled, this, &EarGuide::setPlayingByEar);

    m_curtainAction->setCheckable(true);
    m_curtainAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_curtainAction->setShortcutContext(Qt::WindowShortcut);
    window->addAction(m_curtainAction);
    connect(m_curtainAction, &QAction::toggled, this, &EarGuide::setCurtainDrawn);

    platform::SortedListBox* list = m_table.gameList;
    connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
        // Nothing is said for row -1, which means no current line, or while the list is hidden.
        if (row >= 0 && list->isVisible()) {
            EarFacts facts;
            facts.text = list->lineText(row);
            m_ear->say(EarStep::ListLine, facts);
        }
    });
}

void EarGuide::menuOpening() {
    // Only asked when the menu shows the item: the sound output and the
    // speech service are not woken at start-up.
    const QString missing = m_ear->missing();
    // The item stays enabled while checked even when something is missing, so the player can
    // always switch it off; the tooltip is empty when nothing is missing.
    m_action->setEnabled(missing.isEmpty() || m_action->isChecked());
    m_action->setToolTip(missing);
}

void EarGuide::setEarOn(bool on) {
    m_ear->setOn(on);
    m_focus->setOn(on);
}

void EarGuide::setPlayingByEar(bool on) {
    // Turned on before being announced, so EarPlay has already asked the speech service to start;
    // a failed save only warns, and the switch stays as chosen.
    setEarOn(on);
    announceSwitch(kPlayByEar, on);
    if (!platform::rememberPreference(kPlayByEarKey, on))
        platform::TellPreferenceNotKept(m_dialogs, m_window, kPlayByEar);
    // Turned off where nothing can be heard: the item goes grey again.
    if (!on && m_table.menuOpen())
        menuOpening();
}

void EarGuide::setCurtainDrawn(bool on) {
    // Built on first use only, which is why curtain() is null until then.
    if (!m_curtain)
        m_curtain = new Curtain(m_table.covered, m_table.gameList, m_window);
    m_curtain->setDrawn(on);
    announceSwitch(kCurtain, on);
}

void EarGuide::announceSwitch(const QString& name, bool on) {
    EarFacts facts;
    facts.text = name;
    facts.on = on;
    const EarSaying saying = EarSpeech(EarStep::Switch, facts);
    // A screen reader says it as a notice; otherwise the game's own voice.
    if (m_ear->screenReaderActive())
        m_table.notice(saying.text);
    else
        m_ear->announce(saying);
}

void EarGuide::message(EarStep step) {
    EarFacts facts;
    facts.text = m_table.message(step);
    // The state key on a card says where it is first.
    if (step == EarStep::State && m_ear->isOn()) {
        // The place is only added while playing by ear and when the focused control is a card;
        // cellOf gives -1 for any other control.
        if (const int cell = m_table.cellOf(QApplication::focusWidget()); cell >= 0) {
            const EarFacts card = cardFacts(cell);
            // The face name goes with the place only for a French or unnamed language, since the
            // place is said by the French voice; a turned card of another language is then said as
            // "retournée".
            const bool french = card.language.isEmpty() || card.language == themes::kFrench;
            facts.place =
                CardPlaceText(card.row, card.column, card.sight, french ? card.text : QString());
        }
    }
    m_ear->say(step, facts);
}

void EarGuide::gameChosen(const QString& name) {
    EarFacts facts;
    facts.text = name;
    m_ear->say(EarStep::ListChosen, facts);
}

void EarGuide::boardDealt(int pairs) {
    if (!m_ear->isOn())
        return;
    const BoardShape shape = BoardShapeFor(pairs);
    EarFacts facts;
    facts.text = BoardSizeText(2 * pairs, shape.rows, shape.columns);
    m_ear->say(EarStep::BoardDealt, facts);
    // With two players, who starts.
    message(EarStep::Turn);
    // Set after the Turn message, so the next card reached, by arrows or by Tab, says its whole
    // place instead of only its sight.
    m_placeNext = true;
}

EarFacts EarGuide::cardFacts(int cell) const {
    const EarCard card = m_table.card(cell);
    EarFacts facts;
    facts.row = card.row;
    facts.column = card.column;
    facts.sight = card.sight;
    facts.text = card.name;
    facts.language = card.language;
    return facts;
}

void EarGuide::cardReached(int cell) {
    if (!m_ear->isOn())
        return;
    // The flag is cleared as it is read, so only one card after each deal takes the long form.
    if (std::exchange(m_placeNext, false)) {
        cardEntered(cell);
        return;
    }
    const EarCard card = m_table.card(cell);
    // A tone made from the card's row, column and column count plays before the words.
    m_ear->play(platform::cellTone(card.row, card.column, card.columns));
    m_ear->say(EarStep::CardReached, cardFacts(cell));
}

void EarGuide::cardEntered(int cell) {
    if (!m_ear->isOn())
        return;
    // Cleared here too, so a card entered by Tab just after the deal uses up the long form and the
    // next arrow gives the short one.
    m_placeNext = false;
    const EarCard card = m_table.card(cell);
    m_ear->play(platform::cellTone(card.row, card.column, card.columns));
    m_ear->say(EarStep::CardPlace, cardFacts(cell));
}

void EarGuide::cardTurned(int cell) {
    // Read aloud already says the face.
    if (!m_ear->isOn() || m_reader.action()->isChecked())
        return;
    const EarCard card = m_table.card(cell);
    EarFacts facts;
    facts.text = card.name;
    facts.language = card.language;
    m_ear->say(EarStep::CardTurned, facts);
}

void EarGuide::edgeKnocked() {
    m_ear->play(platform::edgeKnockTone());
}

void EarGuide::pairFound() {
    m_ear->play(platform::pairFoundTone());
}

void EarGuide::gameOver() {
    m_ear->play(platform::endTone());
    // Read aloud already says the final message.
    if (!m_reader.action()->isChecked())
        message(EarStep::Final);
    // The end sound and final message come first; the replay hint and the focus move are left out
    // while a screen reader runs or while not playing by ear.
    if (!m_ear->isOn() || m_ear->screenReaderActive())
        return;
    EarFacts facts;
    facts.text = ReplayText();
    m_ear->say(EarStep::Replay, facts);
    // Where Enter plays again, once the game has ended; said just before.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Queued, this runs after the current event is handled; the button is checked again
            // then, and moveQuietly keeps EarFocus from saying the button over the replay text
            // just said.
            QWidget* start = m_table.startButton;
            if (m_ear->isOn() && start && start->isEnabled() && start->isVisible())
                m_focus->moveQuietly(start);
        },
        Qt::QueuedConnection);
}

} // namespace game
