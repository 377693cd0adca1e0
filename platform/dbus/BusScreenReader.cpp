#include "platform/dbus/BusScreenReader.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace platform {

namespace {

const QString kService = QStringLiteral("org.a11y.Bus");
const QString kPath = QStringLiteral("/org/a11y/bus");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kProperty = QStringLiteral("ScreenReaderEnabled");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// The bus answers in a few milliseconds; a bus that hangs holds the game up
// no longer than this, once.
constexpr int kAnswerMs = 500;

} // namespace

BusScreenReader::BusScreenReader(QObject* parent, const QString& busAddress)
    : QObject(parent), m_address(busAddress) {}

bool BusScreenReader::isRunning() {
    // Followed from the first question only: a game never played by ear
    // never asks the bus.
    if (!m_following)
        follow();
    return m_running;
}

void BusScreenReader::setListener(std::function<void()> listener) {
    m_listener = std::move(listener);
}

void BusScreenReader::follow() {
    m_following = true;
    m_bus = m_address.isEmpty()
                ? QDBusConnection::sessionBus()
                : QDBusConnection::connectToBus(m_address, QStringLiteral("cartapareil-a11y"));
    if (!m_bus.isConnected())
        return;
    m_bus.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    // The accessibility bus may start after the game, or end before it.
    m_watcher = new QDBusServiceWatcher(kService, m_bus,
                                        QDBusServiceWatcher::WatchForRegistration |
                                            QDBusServiceWatcher::WatchForUnregistration,
                                        this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { read(); });
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { setRunning(false); });
    read();
}

void BusScreenReader::read() {
    QDBusMessage get =
        QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Get"));
    get << kStatus << kProperty;
    // Asking never starts the accessibility bus: a desktop without one has
    // no screen reader.
    get.setAutoStartService(false);
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kAnswerMs);
    bool running = false;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        running = reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
    setRunning(running);
}

void BusScreenReader::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                        const QStringList& invalidated) {
    if (interface != kStatus)
        return;
    const auto found = changed.constFind(kProperty);
    if (found != changed.constEnd())
        setRunning(found->toBool());
    else if (invalidated.contains(kProperty))
        read();
}

void BusScreenReader::setRunning(bool running) {
    if (running == m_running)
        return;
    m_running = running;
    if (m_listener)
        m_listener();
}

} // namespace platform
