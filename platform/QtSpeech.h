#pragma once

#include "platform/Speech.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>

class QThread;

namespace platform {

class SpeechWorker;

// The desktop's speech service through Qt TextToSpeech. Making its engine can
// take seconds (the speech service may be started for it, and it lists every
// voice), and a service that hangs would hang every call: the engine lives
// in a thread of its own, which the window only ever posts requests to.
class QtSpeech final : public QObject, public ISpeech {
    Q_OBJECT
public:
    explicit QtSpeech(QObject* parent = nullptr);
    ~QtSpeech() override;

    void start() override;
    SpeechStatus status() const override { return m_status; }
    QStringList languages() const override { return m_languages; }
    void say(const QString& text, const QString& language, SpeechTurn turn) override;
    void stop() override;
    void setStatusListener(std::function<void()> listener) override;

private:
    void answered(SpeechStatus status, const QStringList& languages);

    QThread* m_thread = nullptr;
    QPointer<SpeechWorker> m_worker;
    SpeechStatus m_status = SpeechStatus::NotStarted;
    QStringList m_languages;
    std::function<void()> m_listener;
    // Raised by each interruption: a request older than the last one is
    // dropped unsaid, so a service that lags never reads out a queue.
    std::shared_ptr<std::atomic<quint64>> m_interruptions;
};

} // namespace platform
