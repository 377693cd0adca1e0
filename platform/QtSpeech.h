#pragma once

#include "platform/MediaModule.h"
#include "platform/Speech.h"
#include "platform/SpeechEngine.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>

class QThread;

namespace platform {

class SpeechWorker;

// The desktop's speech service through Qt TextToSpeech (in the program's
// media module, loaded in the speech thread). Making its engine can
// take seconds (the speech service may be started for it, and it lists every
// voice), and a service that hangs would hang every call: the engine lives
// in a thread of its own, which the window only ever posts requests to.
class QtSpeech final : public QObject, public ISpeech {
    Q_OBJECT
public:
    // Tests give an engine of their own; the program the desktop's, from its module.
    explicit QtSpeech(QObject* parent = nullptr, SpeechEngineFactory engine = moduleSpeechEngine());
    // Ends the speech thread, as shutDown does.
    ~QtSpeech() override;

    // Ends the speech thread, its engine destroyed in it, waiting at most
    // waitMs for a call into the service to return; false when one has not
    // returned by then: the thread is still inside the service.
    bool shutDown(int waitMs);
    // What the program ends with: its exit code once the speech thread is
    // over. A service that never answers keeps that thread inside its plugin,
    // where nothing can stop it, and unloading the plugin or running the
    // program's destructors under it would crash: the process then ends at
    // once, everything of the player's having been written whole already.
    int finish(int exitCode, int waitMs = kExitWaitMs);
    static constexpr int kExitWaitMs = 2000;

    void start() override;
    SpeechStatus status() const override { return m_status; }
    QStringList languages() const override { return m_languages; }
    QString problem() const override { return m_problem; }
    void say(const QString& text, const QString& language, SpeechTurn turn) override;
    void stop() override;
    void setStatusListener(std::function<void()> listener) override;

private:
    void answered(SpeechStatus status, const QStringList& languages, const QString& problem);

    SpeechEngineFactory m_engineFactory;
    QThread* m_thread = nullptr;
    QPointer<SpeechWorker> m_worker;
    SpeechStatus m_status = SpeechStatus::NotStarted;
    QStringList m_languages;
    QString m_problem;
    std::function<void()> m_listener;
    // Raised by each interruption: a request older than the last one is
    // dropped unsaid, so a service that lags never reads out a queue.
    std::shared_ptr<std::atomic<quint64>> m_interruptions;
};

} // namespace platform
