#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

// A later start of the game hands its command-line paths to the copy already
// running, through a local socket beside the single-instance lock.
namespace platform {

// Listens in the running copy. Only the copy holding the lock listens, so a
// socket file found at the path was left by a copy that died: it is removed.
class PathReceiver : public QObject {
    Q_OBJECT
public:
    explicit PathReceiver(QObject* parent = nullptr);
    // False (with a reason in error()) when nothing can listen there.
    bool listen(const QString& socketPath);
    QString error() const { return m_error; }

signals:
    void pathsReceived(const QStringList& paths);

private:
    void takeConnection();
    QLocalServer* m_server = nullptr;
    QString m_error;
};

// Sends the paths to the copy listening at the socket path and returns once
// they are delivered; false, with a reason, when no copy listens there.
bool HandPathsToRunningCopy(const QString& socketPath, const QStringList& paths,
                            QString* error = nullptr, int timeoutMs = 5000);

} // namespace platform
