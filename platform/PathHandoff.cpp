#include "platform/PathHandoff.h"

#include <QDataStream>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Far more than any command line; a stranger's stream is not read for ever.
constexpr qint64 kMaxMessageBytes = 4 * 1024 * 1024;
// The running copy's answer once it holds the whole list, and the later
// start's confirmation that it saw it.
constexpr char kReceived[] = "ok";
constexpr char kConfirmed[] = "go";
constexpr qint64 kReplySize = 2;

// True when the process at the other end of the socket runs as this user.
bool peerIsUser(qintptr descriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

} // namespace

// One later start's hand-over, from its first byte to the confirmation.
class PathReceiver::Connection : public QObject {
public:
    enum class Step { ReadingPaths, AwaitingConfirmation, Done };

    Connection(PathReceiver* receiver, QLocalSocket* socket)
        : QObject(receiver), m_receiver(receiver), m_socket(socket) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::readyRead, this, &Connection::read);
        connect(socket, &QLocalSocket::disconnected, this, &Connection::ended);
    }

    // The game closes: whatever the later start sent up to now decides.
    // Shutting the reading side first makes any later write of the other
    // start fail, so it learns that its paths were not taken.
    QStringList close() {
        QStringList taken;
        if (m_step == Step::AwaitingConfirmation) {
            ::shutdown(int(m_socket->socketDescriptor()), SHUT_RD);
            QByteArray rest = m_socket->readAll();
            char buffer[16];
            for (ssize_t n; (n = ::recv(int(m_socket->socketDescriptor()), buffer, sizeof buffer,
                                        MSG_DONTWAIT)) > 0;)
                rest.append(buffer, n);
            if (rest.startsWith(kConfirmed))
                taken = m_paths;
        }
        m_step = Step::Done;
        m_socket->abort();
        return taken;
    }

private:
    void read() {
        if (m_step == Step::ReadingPaths) {
            if (m_socket->bytesAvailable() > kMaxMessageBytes)
                return finish();
            QDataStream stream(m_socket);
            stream.setVersion(QDataStream::Qt_6_0);
            stream.startTransaction();
            QStringList paths;
            stream >> paths;
            if (!stream.commitTransaction())
                return; // the rest is still on its way
            m_paths = paths;
            m_step = Step::AwaitingConfirmation;
            m_socket->write(kReceived, kReplySize);
            m_socket->flush();
        }
        if (m_step == Step::AwaitingConfirmation && m_socket->bytesAvailable() >= kReplySize) {
            const bool confirmed = m_socket->read(kReplySize) == kConfirmed;
            m_step = Step::Done;
            if (confirmed && !m_paths.isEmpty())
                m_receiver->take(m_paths);
            finish();
        }
    }

    void ended() {
        if (m_step == Step::AwaitingConfirmation) {
            // Whatever came with the end is read first: a confirmation may
            // precede it.
            read();
            if (m_step == Step::AwaitingConfirmation) {
                m_step = Step::Done;
                emit m_receiver->abandoned();
            }
        }
        finish();
    }

    void finish() {
        m_step = Step::Done;
        m_receiver->m_connections.removeOne(this);
        m_socket->disconnect(this);
        m_socket->abort();
        deleteLater();
    }

    PathReceiver* m_receiver;
    QLocalSocket* m_socket;
    Step m_step = Step::ReadingPaths;
    QStringList m_paths;
};

PathReceiver::PathReceiver(QObject* parent) : QObject(parent), m_server(new QLocalServer(this)) {
    connect(m_server, &QLocalServer::newConnection, this, &PathReceiver::takeConnection);
}

PathReceiver::~PathReceiver() = default;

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
        // The folder is the user's own; a process of another user in it is
        // not listened to all the same.
        if (!peerIsUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_connections.append(new Connection(this, socket));
    }
}

void PathReceiver::take(const QStringList& paths) {
    m_waiting.append(paths);
    // Told from the event loop, not from inside this socket's signal: the
    // game answers with boxes that run event loops of their own.
    QMetaObject::invokeMethod(this, &PathReceiver::tellReceived, Qt::QueuedConnection);
}

void PathReceiver::tellReceived() {
    if (!m_waiting.isEmpty())
        emit pathsReceived(m_waiting.takeFirst());
}

QStringList PathReceiver::stop() {
    m_server->close();
    QStringList notOpened;
    for (const QStringList& paths : std::as_const(m_waiting))
        notOpened += paths;
    m_waiting.clear();
    const QList<Connection*> connections = std::exchange(m_connections, {});
    for (Connection* connection : connections) {
        notOpened += connection->close();
        connection->deleteLater();
    }
    return notOpened;
}

