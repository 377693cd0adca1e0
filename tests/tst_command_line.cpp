// What the program takes on its command line, and the hand-over of paths
// from a later start to the copy that runs.
#include "platform/CommandLine.h"
#include "platform/PathHandoff.h"
#include "platform/SingleInstance.h"
#include "support/Environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using Outcome = platform::SingleInstance::Outcome;
using Result = platform::HandOver::Result;

// Generous limits, counted on the scripted clock: one second a pause.
const platform::HandOverLimits kLimits{60000, 1000};

// Time that moves only when the hand-over pauses, by the pause it asks for,
// up to freezeAtMs; from there it stands still, and the hand-over waits as
// long as the test wants. onPause runs at each pause, in the hand-over's thread.
class ScriptedClock final : public platform::HandOverClock {
public:
    qint64 elapsedMs() override { return now; }
    void pause(int ms) override {
        if (now + ms <= freezeAtMs)
            now += ms;
        ++pauses;
        if (onPause)
            onPause(now);
        QThread::yieldCurrentThread();
    }
    std::atomic<qint64> now{0};
    std::atomic<int> pauses{0};
    std::atomic<qint64> freezeAtMs{std::numeric_limits<qint64>::max()};
    std::function<void(qint64)> onPause;
};

// A later start, run in a thread of its own while the test plays the running
// copy. Leaving the scope lets its clock run again, so that a start still
// waiting gives up, and waits for it to end.
struct LaterStart {
    LaterStart(platform::SingleInstance& instance, const QStringList& paths, ScriptedClock& clock)
        : clock(clock), thread([this, &instance, paths] {
              handed = platform::HandOverOrTakeLock(instance, paths, this->clock, kLimits);
              done = true;
          }) {}
    ~LaterStart() {
        clock.freezeAtMs = std::numeric_limits<qint64>::max();
        thread.join();
    }
    ScriptedClock& clock;
    platform::HandOver handed;
    std::atomic<bool> done{false};
    std::thread thread;
};

// Waits, running no event of this thread, as a running copy busy with
// something else does; false if the condition never came.
bool waitWithoutEvents(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > 30000)
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

} // namespace

