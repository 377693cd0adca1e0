#include "platform/PathHandoff.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace platform {

namespace {

// Far more than any command line; a stranger's stream is not read for ever.
constexpr qint64 kMaxMessageBytes = 4 * 1024 * 1024;

} // namespace

PathReceiver::PathReceiver(QObject* parent) : QObject(parent), m_server(new QLocalServer(this)) {
    connect(m_server, &QLocalServer::newConnection, this, &PathReceiver::takeConnection);
}

bool PathReceiver::listen(const QString& socketPath) {
    m_server->close();
    QLocalServer::removeServer(socketPath);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath)) {
        m_error = QStringLiteral("%1: %2").arg(socketPath, m_server->errorString());
        return false;
    }
    m_error.clear();
    return true;
}

void PathReceiver::takeConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxMessageBytes) {
                socket->abort();
                return;
            }
            QDataStream stream(socket);
            stream.setVersion(QDataStream::Qt_6_0);
            stream.startTransaction();
            QStringList paths;
            stream >> paths;
            if (!stream.commitTransaction())
                return; // the rest is still on its way
            socket->write("ok");
            socket->flush();
            // Told from the event loop, not from inside this socket's signal:
            // the game answers with boxes that run event loops of their own.
            QMetaObject::invokeMethod(
                this, [this, paths] { emit pathsReceived(paths); }, Qt::QueuedConnection);
        });
    }
}

bool HandPathsToRunningCopy(const QString& socketPath, const QStringList& paths, QString* error,
                            int timeoutMs) {
    QLocalSocket socket;
    const auto fail = [&socket, error] {
        if (error)
            *error = socket.errorString();
        return false;
    };
    // The running copy may still be starting: it listens once its window has
    // loaded, so a refused connection is tried again for a while.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(timeoutMs))
            break;
        if (waited.elapsed() >= timeoutMs)
            return fail();
        QThread::msleep(100);
    }
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << paths;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return fail();
    // The running copy answers once it has the whole list.
    while (socket.bytesAvailable() < 2) {
        if (!socket.waitForReadyRead(timeoutMs))
            return fail();
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace platform
