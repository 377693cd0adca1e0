#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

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
    m_lock = std::make_unique<QLockFile>(m_path);
    // A lock left by a copy that died is taken over at once.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() == QLockFile::LockFailedError) {
        m_lock->removeStaleLockFile();
        if (m_lock->tryLock(0))
            return true;
    }
    m_lock.reset();
    return false;
}

} // namespace platform