class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("version");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("nothing") << QStringList{} << false << false << QString() << QStringList{};
        QTest::newRow("--help") << QStringList{"--help"} << true << false << QString()
                                << QStringList{};
        QTest::newRow("-h") << QStringList{"-h"} << true << false << QString() << QStringList{};
        QTest::newRow("--version")
            << QStringList{"--version"} << false << true << QString() << QStringList{};
        QTest::newRow("relative and absolute paths, in order")
            << QStringList{"thèmes.cartapareil", "/photos/vacances", "../autre/./dossier"} << false
            << false << QString()
            << QStringList{"/maison/moi/thèmes.cartapareil", "/photos/vacances",
                           "/maison/autre/dossier"};
        QTest::newRow("unknown option")
            << QStringList{"--dossier", "x"} << false << false
            << QStringLiteral("option inconnue : --dossier") << QStringList{"/maison/moi/x"};
        QTest::newRow("after --, a dash is a path")
            << QStringList{"--", "--help", "-"} << false << false << QString()
            << QStringList{"/maison/moi/--help", "/maison/moi/-"};
        QTest::newRow("a lone dash is a path")
            << QStringList{"-"} << false << false << QString() << QStringList{"/maison/moi/-"};
    }
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, help);
        QFETCH(bool, version);
        QFETCH(QString, error);
        QFETCH(QStringList, paths);
        const platform::CommandLine line =
            platform::ParseCommandLine(arguments, QStringLiteral("/maison/moi"));
        QCOMPARE(line.help, help);
        QCOMPARE(line.version, version);
        QCOMPARE(line.error, error);
        QCOMPARE(line.paths, paths);
    }

    void usageNamesTheOptionsAndPaths() {
        const QString usage = platform::UsageText("cartapareil");
        QVERIFY(usage.startsWith("Utilisation : cartapareil "));
        for (const char* part : {"--help", "--version", ".cartapareil", "DOSSIER", "PNG"})
            QVERIFY2(usage.contains(QLatin1String(part)), part);
    }

    // --- Hand-over ------------------------------------------------------------

    // The running copy receives the paths a later start hands it; a socket
    // left by a copy that died does not stop it from listening. A start
    // without paths only checks that the game runs: nothing is opened.
    void pathsReachTheRunningCopy_data() {
        QTest::addColumn<bool>("staleSocket");
        QTest::addColumn<QStringList>("paths");
        const QStringList paths{"/tmp/thèmes à moi.cartapareil", "/photos/Été 2026"};
        QTest::newRow("clean") << false << paths;
        QTest::newRow("socket left by a crashed copy") << true << paths;
        QTest::newRow("no paths") << false << QStringList{};
    }
    void pathsReachTheRunningCopy() {
        QFETCH(bool, staleSocket);
        QFETCH(QStringList, paths);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString program = runtime.path() + "/jeu";
        platform::SingleInstance running(program, runtime.path());
        QCOMPARE(running.acquire(), Outcome::Acquired);
        platform::SingleInstance later(program, runtime.path());
        if (staleSocket) {
            // What a crashed copy leaves: a socket file bound once, nobody behind it.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(running.socketPath());
            QVERIFY(size_t(path.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
            QVERIFY(QFileInfo(running.socketPath()).exists());
            ScriptedClock clock;
            const platform::HandOver handed =
                platform::HandOverOrTakeLock(later, {"/x"}, clock, kLimits);
            QCOMPARE(handed.result, Result::Failed);
            QVERIFY2(handed.why.contains(running.socketPath()), qPrintable(handed.why));
        }

        platform::PathReceiver receiver;
        QVERIFY2(receiver.listen(running.socketPath()), qPrintable(receiver.error()));
        QSignalSpy received(&receiver, &platform::PathReceiver::pathsReceived);
        ScriptedClock clock;
        clock.freezeAtMs = 0; // the running copy answers whenever it does
        LaterStart start(later, paths, clock);
        QVERIFY2(QTest::qWaitFor([&] { return start.done.load(); }, 10000),
                 "the later start never ended");
        QCOMPARE(start.handed.result, Result::Handed);
        QVERIFY(start.handed.why.isEmpty());
        if (paths.isEmpty()) {
            QCoreApplication::processEvents();
            QCOMPARE(received.count(), 0);
        } else {
            QVERIFY2(QTest::qWaitFor([&] { return received.count() == 1; }, 10000),
                     "the running copy never told the paths");
            QCOMPARE(received.first().first().toStringList(), paths);
        }
        QCOMPARE(later.acquire(), Outcome::HeldByOther);
    }

    // A runtime folder so deep that the socket's path would not fit its
    // address: the game's lock and socket go to its private folder instead,
    // and a later start still hands its paths over.
    void deepRuntimeFolderStillHandsOver() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QString deep = home.filePath("run");
        for (int level = 0; level < 3; ++level)
            deep += u'/' + QString(40, QChar(u'a' + level));
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(
            QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        fixture::EnvironmentOverride runtime("XDG_RUNTIME_DIR", deep);
        fixture::EnvironmentOverride cache("XDG_CACHE_HOME", home.filePath("cache"));
        const QString program = home.filePath("jeu");

        platform::SingleInstance running(program);
        QCOMPARE(running.acquire(), Outcome::Acquired);
        QVERIFY2(running.socketPath().startsWith(home.filePath("cache/cartapareil/instance/")),
                 qPrintable(running.socketPath()));
        platform::PathReceiver receiver;
        QVERIFY2(receiver.listen(running.socketPath()), qPrintable(receiver.error()));
        QSignalSpy received(&receiver, &platform::PathReceiver::pathsReceived);
        platform::SingleInstance later(program);
        QCOMPARE(later.acquire(), Outcome::HeldByOther);
        ScriptedClock clock;
        clock.freezeAtMs = 0;
        LaterStart start(later, {"/photos"}, clock);
        QVERIFY2(QTest::qWaitFor([&] { return start.done.load(); }, 10000),
                 "the later start never ended");
        QVERIFY2(start.handed.result == Result::Handed, qPrintable(start.handed.why));
        QVERIFY2(QTest::qWaitFor([&] { return received.count() == 1; }, 10000),
                 "the running copy never told the paths");
        QCOMPARE(received.first().first().toStringList(), QStringList{"/photos"});
        QVERIFY(QDir(deep).isEmpty());
    }

    // Owner-only rights on the socket, whatever the folder it is made in.
    void socketIsTheUsersAlone() {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadGroup |
                                                          QFile::ExeGroup | QFile::ReadOther |
                                                          QFile::ExeOther));
        platform::SingleInstance running(runtime.path() + "/jeu", runtime.path());
        platform::PathReceiver receiver;
        QVERIFY2(receiver.listen(running.socketPath()), qPrintable(receiver.error()));
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(running.socketPath()).constData(), &status), 0);
        QVERIFY(S_ISSOCK(status.st_mode));
        QCOMPARE(status.st_uid, ::geteuid());
        QVERIFY2((status.st_mode & 077) == 0,
                 qPrintable(QString::number(status.st_mode & 0777, 8)));
    }

    // A running copy busy for longer than a few seconds (a long copy on its
    // thread) answers late: the later start waits for it, and both agree the
    // paths were taken.
    void busyGameStillTakesThePaths() {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString program = runtime.path() + "/jeu";
        platform::SingleInstance running(program, runtime.path());
        QCOMPARE(running.acquire(), Outcome::Acquired);
        platform::PathReceiver receiver;
        QVERIFY2(receiver.listen(running.socketPath()), qPrintable(receiver.error()));
        QSignalSpy received(&receiver, &platform::PathReceiver::pathsReceived);

        platform::SingleInstance later(program, runtime.path());
        ScriptedClock clock;
        clock.freezeAtMs = 8000;
        LaterStart start(later, {"/photos"}, clock);
        // The running copy runs no event until the later start has waited 8 s.
        QVERIFY2(
            waitWithoutEvents([&] { return clock.now >= 8000 || start.done; }),
            qPrintable(
                QStringLiteral("the later start's clock stopped at %1 ms").arg(clock.now.load())));
        QVERIFY2(!start.done, qPrintable(start.handed.why));
        QVERIFY2(QTest::qWaitFor([&] { return start.done.load(); }, 10000),
                 "the later start never ended");
        QCOMPARE(start.handed.result, Result::Handed);
        QVERIFY2(QTest::qWaitFor([&] { return received.count() == 1; }, 10000),
                 "the running copy never told the paths");
        QCOMPARE(received.first().first().toStringList(), QStringList{"/photos"});
    }

    // A later start that gives up on a running copy too busy to answer says
    // so, and the running copy, once free, does not open the paths after all.
    void pathsOfAStartThatGaveUpAreNotOpened() {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString program = runtime.path() + "/jeu";
        platform::SingleInstance running(program, runtime.path());
        QCOMPARE(running.acquire(), Outcome::Acquired);
        platform::PathReceiver receiver;
        QVERIFY2(receiver.listen(running.socketPath()), qPrintable(receiver.error()));
        QSignalSpy received(&receiver, &platform::PathReceiver::pathsReceived);
        QSignalSpy abandoned(&receiver, &platform::PathReceiver::abandoned);

        platform::SingleInstance later(program, runtime.path());
        ScriptedClock clock;
        {
            LaterStart start(later, {"/photos"}, clock);
            QVERIFY2(waitWithoutEvents([&] { return bool(start.done); }),
                     "the later start never gave up");
            QCOMPARE(start.handed.result, Result::Failed);
            QVERIFY2(start.handed.why.contains("n'a pas répondu en 60 s"),
                     qPrintable(start.handed.why));
            QVERIFY(clock.now >= kLimits.giveUpMs);
        }
        QVERIFY2(QTest::qWaitFor([&] { return abandoned.count() == 1; }, 10000),
                 "the running copy never saw the later start give up");
        QCoreApplication::processEvents();
        QCOMPARE(received.count(), 0);
    }

    // A running copy that is closing takes no paths: the later start waits
    // for its lock and plays, with its own paths.
    void closingGameIsFollowed_data() {
        QTest::addColumn<bool>("listening");
        QTest::newRow("listener already gone") << false;
        QTest::newRow("listener stops during the hand-over") << true;
    }
    void closingGameIsFollowed() {
        QFETCH(bool, listening);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString program = runtime.path() + "/jeu";
        auto running = std::make_unique<platform::SingleInstance>(program, runtime.path());
        QCOMPARE(running->acquire(), Outcome::Acquired);
        platform::PathReceiver receiver;
        QSignalSpy received(&receiver, &platform::PathReceiver::pathsReceived);
        platform::SingleInstance later(program, runtime.path());
        ScriptedClock clock;
        if (!listening) {
            // The copy that closes frees its lock 3 s after the later start began.
            clock.onPause = [&](qint64 now) {
                if (now >= 3000)
                    running.reset();
            };
            const platform::HandOver handed =
                platform::HandOverOrTakeLock(later, {"/photos"}, clock, kLimits);
            QCOMPARE(handed.result, Result::LockTaken);
            QCOMPARE(handed.lock, Outcome::Acquired);
            QVERIFY(clock.now >= 3000);
        } else {
            QVERIFY2(receiver.listen(running->socketPath()), qPrintable(receiver.error()));
            clock.freezeAtMs = 2000;
            LaterStart start(later, {"/photos"}, clock);
            // The later start waits for the answer of a copy whose window has
            // closed; the copy stops listening, then ends.
            QVERIFY2(waitWithoutEvents([&] { return clock.now >= 2000 || start.done; }),
                     "the later start did not wait for an answer");
            QVERIFY2(!start.done, qPrintable(start.handed.why));
            QCOMPARE(receiver.stop(), QStringList{});
            running.reset();
            QVERIFY2(waitWithoutEvents([&] { return bool(start.done); }),
                     "the later start never ended");
            QCOMPARE(start.handed.result, Result::LockTaken);
            QCOMPARE(start.handed.lock, Outcome::Acquired);
            QCoreApplication::processEvents();
            QCOMPARE(received.count(), 0);
        }
        platform::SingleInstance third(program, runtime.path());
        QCOMPARE(third.acquire(), Outcome::HeldByOther);
    }

    // A copy that holds its lock but never listens (hung while starting) is
    // waited for up to the limit; the start then says why it failed.
    void lockHeldWithoutListenerFailsAtTheLimit() {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString program = runtime.path() + "/jeu";
        platform::SingleInstance running(program, runtime.path());
        QCOMPARE(running.acquire(), Outcome::Acquired);
        platform::SingleInstance later(program, runtime.path());
        ScriptedClock clock;
        const platform::HandOver handed =
            platform::HandOverOrTakeLock(later, {"/photos"}, clock, kLimits);
        QCOMPARE(handed.result, Result::Failed);
        QVERIFY(clock.now >= kLimits.giveUpMs);
        QVERIFY2(handed.why.contains(running.socketPath()) &&
                     handed.why.contains("le verrou est toujours pris après 60 s"),
                 qPrintable(handed.why));
    }

    // A message that claims more than any message holds, or that no list of
    // strings can be, is dropped at once, unread: the connection is closed,
    // nothing is opened, and the next start is listened to as before.
    void malformedMessageIsDropped_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("four thousand million paths") << QByteArray::fromHex("fffffff0"
                                                                            "00000002"
                                                                            "0061");
        QTest::newRow("a path of an odd number of bytes") << QByteArray::fromHex("00000001"
                                                                                 "00000003"
                                                                                 "006100");
        QTest::newRow("a path of two thousand million characters") << QByteArray::fromHex("00000001"
                                                                                          "fffffff0"
                                                                                          "0061");
    }
    void malformedMessageIsDropped() {
        QFETCH(QByteArray, message);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString program = runtime.path() + "/jeu";
        platform::SingleInstance running(program, runtime.path());
        QCOMPARE(running.acquire(), Outcome::Acquired);
        platform::PathReceiver receiver;
        QVERIFY2(receiver.listen(running.socketPath()), qPrintable(receiver.error()));
        QSignalSpy received(&receiver, &platform::PathReceiver::pathsReceived);

        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(running.socketPath());
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QCOMPARE(::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL),
                 ssize_t(message.size()));
        // Closed by the running copy, without an answer.
        ssize_t got = -1;
        char answer[4];
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         got = ::recv(fd, answer, sizeof answer, MSG_DONTWAIT);
                         return got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                     },
                     10000),
                 "the running copy kept the connection open");
        ::close(fd);
        QVERIFY2(got <= 0, "the running copy answered");
        QCoreApplication::processEvents();
        QCOMPARE(received.count(), 0);

        platform::SingleInstance later(program, runtime.path());
        ScriptedClock clock;
        clock.freezeAtMs = 0;
        LaterStart start(later, {"/photos"}, clock);
        QVERIFY2(QTest::qWaitFor([&] { return start.done.load(); }, 10000),
                 "the later start never ended");
        QCOMPARE(start.handed.result, Result::Handed);
        QVERIFY2(QTest::qWaitFor([&] { return received.count() == 1; }, 10000),
                 "the running copy never told the paths");
        QCOMPARE(received.first().first().toStringList(), QStringList{"/photos"});
    }

    // A socket in the game's place that belongs to another user is never
    // handed the paths.
    void socketOfAnotherUserIsNotTrusted() {
        const passwd* nobody = ::getpwnam("nobody");
        if (::geteuid() != 0 || !nobody)
            QSKIP("giving a file to another user needs root and a user \"nobody\"");
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString program = runtime.path() + "/jeu";
        platform::SingleInstance running(program, runtime.path());
        QCOMPARE(running.acquire(), Outcome::Acquired);
        platform::PathReceiver receiver;
        QVERIFY2(receiver.listen(running.socketPath()), qPrintable(receiver.error()));
        QSignalSpy received(&receiver, &platform::PathReceiver::pathsReceived);
        QCOMPARE(::lchown(QFile::encodeName(running.socketPath()).constData(), nobody->pw_uid,
                          nobody->pw_gid),
                 0);
        platform::SingleInstance later(program, runtime.path());
        ScriptedClock clock;
        clock.freezeAtMs = 0; // the running copy would have all the time it needs
        {
            LaterStart start(later, {"/photos"}, clock);
            // The running copy answers any connection; the later start keeps
            // trying without ever connecting.
            QVERIFY2(QTest::qWaitFor([&] { return clock.pauses >= 20 || start.done; }, 10000),
                     "the later start did not try again");
            QVERIFY2(!start.done, qPrintable(start.handed.why));
            QCOMPARE(received.count(), 0);
            clock.freezeAtMs = std::numeric_limits<qint64>::max();
            QVERIFY2(QTest::qWaitFor([&] { return start.done.load(); }, 10000),
                     "the later start never gave up");
            QCOMPARE(start.handed.result, Result::Failed);
            QVERIFY2(start.handed.why.contains("appartient à un autre utilisateur"),
                     qPrintable(start.handed.why));
        }
        QCoreApplication::processEvents();
        QCOMPARE(received.count(), 0);
    }
};

QTEST_MAIN(tst_CommandLine)
#include "tst_command_line.moc"
