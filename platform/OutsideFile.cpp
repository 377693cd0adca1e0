#include "platform/OutsideFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileProblem problemOfOpenError(int error, Links links) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: // a folder on the way is missing or is a file
        return FileProblem::Missing;
    case ELOOP:
        // With O_NOFOLLOW, the name is a link; followed, links that loop.
        return links == Links::Refuse ? FileProblem::Link : FileProblem::OtherError;
    case EACCES:
    case EPERM:
        return FileProblem::NoPermission;
    case ENXIO: // a socket, or a device with nothing behind it
    case ENODEV:
        return FileProblem::NotRegular;
    case EISDIR:
        return FileProblem::Directory;
    default:
        return FileProblem::OtherError;
    }
}

OpenedFile failed(FileProblem problem, int error = 0) {
    OpenedFile opened;
    opened.problem = problem;
    opened.error = error;
    return opened;
}

// Writes all of `bytes`, however the kernel splits the write.
bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, static_cast<size_t>(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        size -= done;
    }
    return true;
}

} // namespace

QString OpenedFile::errorText() const {
    return QString::fromLocal8Bit(std::strerror(error));
}

OpenedFile openOutsideFile(const QString& path, Links links, qint64 maxBytes) {
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer; it
    // is lifted once the file is known to be a regular one.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(path).constData(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        return failed(problemOfOpenError(error, links), error);
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return failed(FileProblem::OtherError, error);
    }
    FileProblem problem = FileProblem::None;
    if (S_ISDIR(info.st_mode))
        problem = FileProblem::Directory;
    else if (!S_ISREG(info.st_mode))
        problem = FileProblem::NotRegular;
    else if (maxBytes >= 0 && info.st_size > maxBytes)
        problem = FileProblem::TooLarge;
    if (problem != FileProblem::None) {
        ::close(fd);
        OpenedFile opened = failed(problem);
        opened.size = info.st_size;
        return opened;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(fd);
        return failed(FileProblem::OtherError, error);
    }
    // The name is kept so that a picture reader can still tell a format by
    // its suffix; the file read is the one opened here.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(FileProblem::OtherError, EIO);
    }
    OpenedFile opened;
    opened.file = std::move(file);
    opened.size = info.st_size;
    opened.mode = info.st_mode & 07777;
    return opened;
}

QString fileProblemWords(FileProblem problem) {
    switch (problem) {
    case FileProblem::None:
        return {};
    case FileProblem::Missing:
        return QStringLiteral("il n'existe pas");
    case FileProblem::Link:
        return QStringLiteral("c'est un lien vers un autre fichier");
    case FileProblem::Directory:
        return QStringLiteral("c'est un dossier");
    case FileProblem::NotRegular:
        return QStringLiteral("ce n'est pas un fichier ordinaire");
    case FileProblem::NoPermission:
        return QStringLiteral("vous n'avez pas le droit de le lire");
    case FileProblem::TooLarge:
        return QStringLiteral("il est trop gros");
    case FileProblem::DiskFull:
        return QStringLiteral("le disque est plein");
    case FileProblem::QuotaFull:
        return QStringLiteral("votre place sur le disque est épuisée");
    case FileProblem::ReadOnlyDisk:
        return QStringLiteral("le disque ne peut être que lu");
    case FileProblem::OtherError:
        return QStringLiteral("il ne peut pas être lu");
    }
    return {};
}

FileProblem problemOfError(int error) {
    switch (error) {
    case 0:
        return FileProblem::None;
    case ENOSPC:
    // A size limit of the disk or of the session: to the player, no room
    // for the file.
    case EFBIG:
        return FileProblem::DiskFull;
    case EDQUOT:
        return FileProblem::QuotaFull;
    case EACCES:
    case EPERM:
        return FileProblem::NoPermission;
    case EROFS:
        return FileProblem::ReadOnlyDisk;
    case EISDIR:
        return FileProblem::Directory;
    default:
        return FileProblem::OtherError;
    }
}

WriteResult replaceFile(const QString& path, const QByteArray& bytes, int mode) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const auto failure = [](int error) { return WriteResult{problemOfError(error), error}; };

    // O_EXCL with O_CREAT never opens a name that exists, a link included.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = QFile::encodeName(
            folder + QStringLiteral("/.") + info.fileName() +
            QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
        fd = ::open(temporary.constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            return failure(errno);
    }
    if (fd < 0)
        return failure(EEXIST);

    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return failure(error);
    };
    // The old file's permission bits, so that a file readable by others stays so.
    if (mode >= 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0)
        return abandon(errno);
    if (!writeAll(fd, bytes.constData(), bytes.size()))
        return abandon(errno);
    // On the disk before the name moves: a crash then leaves the old file or
    // the new one, never an empty one.
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failure(error);
    }
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failure(error);
    }
    // The rename itself reaches the disk with its folder.
    const int folderFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

} // namespace platform
