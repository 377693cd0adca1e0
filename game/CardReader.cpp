/*
 * Links the read-aloud switch to the speech service and decides what is spoken when a card turns
 * and when a game ends. The constructor builds the checkable action from the saved preference and
 * subscribes to the service's status, which keeps the action's enabled state and tooltip current;
 * the destructor drops that subscription. Each cell's language is stored when a card is dealt and
 * read back when the card turns. canSay gates every utterance on the switch being on, the service
 * being ready and a voice existing for that language.
 */
#include "game/CardReader.h"

#include "platform/ChoiceNotKept.h"
#include "platform/Dialogs.h"
#include "platform/Preferences.h"
#include "platform/Speech.h"
#include "themes/ThemeLanguages.h"

#include <QAction>
#include <QTimer>
#include <QWidget>

namespace game {

namespace {

const QString kNoService = QStringLiteral(
    "Aucun service de synthèse vocale ne répond : les cartes ne peuvent pas être lues.");
const QString kNoVoice =
    QStringLiteral("Aucune voix n'est installée : les cartes ne peuvent pas être lues.");
const QString kNoModule = QStringLiteral("Le module de son et de voix du jeu n'a pas pu être "
                                         "chargé (%1) : les cartes ne peuvent pas être lues.");

} // namespace

CardReader::CardReader(platform::ISpeech* speech, platform::IDialogs& dialogs, QWidget* window)
    : QObject(window), m_speech(speech), m_dialogs(dialogs), m_window(window) {
    m_action = new QAction(QStringLiteral("Lire les cartes à voix haute"), window);
    m_action->setCheckable(true);
    m_action->setChecked(platform::readAloudPreference());
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(m_action);
    connect(m_action, &QAction::toggled, this, &CardReader::setReadingAloud);
    // The listener captures this, which is why the destructor clears it before the reader is
    // destroyed.
    if (m_speech)
        m_speech->setStatusListener([this] {
            updateAction();
            emit speechAnswered();
        });
    // Run once now so that the action is correct even before the service ever answers.
    updateAction();
}

CardReader::~CardReader() {
    if (m_speech)
        m_speech->setStatusListener({});
}

void CardReader::updateAction() {
    const platform::SpeechStatus status =
        m_speech ? m_speech->status() : platform::SpeechStatus::NoService;
    // Only NoService and NoVoice disable the switch; any other status leaves it usable.
    const bool silent =
        status == platform::SpeechStatus::NoService || status == platform::SpeechStatus::NoVoice;
    m_action->setEnabled(!silent);
    const QString problem = m_speech ? m_speech->problem() : QString();
    // The tooltip names the cause: the module's problem text when the service reports one,
    // otherwise the general no-service line, or the no-voice line. It is empty when speech can
    // work.
    m_action->setToolTip(status == platform::SpeechStatus::NoService
                             ? (problem.isEmpty() ? kNoService : kNoModule.arg(problem))
                         : status == platform::SpeechStatus::NoVoice ? kNoVoice
                                                                     : QString());
}

void CardReader::setReadingAloud(bool on) {
    if (m_speech) {
        if (on)
            m_speech->start();
        else
            m_speech->stop();
    }
    // The switch keeps its new state even when saving fails; the player is only told that the
    // choice was not kept.
    if (!platform::rememberReadAloud(on))
        platform::TellPreferenceNotKept(m_dialogs, m_window, QStringLiteral("Lire à voix haute"));
}

void CardReader::windowShown() {
    // Only the first showing counts, so hiding and showing the window again does not restart the
    // service.
    if (m_shown)
        return;
    m_shown = true;
    // The zero-delay timer defers the start to the event loop, so showing the window is not held
    // up by the service.
    if (m_action->isChecked() && m_speech)
        QTimer::singleShot(0, this, [this] { m_speech->start(); });
}

void CardReader::menuOpening() {
    if (m_speech)
        m_speech->start();
    updateAction();
}

std::optional<QStringList> CardReader::voiceLanguages() {
    // Without a service the answer is an empty list, never "no answer yet".
    if (!m_speech)
        return QStringList();
    m_speech->start();
    // Ready gives the voices' languages, and NoVoice or NoService give an empty list. Any other
    // status means the service has not answered yet, so nullopt is returned.
    switch (m_speech->status()) {
    case platform::SpeechStatus::Ready:
        return m_speech->languages();
    case platform::SpeechStatus::NoVoice:
    case platform::SpeechStatus::NoService:
        return QStringList();
    default:
        return std::nullopt;
    }
}

void CardReader::setCardLanguage(int cell, const QString& language) {
    // Cells outside the twenty stored languages are ignored.
    if (cell >= 0 && cell < static_cast<int>(m_cardLanguages.size()))
        m_cardLanguages[cell] = language;
}

bool CardReader::canSay(const QString& language) const {
    // A word is never read with a voice of another language.
    return m_action->isChecked() && m_speech &&
           m_speech->status() == platform::SpeechStatus::Ready &&
           m_speech->languages().contains(language);
}

void CardReader::cardTurned(int cell, const QString& faceName, bool themeCard) {
    // Nothing is said for an out-of-range cell or a face with no name.
    if (cell < 0 || cell >= static_cast<int>(m_cardLanguages.size()) || faceName.isEmpty())
        return;
    // Pictures are named in French unless their deck's words are in another
    // language; a theme's card in its list's language.
    (void)themeCard;
    // A cell with no language set falls back to French.
    const QString& language =
        !m_cardLanguages[cell].isEmpty() ? m_cardLanguages[cell] : themes::kFrench;
    if (canSay(language))
        m_speech->say(faceName, language, platform::SpeechTurn::Interrupt);
}

void CardReader::gameEnded(const QString& message) {
    // After the last card's name, which it must not cut off.
    if (canSay(themes::kFrench))
        m_speech->say(message, themes::kFrench, platform::SpeechTurn::After);
}

} // namespace game
