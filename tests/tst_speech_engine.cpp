// The speech service's real wrapper, driven with a scripted engine in its own
// thread: the voices it offers, the order texts are said in, what cuts them
// off, and the end of the thread with a service that never answers.
#include "platform/QtSpeech.h"

#include <QCoreApplication>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cstdio>

using platform::SpeechStatus;
using platform::SpeechTurn;

namespace {

constexpr int kPatienceMs = 30000;

// What the engine is told, shared between the test and the speech thread.
struct EngineScript {
    QList<QLocale> locales;
    std::atomic<bool> speaking{false};
    // Each say waits for a release while set: the thread lags behind the window.
    std::atomic<bool> holdSays{false};
    QSemaphore sayEntered;
    QSemaphore sayRelease;
    // The engine's making never returns until released: a service that hangs.
    std::atomic<bool> hangWhenMade{false};
    QSemaphore madeEntered;
    QSemaphore madeRelease;
    std::atomic<QThread*> madeIn{nullptr};
    std::atomic<QThread*> destroyedIn{nullptr};
    std::atomic<bool> destroyed{false};
    class ScriptedEngine* engine = nullptr;

    void record(const QString& call) {
        QMutexLocker lock(&m_mutex);
        m_calls << call;
    }
    QStringList calls() {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

private:
    QMutex m_mutex;
    QStringList m_calls;
};

// A QObject as well, so that the test can reach it in the speech thread.
class ScriptedEngine final : public QObject, public platform::ISpeechEngine {
public:
    explicit ScriptedEngine(EngineScript& script) : m_script(script) {
        m_script.madeIn = QThread::currentThread();
        m_script.engine = this;
    }
    ~ScriptedEngine() override {
        m_script.destroyedIn = QThread::currentThread();
        m_script.destroyed = true;
    }
    bool usable() const override { return true; }
    QList<QLocale> locales() const override { return m_script.locales; }
    QLocale locale() const override { return m_locale; }
    void setLocale(const QLocale& locale) override { m_locale = locale; }
    bool speaking() const override { return m_script.speaking; }
    void say(const QString& text) override {
        if (m_script.holdSays) {
            m_script.sayEntered.release();
            m_script.sayRelease.acquire();
        }
        m_script.record(m_locale.name() + ":" + text);
    }
    void stop() override { m_script.record("stop"); }
    void finish() { finishedSpeaking(); }

private:
    EngineScript& m_script;
    QLocale m_locale;
};

platform::SpeechEngineFactory scripted(EngineScript& script) {
    return [&script]() -> std::unique_ptr<platform::ISpeechEngine> {
        if (script.hangWhenMade) {
            script.madeEntered.release();
            script.madeRelease.acquire();
        }
        return std::make_unique<ScriptedEngine>(script);
    };
}

QList<QLocale> someVoices() {
    return {QLocale("en_GB"), QLocale("en_US"), QLocale("fr_CA"),
            QLocale("fr_FR"), QLocale("de_DE"), QLocale::c()};
}

// Tells the engine, in its thread and after every request made before, that
// what it said has ended.
void finishSpeaking(EngineScript& script) {
    ScriptedEngine* engine = script.engine;
    QMetaObject::invokeMethod(
        engine,
        [&script, engine] {
            script.speaking = false;
            engine->finish();
        },
        Qt::QueuedConnection);
}

// The wrapper on a scripted engine with some voices.
struct Speaking {
    EngineScript script;
    platform::QtSpeech speech{nullptr, scripted(script)};

    Speaking() { script.locales = someVoices(); }
    bool started() {
        speech.start();
        return QTest::qWaitFor([&] { return speech.status() == SpeechStatus::Ready; }, kPatienceMs);
    }
    bool engineSaid(const QString& call) {
        return QTest::qWaitFor([&] { return script.calls().contains(call); }, kPatienceMs);
    }
    // Says a marker and waits until the engine has said it: every request
    // made before it has then been handled.
    bool settled() {
        speech.say("fin", "fr", SpeechTurn::After);
        return engineSaid("fr_FR:fin");
    }
};

// The program's end with a service that never answers, in a process of its
// own: it must end at once with its exit code, running nothing after.
struct TellsIfDestroyed {
    ~TellsIfDestroyed() {
        std::fputs("destroyed while the engine was inside the service\n", stdout);
        std::fflush(stdout);
    }
};

int hungServiceChild(int argc, char** argv) {
    static TellsIfDestroyed tells;
    QCoreApplication application(argc, argv);
    static EngineScript script;
    script.hangWhenMade = true;
    platform::QtSpeech speech(nullptr, scripted(script));
    speech.start();
    if (!script.madeEntered.tryAcquire(1, kPatienceMs))
        return 10;
    return speech.finish(3, 50);
}

} // namespace

class TestSpeechEngine : public QObject {
    Q_OBJECT

private slots:
    // One voice a language, in the language's own country where there is one.
    void languagesAndTheirVoices() {
        Speaking s;
        QVERIFY(s.started());
        QCOMPARE(s.speech.languages(), QStringList({"de", "en", "fr"}));
        // Each said before the next cuts it off.
        s.speech.say("chat", "fr", SpeechTurn::Interrupt);
        QVERIFY(s.engineSaid("fr_FR:chat"));
        s.speech.say("cat", "en", SpeechTurn::Interrupt);
        QVERIFY(s.engineSaid("en_US:cat"));
        // No voice: never read with another language's.
        s.speech.say("gatto", "it", SpeechTurn::Interrupt);
        QVERIFY(s.settled());
        QCOMPARE(s.script.calls(),
                 QStringList({"stop", "fr_FR:chat", "stop", "en_US:cat", "stop", "fr_FR:fin"}));
    }

