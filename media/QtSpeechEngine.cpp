/*
 * Puts a Qt TextToSpeech object behind the program's speech-engine interface, and
 * makeQtSpeechEngine hands it out. Each call is passed on to the engine this object owns. The
 * constructor turns each return of that engine to the Ready state into a call to finishedSpeaking,
 * which is how the interface learns that speaking has ended. Voices are listed and chosen by name
 * only.
 */
#include "media/QtSpeechEngine.h"

#include <QTextToSpeech>
#include <QVoice>

namespace media {

namespace {

// Qt TextToSpeech as the speech thread's engine.
class QtEngine final : public platform::ISpeechEngine {
public:
    QtEngine() : m_engine(std::make_unique<QTextToSpeech>()) {
        // The engine itself is the connection's context, so the lambda lives no longer than
        // m_engine, which this object owns.
        QObject::connect(m_engine.get(), &QTextToSpeech::stateChanged, m_engine.get(),
                         [this](QTextToSpeech::State state) {
                             if (state == QTextToSpeech::Ready)
                                 finishedSpeaking();
                         });
    }
    bool usable() const override {
        // An engine with an empty name, or one in the Error state, counts as not usable.
        return !m_engine->engine().isEmpty() && m_engine->state() != QTextToSpeech::Error;
    }
    QList<QLocale> locales() const override { return m_engine->availableLocales(); }
    QLocale locale() const override { return m_engine->locale(); }
    void setLocale(const QLocale& locale) override { m_engine->setLocale(locale); }
    QStringList voiceNames() const override {
        QStringList names;
        for (const QVoice& voice : m_engine->availableVoices())
            names.append(voice.name());
        return names;
    }
    QString voiceName() const override { return m_engine->voice().name(); }
    void setVoiceName(const QString& name) override {
        // A name that matches no voice leaves the current voice as it was. If several voices share
        // a name, the first one found is taken.
        for (const QVoice& voice : m_engine->availableVoices()) {
            if (voice.name() == name) {
                m_engine->setVoice(voice);
                return;
            }
        }
    }
    bool speaking() const override { return m_engine->state() == QTextToSpeech::Speaking; }
    void say(const QString& text) override { m_engine->say(text); }
    void stop() override { m_engine->stop(); }

private:
    std::unique_ptr<QTextToSpeech> m_engine;
};

} // namespace

std::unique_ptr<platform::ISpeechEngine> makeQtSpeechEngine() {
    return std::make_unique<QtEngine>();
}

} // namespace media
