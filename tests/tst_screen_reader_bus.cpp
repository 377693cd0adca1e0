// Whether a screen reader runs, asked of a real accessibility bus: a D-Bus
// daemon of the test's own, the desktop's accessibility bus launcher on it,
// and ScreenReaderEnabled set as a screen reader's switch sets it.

#include "platform/dbus/BusScreenReader.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString kService = QStringLiteral("org.a11y.Bus");

} // namespace

class TestScreenReaderBus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // A bus of the test's own: nothing of a developer's desktop is asked
        // or changed, and the settings the accessibility bus keeps are kept
        // in memory only, in a home of the test's own.
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        m_environment.insert(QStringLiteral("HOME"), m_home.path());
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        m_environment.remove(QStringLiteral("DISPLAY"));
        m_daemon.setProcessEnvironment(m_environment);
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {"--session", "--nofork", "--print-address=1"});
        QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon (Debian package dbus) is needed");
        QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 30000);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
        m_bus = QDBusConnection::connectToBus(m_address, QStringLiteral("test"));
        QVERIFY(m_bus.isConnected());
    }

    void cleanupTestCase() {
        stopLauncher();
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // No accessibility bus, no screen reader; and asking never starts one.
    void noBusNoReader() {
        platform::BusScreenReader reader(nullptr, m_address);
        QVERIFY(!reader.isRunning());
        QVERIFY(!m_bus.interface()->isServiceRegistered(kService));
    }

    // The bus starting after the question, the switch set on and off, and the
    // bus ending with it on: each followed, each change told.
    void followsTheBus() {
        platform::BusScreenReader reader(nullptr, m_address);
        int told = 0;
        reader.setListener([&] { ++told; });
        QVERIFY(!reader.isRunning());
        startLauncher();
        setScreenReaderEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(reader.isRunning(), 30000);
        QCOMPARE(told, 1);
        setScreenReaderEnabled(false);
        QTRY_VERIFY_WITH_TIMEOUT(!reader.isRunning(), 30000);
        QCOMPARE(told, 2);
        setScreenReaderEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(reader.isRunning(), 30000);
        stopLauncher();
        QTRY_VERIFY_WITH_TIMEOUT(!reader.isRunning(), 30000);
        QCOMPARE(told, 4);
    }

    // A screen reader already running when the game first asks.
    void readerAlreadyRunning() {
        startLauncher();
        setScreenReaderEnabled(true);
        platform::BusScreenReader reader(nullptr, m_address);
        QVERIFY(reader.isRunning());
        stopLauncher();
    }

private:
    void startLauncher() {
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_launcher.setProcessEnvironment(environment);
        m_launcher.start(kLauncher, {QStringLiteral("--launch-immediately")});
        QVERIFY2(m_launcher.waitForStarted(),
                 "at-spi-bus-launcher (Debian package at-spi2-core) is needed");
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.interface()->isServiceRegistered(kService), 30000);
    }

    void stopLauncher() {
        if (m_launcher.state() == QProcess::NotRunning)
            return;
        m_launcher.terminate();
        m_launcher.waitForFinished();
        QTRY_VERIFY_WITH_TIMEOUT(!m_bus.interface()->isServiceRegistered(kService), 30000);
    }

    void setScreenReaderEnabled(bool on) {
        QDBusMessage set = QDBusMessage::createMethodCall(
            kService, QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        set << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled")
            << QVariant::fromValue(QDBusVariant(on));
        const QDBusMessage reply = m_bus.call(set);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QProcess m_daemon;
    QProcess m_launcher;
    QString m_address;
    QDBusConnection m_bus{QString()};
};

QTEST_GUILESS_MAIN(TestScreenReaderBus)
#include "tst_screen_reader_bus.moc"
