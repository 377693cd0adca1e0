#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <sys/file.h>

namespace platform {

SingleInstance::SingleInstance(const QString& programDirectory) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key = QCryptographicHash::hash(QDir(programDirectory).absolutePath().toUtf8(),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(16);
    m_path = folder + "/cartapareil-" + QString::fromLatin1(key) + ".lock";
}

bool SingleInstance::acquire() {
    if (m_lock)
        return true;
    // An advisory lock on an open file: taking it writes nothing to the disk,
    // so it costs the start-up no wait for the disk, and the system drops it
    // when the process ends, however it ends.
    auto file = std::make_unique<QFile>(m_path);
    // A lock file left by another user may be only readable: locking needs no more.
    if (!file->open(QIODevice::ReadWrite) && !file->open(QIODevice::ReadOnly))
        return false;
    if (::flock(file->handle(), LOCK_EX | LOCK_NB) != 0)
        return false;
    m_lock = std::move(file);
    return true;
}

} // namespace platform