void SystemHandOverClock::pause(int ms) {
    QThread::msleep(static_cast<unsigned long>(ms));
}

namespace {

enum class Delivery {
    Delivered,  // the running copy took the paths
    NotTaken,   // nobody listens, or the listener let them go: it may be closing
    Unanswered, // the listener kept silent until the end of the wait
};

// A socket file in the user's folder, of the user's own.
QString checkSocketFile(const QString& socketPath) {
    struct stat status {};
    if (::lstat(QFile::encodeName(socketPath).constData(), &status) != 0)
        return QStringLiteral("%1 : %2").arg(socketPath,
                                             QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISSOCK(status.st_mode))
        return QStringLiteral("%1 : n'est pas une prise de communication").arg(socketPath);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("%1 : appartient à un autre utilisateur").arg(socketPath);
    return {};
}

Delivery deliver(const QString& socketPath, const QStringList& paths, HandOverClock& clock,
                 const HandOverLimits& limits, QString* why) {
    if (QString problem = checkSocketFile(socketPath); !problem.isEmpty()) {
        *why = problem;
        return Delivery::NotTaken;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (socket.state() == QLocalSocket::ConnectingState)
        socket.waitForConnected(limits.pauseMs);
    if (socket.state() != QLocalSocket::ConnectedState) {
        *why = QStringLiteral("%1 : %2").arg(socketPath, socket.errorString());
        return Delivery::NotTaken;
    }
    if (!peerIsUser(socket.socketDescriptor())) {
        socket.abort();
        *why = QStringLiteral("%1 : tenue par un autre utilisateur").arg(socketPath);
        return Delivery::NotTaken;
    }

    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << paths;
    socket.write(message);
    const auto gone = [&] {
        *why = QStringLiteral("le jeu déjà ouvert a fermé la connexion");
        return Delivery::NotTaken;
    };
    // A busy game reads late: it is waited for, up to the limit.
    for (;;) {
        socket.waitForBytesWritten(0);
        socket.waitForReadyRead(0);
        if (socket.bytesToWrite() == 0 && socket.bytesAvailable() >= kReplySize)
            break;
        if (socket.state() != QLocalSocket::ConnectedState)
            return gone();
        if (clock.elapsedMs() >= limits.giveUpMs) {
            // Closed before confirming: the running copy will not take them.
            socket.abort();
            *why = QStringLiteral("le jeu déjà ouvert n'a pas répondu en %1 s")
                       .arg(limits.giveUpMs / 1000);
            return Delivery::Unanswered;
        }
        clock.pause(limits.pauseMs);
    }
    if (socket.read(kReplySize) != kReceived) {
        socket.abort();
        *why = QStringLiteral("%1 : réponse inattendue").arg(socketPath);
        return Delivery::NotTaken;
    }
    // The confirmation decides. Written straight to the socket: once the
    // system has taken it, it is in the running copy's hands; if that copy
    // has stopped reading (it is closing), the write fails here.
    if (::send(int(socket.socketDescriptor()), kConfirmed, kReplySize, MSG_NOSIGNAL) !=
        kReplySize) {
        socket.abort();
        return gone();
    }
    socket.disconnectFromServer();
    return Delivery::Delivered;
}

} // namespace

HandOver HandOverOrTakeLock(SingleInstance& instance, const QStringList& paths,
                            HandOverClock& clock, const HandOverLimits& limits) {
    HandOver outcome;
    for (;;) {
        switch (deliver(instance.socketPath(), paths, clock, limits, &outcome.why)) {
        case Delivery::Delivered:
            outcome.result = HandOver::Result::Handed;
            outcome.why.clear();
            return outcome;
        case Delivery::Unanswered:
            outcome.result = HandOver::Result::Failed;
            return outcome;
        case Delivery::NotTaken:
            break;
        }
        // Nobody took the paths: the running copy is closing, or still
        // starting. The first one to free the lock or to listen is taken.
        outcome.lock = instance.acquire();
        if (outcome.lock != SingleInstance::Outcome::HeldByOther) {
            outcome.result = HandOver::Result::LockTaken;
            outcome.why.clear();
            return outcome;
        }
        if (clock.elapsedMs() >= limits.giveUpMs) {
            outcome.result = HandOver::Result::Failed;
            outcome.why = QStringLiteral("%1 ; le verrou est toujours pris après %2 s")
                              .arg(outcome.why)
                              .arg(limits.giveUpMs / 1000);
            return outcome;
        }
        clock.pause(limits.pauseMs);
    }
}

} // namespace platform
