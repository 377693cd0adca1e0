#include "platform/PathHandoff.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
// Connections waiting to be taken while the game is busy.
constexpr int kBacklog = 50;

QString systemError(const QString& path, int error) {
    return QStringLiteral("%1 : %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// True when the process at the other end of the socket runs as this user.
bool peerIsUser(int descriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

// The address of a socket file; false when the path does not fit it.
bool socketAddress(const QByteArray& path, sockaddr_un* address) {
    *address = {};
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Reads everything the socket holds now, up to `limit` bytes in `buffer`;
// false once the other end has closed or the socket failed.
bool receiveAvailable(int descriptor, QByteArray& buffer, qint64 limit) {
    char chunk[16384];
    while (buffer.size() < limit) {
        const size_t wanted = size_t(std::min<qint64>(qint64(sizeof chunk), limit - buffer.size()));
        const ssize_t n = ::recv(descriptor, chunk, wanted, MSG_DONTWAIT);
        if (n > 0)
            buffer.append(chunk, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

} // namespace

// The list of paths as Qt's data stream (version 6.0) writes a list of
// strings: a 32-bit big-endian count, then each string as a 32-bit byte
// length (all ones for a null string) and its UTF-16 code units, big-endian.
// Read by hand, a piece at a time as it arrives: a count or a length that the
// message does not hold costs nothing, and no byte is looked at twice.
class PathListReader {
public:
    enum class State { Incomplete, Complete, Invalid };

    State read(const QByteArray& bytes) {
        for (;;) {
            if (!m_count) {
                if (!available(bytes, 4))
                    return State::Incomplete;
                const quint32 count = number(bytes);
                // Each string takes four bytes at least.
                if (count > kMaxMessageBytes / 4)
                    return State::Invalid;
                m_count = count;
            }
            if (m_paths.size() == qsizetype(*m_count))
                return State::Complete;
            if (!available(bytes, 4))
                return State::Incomplete;
            const quint32 length = qFromBigEndian<quint32>(bytes.constData() + m_offset);
            if (length == 0xffffffffu) {
                m_offset += 4;
                m_paths.append(QString());
                continue;
            }
            if (length % 2 != 0 || length > kMaxMessageBytes)
                return State::Invalid;
            if (!available(bytes, 4 + qint64(length)))
                return State::Incomplete;
            m_offset += 4;
            QString path(qsizetype(length / 2), Qt::Uninitialized);
            for (qsizetype i = 0; i < path.size(); ++i)
                path[i] = QChar(qFromBigEndian<quint16>(bytes.constData() + m_offset + 2 * i));
            m_offset += length;
            m_paths.append(path);
        }
    }
    // Where the bytes after the list begin.
    qint64 end() const { return m_offset; }
    const QStringList& paths() const { return m_paths; }

private:
    bool available(const QByteArray& bytes, qint64 size) const {
        return bytes.size() - m_offset >= size;
    }
    quint32 number(const QByteArray& bytes) {
        const quint32 value = qFromBigEndian<quint32>(bytes.constData() + m_offset);
        m_offset += 4;
        return value;
    }

    std::optional<quint32> m_count;
    qint64 m_offset = 0;
    QStringList m_paths;
};

// One later start's hand-over, from its first byte to the confirmation.
class PathReceiver::Connection : public QObject {
public:
    enum class Step { ReadingPaths, AwaitingConfirmation, Done };

    Connection(PathReceiver* receiver, int descriptor)
        : QObject(receiver), m_receiver(receiver), m_socket(descriptor),
          m_notifier(new QSocketNotifier(qintptr(descriptor), QSocketNotifier::Read, this)) {
        connect(m_notifier, &QSocketNotifier::activated, this, &Connection::readAvailable);
    }
    ~Connection() override { closeSocket(); }

    // The game closes: whatever the later start sent up to now decides.
    // Shutting the reading side first makes any later write of the other
    // start fail, so it learns that its paths were not taken.
    QStringList close() {
        QStringList taken;
        if (m_step == Step::AwaitingConfirmation) {
            ::shutdown(m_socket, SHUT_RD);
            receiveAvailable(m_socket, m_buffer, m_reader.end() + kReplySize);
            if (m_buffer.mid(m_reader.end()).startsWith(kConfirmed))
                taken = m_reader.paths();
        }
        m_step = Step::Done;
        closeSocket();
        return taken;
    }

private:
    void readAvailable() {
        // A confirmation is all that may follow the list.
        const qint64 limit =
            m_step == Step::ReadingPaths ? kMaxMessageBytes + 1 : m_reader.end() + kReplySize;
        const bool open = receiveAvailable(m_socket, m_buffer, limit);
        if (m_step == Step::ReadingPaths) {
            switch (m_reader.read(m_buffer)) {
            case PathListReader::State::Invalid:
                return finish();
            case PathListReader::State::Incomplete:
                if (!open || m_buffer.size() > kMaxMessageBytes)
                    return finish();
                return;
            case PathListReader::State::Complete:
                m_step = Step::AwaitingConfirmation;
                // A later start that gave up once it had sent everything
                // takes the answer no more.
                if (::send(m_socket, kReceived, kReplySize, MSG_NOSIGNAL | MSG_DONTWAIT) !=
                    kReplySize)
                    return abandon();
                break;
            }
        }
        if (m_step == Step::AwaitingConfirmation) {
            if (m_buffer.size() - m_reader.end() >= kReplySize) {
                const bool confirmed = m_buffer.mid(m_reader.end(), kReplySize) == kConfirmed;
                m_step = Step::Done;
                if (confirmed && !m_reader.paths().isEmpty())
                    m_receiver->take(m_reader.paths());
                return finish();
            }
            // Ended before confirming: the later start keeps its paths.
            if (!open)
                return abandon();
        }
    }

    void abandon() {
        m_step = Step::Done;
        emit m_receiver->abandoned();
        finish();
    }

    void finish() {
        m_step = Step::Done;
        m_receiver->m_connections.removeOne(this);
        closeSocket();
        deleteLater();
    }

    void closeSocket() {
        if (m_socket < 0)
            return;
        m_notifier->setEnabled(false);
        ::close(m_socket);
        m_socket = -1;
    }

    PathReceiver* m_receiver;
    int m_socket;
    QSocketNotifier* m_notifier;
    Step m_step = Step::ReadingPaths;
    QByteArray m_buffer;
    PathListReader m_reader;
};

PathReceiver::PathReceiver(QObject* parent) : QObject(parent) {}

PathReceiver::~PathReceiver() {
    closeServer();
}

bool PathReceiver::listen(const QString& socketPath) {
    closeServer();
    const auto failed = [this, &socketPath](int error) {
        m_error = systemError(socketPath, error);
        return false;
    };
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    if (!socketAddress(path, &address)) {
        m_error =
            QStringLiteral("%1 : chemin trop long pour une prise de communication").arg(socketPath);
        return false;
    }
    // Only the copy holding the lock listens: a socket file here was left
    // by a copy that died.
    if (::unlink(path.constData()) != 0 && errno != ENOENT)
        return failed(errno);

    // Made in a folder of its own with owner-only rights, given owner-only
    // rights itself, then moved into place: nobody else can reach it at any
    // moment, whatever the rights of the folder it ends up in.
    QByteArray staging =
        QFile::encodeName(QFileInfo(socketPath).absolutePath()) + "/.cartapareil-XXXXXX";
    if (!::mkdtemp(staging.data()))
        return failed(errno);
    const QByteArray stagedPath = staging + "/s";
    sockaddr_un staged{};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int error = fd < 0 ? errno : 0;
    if (!error && !socketAddress(stagedPath, &staged))
        error = ENAMETOOLONG;
    if (!error && ::bind(fd, reinterpret_cast<const sockaddr*>(&staged), sizeof staged) != 0)
        error = errno;
    if (!error && ::chmod(stagedPath.constData(), S_IRUSR | S_IWUSR) != 0)
        error = errno;
    if (!error && ::rename(stagedPath.constData(), path.constData()) != 0)
        error = errno;
    if (error)
        ::unlink(stagedPath.constData());
    ::rmdir(staging.constData());
    struct stat status {};
    if (!error && ::listen(fd, kBacklog) != 0)
        error = errno;
    if (!error && ::lstat(path.constData(), &status) != 0)
        error = errno;
    if (error) {
        if (fd >= 0)
            ::close(fd);
        return failed(error);
    }
    m_server = fd;
    m_socketPath = socketPath;
    m_socketDevice = quint64(status.st_dev);
    m_socketInode = quint64(status.st_ino);
    m_serverNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_serverNotifier, &QSocketNotifier::activated, this, &PathReceiver::takeConnection);
    m_error.clear();
    return true;
}

void PathReceiver::closeServer() {
    if (m_server < 0)
        return;
    delete m_serverNotifier;
    m_serverNotifier = nullptr;
    ::close(m_server);
    m_server = -1;
    const QByteArray path = QFile::encodeName(m_socketPath);
    struct stat status {};
    if (::lstat(path.constData(), &status) == 0 && quint64(status.st_dev) == m_socketDevice &&
        quint64(status.st_ino) == m_socketInode)
        ::unlink(path.constData());
}

void PathReceiver::takeConnection() {
    for (;;) {
        const int fd = ::accept4(m_server, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // none left, or none can be taken now
        }
        // The folder is the user's own; a process of another user in it is
        // not listened to all the same.
        if (!peerIsUser(fd)) {
            ::close(fd);
            continue;
        }
        m_connections.append(new Connection(this, fd));
    }
}

void PathReceiver::take(const QStringList& paths) {
    m_waiting.append(paths);
    // Told from the event loop, not from inside this socket's notice: the
    // game answers with boxes that run event loops of their own.
    QMetaObject::invokeMethod(this, &PathReceiver::tellReceived, Qt::QueuedConnection);
}

void PathReceiver::tellReceived() {
    if (!m_waiting.isEmpty())
        emit pathsReceived(m_waiting.takeFirst());
}

QStringList PathReceiver::stop() {
    closeServer();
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
        return systemError(socketPath, errno);
    if (!S_ISSOCK(status.st_mode))
        return QStringLiteral("%1 : n'est pas une prise de communication").arg(socketPath);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("%1 : appartient à un autre utilisateur").arg(socketPath);
    return {};
}

// Closes the socket however the hand-over ends.
class Socket {
public:
    Socket() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Connects, waiting at most waitMs for a listener with a full queue; the
// error number when it cannot.
int connectTo(int fd, const sockaddr_un& address, int waitMs) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return 0;
    if (errno != EINPROGRESS && errno != EINTR)
        return errno;
    pollfd writable{fd, POLLOUT, 0};
    if (::poll(&writable, 1, waitMs) <= 0)
        return ETIMEDOUT;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return errno;
    return error;
}

Delivery deliver(const QString& socketPath, const QStringList& paths, HandOverClock& clock,
                 const HandOverLimits& limits, QString* why) {
    if (QString problem = checkSocketFile(socketPath); !problem.isEmpty()) {
        *why = problem;
        return Delivery::NotTaken;
    }
    sockaddr_un address{};
    if (!socketAddress(QFile::encodeName(socketPath), &address)) {
        *why =
            QStringLiteral("%1 : chemin trop long pour une prise de communication").arg(socketPath);
        return Delivery::NotTaken;
    }
    Socket socket;
    const int error = socket.fd() < 0 ? errno : connectTo(socket.fd(), address, limits.pauseMs);
    if (error) {
        *why = systemError(socketPath, error);
        return Delivery::NotTaken;
    }
    if (!peerIsUser(socket.fd())) {
        *why = QStringLiteral("%1 : tenue par un autre utilisateur").arg(socketPath);
        return Delivery::NotTaken;
    }

    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << paths;
    const auto gone = [&] {
        *why = QStringLiteral("le jeu déjà ouvert a fermé la connexion");
        return Delivery::NotTaken;
    };
    // A busy game reads late: it is waited for, up to the limit.
    qint64 written = 0;
    QByteArray reply;
    for (;;) {
        while (written < message.size()) {
            const ssize_t n = ::send(socket.fd(), message.constData() + written,
                                     size_t(message.size() - written), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                written += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            else
                return gone();
        }
        const bool open = receiveAvailable(socket.fd(), reply, kReplySize);
        if (written == message.size() && reply.size() >= kReplySize)
            break;
        if (!open)
            return gone();
        if (clock.elapsedMs() >= limits.giveUpMs) {
            // Closed before confirming: the running copy will not take them.
            *why = QStringLiteral("le jeu déjà ouvert n'a pas répondu en %1 s")
                       .arg(limits.giveUpMs / 1000);
            return Delivery::Unanswered;
        }
        clock.pause(limits.pauseMs);
    }
    if (reply != kReceived) {
        *why = QStringLiteral("%1 : réponse inattendue").arg(socketPath);
        return Delivery::NotTaken;
    }
    // The confirmation decides. Once the system has taken it, it is in the
    // running copy's hands; if that copy has stopped reading (it is
    // closing), the write fails here.
    if (::send(socket.fd(), kConfirmed, kReplySize, MSG_NOSIGNAL) != kReplySize)
        return gone();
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
