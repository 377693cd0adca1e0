#include "platform/QtSpeech.h"

#include "platform/MainVoice.h"
#include "platform/Speech.h"

#include <QHash>
#include <QLocale>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Without named voices, a language speaks as its own country where the
// service has it ("en" as en_US, "fr" as fr_FR).
QLocale homeLocale(const QList<QLocale>& locales) {
    for (const QLocale& locale : locales) {
        if (QLocale(locale.language()).territory() == locale.territory())
            return locale;
    }
    return locales.first();
}

} // namespace

// Lives in the speech thread; everything it does may wait on the service.
class SpeechWorker final : public QObject {
    Q_OBJECT
public:
    SpeechWorker(std::shared_ptr<std::atomic<quint64>> interruptions, SpeechEngineFactory factory)
        : m_interruptions(std::move(interruptions)), m_factory(std::move(factory)) {}
    // The engine may say it has finished while it is destroyed, after the
    // queue it would read from.
    ~SpeechWorker() override {
        if (m_engine)
            m_engine->setFinishedListener({});
    }

    void begin() {
        m_engine = m_factory ? m_factory() : nullptr;
        if (!m_engine || !m_engine->usable()) {
            emit answered(SpeechStatus::NoService, {}, m_engine ? m_engine->problem() : QString());
            return;
        }
        // One voice per language, its main one: every voice of every locale
        // is listed, and the choice made by the order the README states.
        QHash<QString, QList<QLocale>> localesOf;
        for (const QLocale& locale : m_engine->locales()) {
            if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
                continue;
            localesOf[locale.name().section(u'_', 0, 0)].append(locale);
        }
        for (auto it = localesOf.cbegin(); it != localesOf.cend(); ++it) {
            QList<VoiceEntry> entries;
            for (const QLocale& locale : it.value()) {
                m_engine->setLocale(locale);
                for (const QString& name : m_engine->voiceNames())
                    entries.append({name, locale});
            }
            const int main = MainVoiceIndex(entries, it.key(), QLocale::system());
            if (main >= 0)
                m_voices.insert(it.key(), {entries[main].locale, entries[main].name});
            else
                m_voices.insert(it.key(), {homeLocale(it.value()), QString()});
        }
        m_engine->setFinishedListener([this] {
            if (!m_waiting.isEmpty())
                speak(m_waiting.takeFirst());
        });
        emit answered(m_voices.isEmpty() ? SpeechStatus::NoVoice : SpeechStatus::Ready,
                      m_voices.keys(), QString());
    }

    struct Request {
        QString text;
        QString language;
        quint64 stamp = 0;
        bool kept = false;
        bool isEmpty() const { return text.isEmpty(); }
    };

    void say(const QString& text, const QString& language, SpeechTurn turn, quint64 stamp) {
        if (!m_engine || stamp < m_interruptions->load())
            return;
        const Request request{text, language, stamp, turn == SpeechTurn::Kept};
        if (turn == SpeechTurn::Interrupt) {
            m_waiting.clear();
            m_engine->stop();
            speak(request);
        } else if (m_engine->speaking()) {
            // Only the newest text after waits, behind the kept ones.
            if (turn == SpeechTurn::After && !m_waiting.isEmpty() && !m_waiting.last().kept)
                m_waiting.last() = request;
            else
                m_waiting.append(request);
        } else {
            speak(request);
        }
    }

    void stop() {
        m_waiting.clear();
        if (m_engine)
            m_engine->stop();
    }

signals:
    void answered(platform::SpeechStatus status, const QStringList& languages,
                  const QString& problem);

private:
    void speak(const Request& request) {
        if (request.stamp < m_interruptions->load())
            return;
        const auto voice = m_voices.constFind(request.language);
        if (voice == m_voices.constEnd())
            return;
        if (m_engine->locale() != voice->locale)
            m_engine->setLocale(voice->locale);
        if (!voice->voice.isEmpty() && m_engine->voiceName() != voice->voice)
            m_engine->setVoiceName(voice->voice);
        m_engine->say(request.text);
    }

    std::shared_ptr<std::atomic<quint64>> m_interruptions;
    SpeechEngineFactory m_factory;
    // Destroyed with the worker, in the speech thread, as it was made there.
    std::unique_ptr<ISpeechEngine> m_engine;
    struct MainVoice {
        QLocale locale;
        QString voice; // none when the service names no voice
    };
    QHash<QString, MainVoice> m_voices;
    QList<Request> m_waiting;
};

QtSpeech::QtSpeech(QObject* parent, SpeechEngineFactory engine)
    : QObject(parent), m_engineFactory(std::move(engine)),
      m_interruptions(std::make_shared<std::atomic<quint64>>(0)) {
    qRegisterMetaType<platform::SpeechStatus>();
}

QtSpeech::~QtSpeech() {
    // The program ends through finish(), which never gets here with a hung
    // thread. Anywhere else, a thread still inside the service is left to
    // end by itself: it destroys its engine, in that thread, when the call
    // returns, and it shares nothing with this object but the stamps, which
    // it co-owns. Its QThread object is let go rather than destroyed under it.
    if (!shutDown(kExitWaitMs) && m_thread) {
        m_thread->setParent(nullptr);
        m_thread = nullptr;
    }
}

bool QtSpeech::shutDown(int waitMs) {
    if (!m_thread)
        return true;
    m_thread->quit();
    if (!m_thread->wait(waitMs))
        return false;
    delete m_thread;
    m_thread = nullptr;
    return true;
}

int QtSpeech::finish(int exitCode, int waitMs) {
    if (shutDown(waitMs))
        return exitCode;
    // Only the program's own streams: flushing every stream waits on the lock
    // of the speech library's socket stream, which its hung thread holds
    // while it reads, and exit would hang there instead.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

void QtSpeech::start() {
    if (m_thread)
        return;
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("speech"));
    auto* worker = new SpeechWorker(m_interruptions, m_engineFactory);
    worker->moveToThread(m_thread);
    m_worker = worker;
    connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &SpeechWorker::answered, this, &QtSpeech::answered);
    m_status = SpeechStatus::Starting;
    m_thread->start(QThread::LowPriority);
    QMetaObject::invokeMethod(worker, &SpeechWorker::begin, Qt::QueuedConnection);
    if (m_listener)
        m_listener();
}

void QtSpeech::answered(SpeechStatus status, const QStringList& languages, const QString& problem) {
    m_status = status;
    m_languages = languages;
    m_problem = problem;
    m_languages.sort();
    if (m_listener)
        m_listener();
}

void QtSpeech::say(const QString& text, const QString& language, SpeechTurn turn) {
    if (m_status != SpeechStatus::Ready || !m_worker || text.isEmpty())
        return;
    const quint64 stamp =
        turn == SpeechTurn::Interrupt ? ++*m_interruptions : m_interruptions->load();
    QPointer<SpeechWorker> worker = m_worker;
    QMetaObject::invokeMethod(
        worker.data(),
        [worker, text, language, turn, stamp] {
            if (worker)
                worker->say(text, language, turn, stamp);
        },
        Qt::QueuedConnection);
}

void QtSpeech::stop() {
    if (!m_worker)
        return;
    ++*m_interruptions;
    QPointer<SpeechWorker> worker = m_worker;
    QMetaObject::invokeMethod(
        worker.data(),
        [worker] {
            if (worker)
                worker->stop();
        },
        Qt::QueuedConnection);
}

void QtSpeech::setStatusListener(std::function<void()> listener) {
    m_listener = std::move(listener);
}

} // namespace platform

#include "QtSpeech.moc"
