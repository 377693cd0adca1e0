/*
 * Wraps Qt's QTextToSpeech as the speech thread's engine, passing locale, say and stop straight
 * through and reporting an end of speech through the finished listener.
 */
#include "platform/SpeechEngine.h"

#include <QTextToSpeech>

namespace platform {

namespace {

// Qt TextToSpeech as the speech thread's engine.
class QtEngine final : public ISpeechEngine {
public:
    QtEngine() : m_engine(new QTextToSpeech(this)) {
        connect(m_engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            // Every change into Ready is reported as an end, whatever state it comes from.
            if (state == QTextToSpeech::Ready)
                emit finishedSpeaking();
        });
    }
    bool usable() const override {
        // An engine with no name, or in the Error state, counts as unusable.
        return !m_engine->engine().isEmpty() && m_engine->state() != QTextToSpeech::Error;
    }
    QList<QLocale> locales() const override { return m_engine->availableLocales(); }
    QLocale locale() const override { return m_engine->locale(); }
    void setLocale(const QLocale& locale) override { m_engine->setLocale(locale); }
    bool speaking() const override { return m_engine->state() == QTextToSpeech::Speaking; }
    void say(const QString& text) override { m_engine->say(text); }
    void stop() override { m_engine->stop(); }

private:
    QTextToSpeech* m_engine;
};

} // namespace

std::unique_ptr<ISpeechEngine> makeQtSpeechEngine() {
    return std::make_unique<QtEngine>();
}

} // namespace platform
