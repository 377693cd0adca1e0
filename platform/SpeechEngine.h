#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The speech engine as the speech thread drives it: Qt TextToSpeech in the
// program (made by its media module), a scripted one in tests. Made, used and
// destroyed in that thread only; any call may wait on the desktop's speech
// service. A plain interface, with nothing of Qt's object model, so that the
// module and the program share no symbol but their headers.
namespace platform {

class ISpeechEngine {
public:
    virtual ~ISpeechEngine() = default;
    // False when no engine could be made, or it failed at once.
    virtual bool usable() const = 0;
    // Why the engine is not usable, when the cause is known (the program's
    // media module could not be loaded, for instance); empty otherwise.
    virtual QString problem() const { return {}; }
    virtual QList<QLocale> locales() const = 0;
    virtual QLocale locale() const = 0;
    virtual void setLocale(const QLocale& locale) = 0;
    // The voices of the current locale, by name; an engine that names none
    // speaks with its locale's own.
    virtual QStringList voiceNames() const { return {}; }
    virtual QString voiceName() const { return {}; }
    virtual void setVoiceName(const QString& name) { (void)name; }
    virtual bool speaking() const = 0;
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;

    // Runs in the speech thread each time what was being said has ended: the
    // engine is ready for the next text.
    void setFinishedListener(std::function<void()> listener) { m_finished = std::move(listener); }

protected:
    void finishedSpeaking() {
        if (m_finished)
            m_finished();
    }

private:
    std::function<void()> m_finished;
};

// Called in the speech thread when the engine is first needed.
using SpeechEngineFactory = std::function<std::unique_ptr<ISpeechEngine>()>;

} // namespace platform
