#include "platform/InstanceFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemError(const QString& path, int error) {
    return QStringLiteral("%1 : %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// The parent of the game's own folder: if others could write there, they
// could put a folder of their own in its place.
QString checkParent(const QString& folder) {
    const QString parent = QFileInfo(folder).absolutePath();
    struct stat status {};
    if (::stat(QFile::encodeName(parent).constData(), &status) != 0)
        return systemError(parent, errno);
    if ((status.st_uid != ::geteuid() && status.st_uid != 0) || (status.st_mode & S_IWOTH))
        return QStringLiteral("%1 : dossier ouvert à d'autres utilisateurs").arg(parent);
    return {};
}

} // namespace

bool FolderHoldsSocket(const QString& folder) {
    // The address also keeps a final zero byte.
    constexpr qsizetype room = qsizetype(sizeof(sockaddr_un::sun_path)) - 1;
    return QFile::encodeName(folder).size() + 1 + kLongestInstanceFileName <= room;
}

QString CheckOwnFolder(const QString& folder) {
    struct stat status {};
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return systemError(folder, errno);
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 : n'est pas un dossier").arg(folder);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("%1 : appartient à un autre utilisateur").arg(folder);
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("%1 : d'autres utilisateurs peuvent y écrire").arg(folder);
    return {};
}

InstanceFolder ChooseInstanceFolder(const QString& runtimeFolder, const QString& fallbackFolder) {
    // A runtime folder too deep for the socket would leave the game with a
    // lock but no hand-over: a later start would wait for a listener that
    // never comes. The private folder takes its place, as for one not the user's.
    if (!runtimeFolder.isEmpty() && QDir::isAbsolutePath(runtimeFolder) &&
        CheckOwnFolder(runtimeFolder).isEmpty() &&
        FolderHoldsSocket(QDir::cleanPath(runtimeFolder)))
        return {QDir::cleanPath(runtimeFolder), {}};

    if (fallbackFolder.isEmpty() || !QDir::isAbsolutePath(fallbackFolder))
        return {{}, QStringLiteral("aucun dossier personnel pour le verrou d'instance unique")};
    const QString folder = QDir::cleanPath(fallbackFolder);
    // Never a shorter folder that others share, nor a socket without a file
    // (an abstract address has no rights): the game starts without a lock.
    if (!FolderHoldsSocket(folder))
        return {{},
                QStringLiteral("%1 : chemin trop long pour la prise de communication du jeu")
                    .arg(folder)};
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (QString problem = checkParent(folder); !problem.isEmpty())
        return {{}, problem};
    const QByteArray encoded = QFile::encodeName(folder);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return {{}, systemError(folder, errno)};
    struct stat status {};
    // A folder of the user's own that a changed mask left open is closed
    // again; what it already holds is checked file by file before use.
    if (::lstat(encoded.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == ::geteuid() && (status.st_mode & 077) != 0)
        ::chmod(encoded.constData(), 0700);
    if (QString problem = CheckOwnFolder(folder); !problem.isEmpty())
        return {{}, problem};
    return {folder, {}};
}

InstanceFolder UserInstanceFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return ChooseInstanceFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                cache.isEmpty() ? QString()
                                                : cache + QStringLiteral("/cartapareil/instance"));
}

} // namespace platform
