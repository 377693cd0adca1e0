#pragma once

#include "platform/ScreenReader.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QDBusServiceWatcher;

namespace platform {

// Whether a screen reader runs, as the desktop's accessibility bus says it:
// the ScreenReaderEnabled property of org.a11y.Status on /org/a11y/bus, on
// the session bus, read at the first question and followed as it changes.
// Qt's own accessibility being active says less: tools that are no screen
// reader switch it on too. No accessibility bus, no screen reader.
class BusScreenReader final : public QObject, public IScreenReader {
    Q_OBJECT
public:
    // The session bus, or the bus at that address (a test's own).
    explicit BusScreenReader(QObject* parent = nullptr, const QString& busAddress = {});

    bool isRunning() override;
    void setListener(std::function<void()> listener) override;

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated);

private:
    void follow();
    void read();
    void setRunning(bool running);

    QString m_address;
    QDBusConnection m_bus{QString()};
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_following = false;
    bool m_running = false;
    std::function<void()> m_listener;
};

} // namespace platform
