#include "platform/QtSpeech.h"

#include "platform/MainVoice.h"
#include "platform/Speech.h"

#include <QHash>
#include <QLocale>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>
#include <optional>

namespace platform {

// Lives in the speech thread; everything it does may wait on the service.
class SpeechWorker final : public QObject {
    Q_OBJECT
public:
    explicit SpeechWorker(std::shared_ptr<std::atomic<quint64>> interruptions)
        : m_interruptions(std::move(interruptions)) {}

    void begin() {
        m_engine = new QTextToSpeech(this);
        if (m_engine->engine().isEmpty() || m_engine->state() == QTextToSpeech::Error) {
            emit answered(SpeechStatus::NoService, {});
            return;
        }
        // One voice per language, its main one: every voice of every locale
        // is listed, and the choice made by the order the README states.
        QHash<QString, QList<QLocale>> localesOf;
        for (const QLocale& locale : m_engine->availableLocales()) {
            if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
                continue;
            localesOf[locale.name().section(u'_', 0, 0)].append(locale);
        }
        for (auto it = localesOf.cbegin(); it != localesOf.cend(); ++it) {
            QList<VoiceEntry> entries;
            QList<QVoice> voices;
            for (const QLocale& locale : it.value()) {
                m_engine->setLocale(locale);
                for (const QVoice& voice : m_engine->availableVoices()) {
                    entries.append({voice.name(), locale});
                    voices.append(voice);
                }
            }
            const int main = MainVoiceIndex(entries, it.key(), QLocale::system());
            if (main >= 0)
                m_voices.insert(it.key(), {entries[main].locale, voices[main]});
            else
                m_voices.insert(it.key(), {it.value().first(), std::nullopt});
        }
        connect(m_engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Ready && !m_after.isEmpty()) {
                const Request next = m_after;
                m_after = {};
                speak(next);
            }
        });
        emit answered(m_voices.isEmpty() ? SpeechStatus::NoVoice : SpeechStatus::Ready,
                      m_voices.keys());
    }

    struct Request {
        QString text;
        QString language;
        quint64 stamp = 0;
        bool isEmpty() const { return text.isEmpty(); }
    };

    void say(const QString& text, const QString& language, SpeechTurn turn, quint64 stamp) {
        if (!m_engine || stamp < m_interruptions->load())
            return;
        const Request request{text, language, stamp};
        if (turn == SpeechTurn::Interrupt) {
            m_after = {};
            m_engine->stop();
            speak(request);
        } else if (m_engine->state() == QTextToSpeech::Speaking) {
            m_after = request;
        } else {
            speak(request);
        }
    }

    void stop() {
        m_after = {};
        if (m_engine)
            m_engine->stop();
    }

signals:
    void answered(platform::SpeechStatus status, const QStringList& languages);

private:
    void speak(const Request& request) {
        if (request.stamp < m_interruptions->load())
            return;
        const auto voice = m_voices.constFind(request.language);
        if (voice == m_voices.constEnd())
            return;
        if (m_engine->locale() != voice->locale)
            m_engine->setLocale(voice->locale);
        if (voice->voice && m_engine->voice() != *voice->voice)
            m_engine->setVoice(*voice->voice);
        m_engine->say(request.text);
    }

    std::shared_ptr<std::atomic<quint64>> m_interruptions;
    QTextToSpeech* m_engine = nullptr;
    struct MainVoice {
        QLocale locale;
        std::optional<QVoice> voice; // none when the service names no voice
    };
    QHash<QString, MainVoice> m_voices;
    Request m_after;
};

QtSpeech::QtSpeech(QObject* parent)
    : QObject(parent), m_interruptions(std::make_shared<std::atomic<quint64>>(0)) {
    qRegisterMetaType<platform::SpeechStatus>();
}

QtSpeech::~QtSpeech() {
    if (!m_thread)
        return;
    m_thread->quit();
    // A service that hangs keeps its thread in a call that never returns: the
    // program ends without it rather than wait.
    if (!m_thread->wait(500)) {
        m_thread->setParent(nullptr);
        m_thread = nullptr;
    }
}

void QtSpeech::start() {
    if (m_thread)
        return;
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("speech"));
    auto* worker = new SpeechWorker(m_interruptions);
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

void QtSpeech::answered(SpeechStatus status, const QStringList& languages) {
    m_status = status;
    m_languages = languages;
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
