#include "platform/SingleInstance.h"

#include "platform/InstanceFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kPrefix[] = "cartapareil-";
constexpr int kKeyDigits = 16;
constexpr char kSocketSuffix[] = ".socket";
static_assert(sizeof kPrefix - 1 + kKeyDigits + sizeof kSocketSuffix - 1 ==
                  kLongestInstanceFileName,
              "the instance folder is chosen for a socket name of this length");

QString stemFor(const QString& programDirectory, const QString& folder) {
    const QByteArray key = QCryptographicHash::hash(QDir(programDirectory).absolutePath().toUtf8(),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(kKeyDigits);
    return folder + u'/' + QLatin1String(kPrefix) + QString::fromLatin1(key);
}

} // namespace

SingleInstance::SingleInstance(const QString& programDirectory) {
    const InstanceFolder folder = UserInstanceFolder();
    m_folder = folder.path;
    m_folderProblem = folder.problem;
    // Without a folder there is nothing to lock: the paths only name where
    // the lock would have been, for the log line.
    const QString stem =
        stemFor(programDirectory, m_folder.isEmpty() ? QStringLiteral("(aucun)") : m_folder);
    m_path = stem + ".lock";
    m_socketPath = stem + QLatin1String(kSocketSuffix);
}

SingleInstance::SingleInstance(const QString& programDirectory, const QString& lockFolder)
    : m_folder(lockFolder) {
    const QString stem = stemFor(programDirectory, lockFolder);
    m_path = stem + ".lock";
    m_socketPath = stem + QLatin1String(kSocketSuffix);
}

void SingleInstance::release() {
    m_lock.reset();
}

SingleInstance::Outcome SingleInstance::acquire() {
    if (m_lock)
        return Outcome::Acquired;
    m_error.clear();
    // Not being able to look is no sign of another copy: the game starts.
    const auto unavailable = [this](const QString& why) {
        m_error = why;
        return Outcome::Unavailable;
    };
    const auto systemError = [this](int error) {
        return QStringLiteral("%1 : %2").arg(m_path, QString::fromLocal8Bit(std::strerror(error)));
    };
    if (!m_folderProblem.isEmpty())
        return unavailable(m_folderProblem);
    if (const QString problem = CheckOwnFolder(m_folder); !problem.isEmpty())
        return unavailable(problem);
    // A lock nobody can reach through the socket would keep a later start
    // waiting for a hand-over that cannot come.
    if (!FolderHoldsSocket(m_folder))
        return unavailable(
            QStringLiteral("%1 : chemin trop long pour la prise de communication du jeu")
                .arg(m_socketPath));

    // An advisory lock on an open file: taking it writes nothing to the disk,
    // so it costs the start-up no wait for the disk, and the system drops it
    // when the process ends, however it ends. A link, a pipe or a file of
    // another user in its place is never locked: whoever owns it could hold
    // the lock for ever.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return unavailable(systemError(errno));
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return unavailable(QStringLiteral("%1 : %2").arg(m_path, file->errorString()));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return unavailable(systemError(errno));
    if (!S_ISREG(status.st_mode))
        return unavailable(QStringLiteral("%1 : n'est pas un fichier ordinaire").arg(m_path));
    if (status.st_uid != ::geteuid())
        return unavailable(QStringLiteral("%1 : appartient à un autre utilisateur").arg(m_path));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return Outcome::HeldByOther;
        return unavailable(systemError(errno));
    }
    m_lock = std::move(file);
    return Outcome::Acquired;
}

} // namespace platform
