#include "game/EarPlay.h"

#include <QElapsedTimer>
#include <memory>

namespace game {

namespace {

const QString kNoOutput =
    QStringLiteral("Aucune sortie son : le jeu ne peut pas être joué à l'oreille.");
const QString kNoService = QStringLiteral(
    "Aucun service de synthèse vocale ne répond : le jeu ne peut pas être joué à l'oreille.");
const QString kNoVoice =
    QStringLiteral("Aucune voix n'est installée : le jeu ne peut pas être joué à l'oreille.");
const QString kNoModule =
    QStringLiteral("Le module de son et de voix du jeu n'a pas pu être chargé (%1) : le jeu ne "
                   "peut pas être joué à l'oreille.");

} // namespace

EarPlay::EarPlay(platform::ISpeech* speech, platform::ISound* sound,
                 platform::IScreenReader* screenReader, QObject* parent, Clock clock)
    : QObject(parent), m_speech(speech), m_sound(sound), m_clock(std::move(clock)),
      m_screenReader(screenReader) {
    if (m_screenReader)
        m_screenReader->setListener([this] { screenReaderChanged(); });
    if (!m_clock) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        m_clock = [steady] { return steady->elapsed(); };
    }
}

EarPlay::~EarPlay() {
    if (m_screenReader)
        m_screenReader->setListener({});
}

void EarPlay::setOn(bool on) {
    m_on = on;
    if (on && m_speech && !screenReaderActive())
        m_speech->start();
    if (!on && m_sound)
        m_sound->stop();
}

bool EarPlay::screenReaderActive() const {
    // Qt's accessibility being active is no sign of a screen reader: other
    // assistive tools switch it on too, and a child using one still needs
    // the game's voice.
    return m_screenReader && m_screenReader->isRunning();
}

void EarPlay::screenReaderChanged() {
    if (!m_on || !m_speech)
        return;
    // The reader takes over the words; without it the game's voice comes
    // back, and the service is woken if it was never asked.
    if (screenReaderActive())
        m_speech->stop();
    else
        m_speech->start();
}

qint64 EarPlay::verdictMs(const QString& text) {
    // A French voice says about fourteen characters a second; the card
    // named before it comes first.
    return 1000 + 70 * qint64(text.size());
}

void EarPlay::say(EarStep step, const EarFacts& facts) {
    if (!m_on || screenReaderActive())
        return;
    const EarSaying saying = EarSpeech(step, facts);
    if (saying.isEmpty() || !m_speech)
        return;
    // Before the service answers, only the newest thing waits to be said.
    if (m_speech->status() == platform::SpeechStatus::NotStarted ||
        m_speech->status() == platform::SpeechStatus::Starting) {
        m_waiting = saying;
        m_speech->start();
        return;
    }
    speak(saying);
}

void EarPlay::announce(const EarSaying& saying) {
    if (saying.isEmpty() || screenReaderActive() || !m_speech)
        return;
    if (m_speech->status() != platform::SpeechStatus::Ready) {
        m_waiting = saying;
        m_speech->start();
        return;
    }
    speak(saying);
}

void EarPlay::speechAnswered() {
    if (m_waiting.isEmpty() || !m_speech)
        return;
    if (m_speech->status() == platform::SpeechStatus::Starting ||
        m_speech->status() == platform::SpeechStatus::NotStarted)
        return;
    const EarSaying waiting = m_waiting;
    m_waiting = {};
    if (m_speech->status() == platform::SpeechStatus::Ready)
        speak(waiting);
}

void EarPlay::speak(const EarSaying& saying) {
    if (!m_speech || m_speech->status() != platform::SpeechStatus::Ready)
        return;
    const QStringList languages = m_speech->languages();
    const qint64 now = m_clock();
    // While a verdict is being said, what comes next waits for its end; a
    // verdict itself waits for the card just turned to be named.
    const platform::SpeechTurn turn = saying.verdict         ? platform::SpeechTurn::Kept
                                      : now < m_verdictUntil ? platform::SpeechTurn::After
                                                             : platform::SpeechTurn::Interrupt;
    if (languages.contains(saying.language)) {
        m_speech->say(saying.text, saying.language, turn);
        if (saying.verdict)
            m_verdictUntil = now + verdictMs(saying.text);
    }
    // A word is never read with a voice of another language.
    if (!saying.followText.isEmpty() && languages.contains(saying.followLanguage))
        m_speech->say(saying.followText, saying.followLanguage, platform::SpeechTurn::After);
}

void EarPlay::play(const QByteArray& samples) {
    if (m_on && m_sound)
        m_sound->play(samples);
}

QString EarPlay::missing() {
    if (!m_sound || !m_sound->hasOutput()) {
        const QString problem = m_sound ? m_sound->problem() : QString();
        return problem.isEmpty() ? kNoOutput : kNoModule.arg(problem);
    }
    // With a screen reader, the sounds are all the game adds.
    if (screenReaderActive())
        return {};
    if (!m_speech)
        return kNoService;
    if (m_speech->status() == platform::SpeechStatus::NotStarted)
        m_speech->start();
    switch (m_speech->status()) {
    case platform::SpeechStatus::NoService:
        return m_speech->problem().isEmpty() ? kNoService : kNoModule.arg(m_speech->problem());
    case platform::SpeechStatus::NoVoice:
        return kNoVoice;
    default:
        return {};
    }
}

} // namespace game
