// What the program takes on its command line, and the hand-over of paths
// from a later start to the copy that runs.
#include "platform/CommandLine.h"
#include "platform/PathHandoff.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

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
    // left by a copy that died does not stop it from listening.
    void pathsReachTheRunningCopy_data() {
        QTest::addColumn<bool>("staleSocket");
        QTest::newRow("clean") << false;
        QTest::newRow("socket left by a crashed copy") << true;
    }
    void pathsReachTheRunningCopy() {
        QFETCH(bool, staleSocket);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        platform::SingleInstance instance(runtime.path() + "/jeu", runtime.path());
        QCOMPARE(instance.acquire(), platform::SingleInstance::Outcome::Acquired);
        if (staleSocket) {
            // What a crashed copy leaves: a socket file bound once, nobody behind it.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(instance.socketPath());
            QVERIFY(size_t(path.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
            QVERIFY(QFileInfo(instance.socketPath()).exists());
            QString why;
            QVERIFY(!platform::HandPathsToRunningCopy(instance.socketPath(), {"/x"}, &why, 1000));
        }

        platform::PathReceiver receiver;
        QVERIFY2(receiver.listen(instance.socketPath()), qPrintable(receiver.error()));
        QSignalSpy received(&receiver, &platform::PathReceiver::pathsReceived);
        const QStringList paths{"/tmp/thèmes à moi.cartapareil", "/photos/Été 2026"};
        bool handed = false;
        QString why;
        std::thread later(
            [&] { handed = platform::HandPathsToRunningCopy(instance.socketPath(), paths, &why); });
        const bool arrived = QTest::qWaitFor([&] { return received.count() == 1; }, 10000);
        later.join();
        QVERIFY(arrived);
        QVERIFY2(handed, qPrintable(why));
        QCOMPARE(received.first().first().toStringList(), paths);
    }

    void noRunningCopyIsTold() {
        QTemporaryDir runtime;
        QString why;
        QVERIFY(!platform::HandPathsToRunningCopy(runtime.path() + "/personne.socket", {"/x"}, &why,
                                                  1000));
        QVERIFY(!why.isEmpty());
    }
};

QTEST_MAIN(tst_CommandLine)
#include "tst_command_line.moc"