    // An interruption cuts off what is said and drops what waits for its end;
    // a text after waits for the end of what is being said.
    void interruptionsAndTextsAfter() {
        Speaking s;
        QVERIFY(s.started());
        s.script.speaking = true;
        s.speech.say("un", "fr", SpeechTurn::Interrupt);
        s.speech.say("deux", "fr", SpeechTurn::After);
        s.speech.say("trois", "fr", SpeechTurn::After);
        QVERIFY(s.engineSaid("fr_FR:un"));
        // Only the last text after is kept while one is being said.
        finishSpeaking(s.script);
        QVERIFY(s.engineSaid("fr_FR:trois"));
        s.script.speaking = true;
        s.speech.say("quatre", "fr", SpeechTurn::After);
        s.speech.say("cinq", "fr", SpeechTurn::Interrupt);
        finishSpeaking(s.script);
        QVERIFY(s.settled());
        QCOMPARE(s.script.calls(), QStringList({"stop", "fr_FR:un", "fr_FR:trois", "stop",
                                                "fr_FR:cinq", "fr_FR:fin"}));
    }

    // A kept text waits its turn and no text after it takes its place: only
    // the newest text after waits behind it, and an interruption drops all.
    void keptTextsWaitTheirTurn() {
        Speaking s;
        QVERIFY(s.started());
        s.script.speaking = true;
        s.speech.say("un", "fr", SpeechTurn::Interrupt);
        s.speech.say("deux", "fr", SpeechTurn::After);
        s.speech.say("trois", "fr", SpeechTurn::Kept);
        s.speech.say("quatre", "fr", SpeechTurn::After);
        s.speech.say("cinq", "fr", SpeechTurn::After);
        QVERIFY(s.engineSaid("fr_FR:un"));
        for (const char* next : {"fr_FR:deux", "fr_FR:trois", "fr_FR:cinq"}) {
            finishSpeaking(s.script);
            QVERIFY(s.engineSaid(next));
            s.script.speaking = true;
        }
        s.speech.say("six", "fr", SpeechTurn::Kept);
        s.speech.say("sept", "fr", SpeechTurn::Interrupt);
        finishSpeaking(s.script);
        QVERIFY(s.settled());
        QCOMPARE(s.script.calls(), QStringList({"stop", "fr_FR:un", "fr_FR:deux", "fr_FR:trois",
                                                "fr_FR:cinq", "stop", "fr_FR:sept", "fr_FR:fin"}));
    }

    // A thread that lags behind the window never reads out a queue: a text
    // older than the last interruption, or than a stop, is dropped unsaid.
    void lateRequestsDropped() {
        Speaking s;
        QVERIFY(s.started());
        s.script.holdSays = true;
        s.speech.say("un", "fr", SpeechTurn::Interrupt);
        QVERIFY(s.script.sayEntered.tryAcquire(1, kPatienceMs));
        // Made while the engine is still inside its say.
        s.speech.say("deux", "fr", SpeechTurn::Interrupt);
        s.speech.say("trois", "fr", SpeechTurn::After);
        s.speech.say("quatre", "fr", SpeechTurn::Interrupt);
        s.speech.say("cinq", "fr", SpeechTurn::After);
        s.speech.stop();
        s.speech.say("six", "fr", SpeechTurn::After);
        s.script.holdSays = false;
        s.script.sayRelease.release();
        QVERIFY(s.settled());
        QCOMPARE(s.script.calls(),
                 QStringList({"stop", "fr_FR:un", "stop", "fr_FR:six", "fr_FR:fin"}));
    }

    // Shut down, the engine is destroyed in its own thread before the thread ends.
    void engineEndsInItsThread() {
        Speaking s;
        QVERIFY(s.started());
        QVERIFY(s.speech.shutDown(kPatienceMs));
        QVERIFY(s.script.destroyed);
        QVERIFY(s.script.madeIn != QThread::currentThread());
        QCOMPARE(s.script.destroyedIn.load(), s.script.madeIn.load());
    }

    // A service that never answers: the wait is bounded and says the thread
    // is still inside it; once the service answers, the thread ends and takes
    // its engine with it.
    void hungServiceShutDown() {
        Speaking s;
        s.script.hangWhenMade = true;
        s.speech.start();
        QVERIFY(s.script.madeEntered.tryAcquire(1, kPatienceMs));
        QCOMPARE(s.speech.status(), SpeechStatus::Starting);
        QVERIFY(!s.speech.shutDown(10));
        s.script.madeRelease.release();
        QVERIFY(s.speech.shutDown(kPatienceMs));
        QVERIFY(s.script.destroyed);
        QCOMPARE(s.script.destroyedIn.load(), s.script.madeIn.load());
    }

    // The program's end with a service that never answers: the process ends
    // at once with its exit code, nothing destroyed under the hung engine.
    void hungServiceAtExit() {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CARTAPAREIL_HUNG_SPEECH_CHILD", "1");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(child.waitForFinished(kPatienceMs),
                 "awaited the end of a program whose speech service never answers; still running");
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(!output.contains("destroyed"), qPrintable("its output: " + output));
        QCOMPARE(child.exitCode(), 3);
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("CARTAPAREIL_HUNG_SPEECH_CHILD"))
        return hungServiceChild(argc, argv);
    QCoreApplication application(argc, argv);
    TestSpeechEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_speech_engine.moc"
