#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/file.h>

namespace platform {

namespace {

QString runtimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

} // namespace

SingleInstance::SingleInstance(const QString& programDirectory)
    : SingleInstance(programDirectory, runtimeFolder()) {}

SingleInstance::SingleInstance(const QString& programDirectory, const QString& lockFolder) {
    const QByteArray key = QCryptographicHash::hash(QDir(programDirectory).absolutePath().toUtf8(),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(16);
    const QString stem = lockFolder + "/cartapareil-" + QString::fromLatin1(key);
    m_path = stem + ".lock";
    m_socketPath = stem + ".socket";
}

SingleInstance::Outcome SingleInstance::acquire() {
    if (m_lock)
        return Outcome::Acquired;
    m_error.clear();
    // An advisory lock on an open file: taking it writes nothing to the disk,
    // so it costs the start-up no wait for the disk, and the system drops it
    // when the process ends, however it ends.
    auto file = std::make_unique<QFile>(m_path);
    // A lock file left by another user may be only readable: locking needs no more.
    if (!file->open(QIODevice::ReadWrite) && !file->open(QIODevice::ReadOnly)) {
        // Not being able to look is no sign of another copy: the game starts.
        m_error = QStringLiteral("%1: %2").arg(m_path, file->errorString());
        return Outcome::Unavailable;
    }
    if (::flock(file->handle(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return Outcome::HeldByOther;
        m_error =
            QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return Outcome::Unavailable;
    }
    m_lock = std::move(file);
    return Outcome::Acquired;
}

} // namespace platform
