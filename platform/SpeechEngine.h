#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The speech engine as the speech thread drives it: Qt TextToSpeech in the
// program, a scripted one in tests. Made, used and destroyed in that thread
// only; any call may wait on the desktop's speech service.
namespace platform {

class ISpeechEngine : public QObject {
    Q_OBJECT
public:
    // False when no engine could be made, or it failed at once.
    virtual bool usable() const = 0;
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

signals:
    // What was being said has ended: the engine is ready for the next text.
    void finishedSpeaking();
};

// Called in the speech thread when the engine is first needed.
using SpeechEngineFactory = std::function<std::unique_ptr<ISpeechEngine>()>;

// The desktop's engine through Qt TextToSpeech.
std::unique_ptr<ISpeechEngine> makeQtSpeechEngine();

} // namespace platform
