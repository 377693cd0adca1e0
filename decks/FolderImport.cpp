#include "decks/FolderImport.h"

#include "decks/Folder.h"
#include "decks/Names.h"
#include "platform/FileNames.h"

#include "themes/ThemeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace decks {

int PairsOfPictures(const QStringList& pictureFiles) {
    const QSet<QString> present(pictureFiles.cbegin(), pictureFiles.cend());
    QSet<QString> used;
    int pairs = 0;
    for (const QString& file : pictureFiles) {
        if (CountsAsBackInScan(file) || used.contains(file))
            continue;
        used.insert(file);
        const QString partner = PartnerName(file);
        if (!partner.isEmpty() && partner != file && present.contains(partner) &&
            !CountsAsBackInScan(partner))
            used.insert(partner);
        ++pairs;
    }
    return pairs;
}

QString DeckFolderName(const QString& wanted) {
    return platform::SafeFileName(wanted, QStringLiteral("Images"));
}

QString FreeDeckName(const QString& decksFolder, const QString& name) {
    const QDir decks(decksFolder);
    return themes::NumberedName(name, [&decks](const QString& candidate) {
        const QFileInfo entry(decks.filePath(candidate));
        return entry.exists() || entry.isSymLink();
    });
}

qint64 MaxPictureBytes() {
    const int megabytes = QImageReader::allocationLimit();
    // 0 lifts Qt's limit; a picture from outside still gets the room Qt gives by default.
    return qint64(megabytes > 0 ? megabytes : 128) * 1024 * 1024;
}

namespace {

QString quoted(const QString& name) {
    return QStringLiteral("« ") + name + QStringLiteral(" »");
}

// Why an entry of that mode (after links) is no picture file, or empty.
QString kindProblem(mode_t mode, qint64 size) {
    if (!S_ISREG(mode)) {
        const QString what = S_ISDIR(mode)    ? QStringLiteral("c'est un dossier")
                             : S_ISFIFO(mode) ? QStringLiteral("c'est un tube nommé")
                             : S_ISCHR(mode) || S_ISBLK(mode)
                                 ? QStringLiteral("c'est un périphérique")
                             : S_ISSOCK(mode) ? QStringLiteral("c'est une prise réseau locale")
                                              : QStringLiteral("type inconnu");
        return QStringLiteral("n'est pas un fichier ordinaire (%1)").arg(what);
    }
    if (size > MaxPictureBytes())
        return QStringLiteral("est trop gros pour une image (%1 Mo ; au plus %2 Mo)")
            .arg(QString::number((size + 1024 * 1024 - 1) / (1024 * 1024)),
                 QString::number(MaxPictureBytes() / (1024 * 1024)));
    return {};
}

QString copyFailed(const QString& name) {
    return QStringLiteral("la copie de %1 a échoué (disque plein ou fichier illisible ?)")
        .arg(quoted(name));
}

// A link is removed, never followed: the deck it pointed at is not ours.
bool removeEntry(const QString& path) {
    const QFileInfo entry(path);
    if (entry.isSymLink() || !entry.isDir())
        return QFile::remove(path);
    return QDir(path).removeRecursively();
}

} // namespace

namespace {

QString fileProblem(const QString& path, bool picture) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0)
        return QStringLiteral("n'existe pas");
    if (::stat(native.constData(), &info) != 0)
        return QStringLiteral("est un lien vers rien");
    const QString kind = kindProblem(info.st_mode, picture ? info.st_size : 0);
    if (!kind.isEmpty())
        return kind;
    if (::access(native.constData(), R_OK) != 0)
        return QStringLiteral("ne peut pas être lu (droits d'accès)");
    return {};
}

} // namespace

QString FileKindProblem(const QString& path) {
    return fileProblem(path, false);
}

QString PictureFileProblem(const QString& path) {
    return fileProblem(path, true);
}

QList<RefusedPicture> RefusedPictures(const QString& folderPath) {
    QList<RefusedPicture> refused;
    const QDir folder(folderPath);
    const QStringList names = folder.entryList(
        QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (!IsPictureName(name))
            continue;
        const QString reason = PictureFileProblem(folder.filePath(name));
        if (!reason.isEmpty())
            refused.append({name, reason});
    }
    return refused;
}

QString CopyPictureFile(const QString& from, const QString& to, const CopyCancelled& cancelled) {
    const QString name = QFileInfo(from).fileName();
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    const int fd =
        ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return copyFailed(name);
    // The path may have changed since it was looked at: what counts is what was opened.
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return copyFailed(name);
    }
    const QString kind = kindProblem(info.st_mode, info.st_size);
    if (!kind.isEmpty()) {
        ::close(fd);
        return quoted(name) + u' ' + kind;
    }
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return copyFailed(name);
    }
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return copyFailed(name);
    // In pieces, so that a folder of large photos never sits whole in memory,
    // and a cancel is heard within one piece.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        if (cancelled && cancelled()) {
            out.cancelWriting();
            return QStringLiteral("annulé");
        }
        const qint64 got = in.read(piece.data(), piece.size());
        if (got < 0) {
            out.cancelWriting();
            return copyFailed(name);
        }
        if (got == 0)
            break;
        total += got;
        // A file that grows while it is read is cut off where a picture must end.
        if (total > MaxPictureBytes()) {
            out.cancelWriting();
            return quoted(name) + u' ' + kindProblem(S_IFREG, total);
        }
        if (out.write(piece.constData(), got) != got) {
            out.cancelWriting();
            return copyFailed(name);
        }
    }
    return out.commit() ? QString() : copyFailed(name);
}

bool MoveToTrash(const QString& path) {
    return QFile::moveToTrash(path);
}

DeckCopy CopyDeck(const QStringList& files, const QString& decksFolder, const QString& name,
                  bool replace, const DeckCopyHooks& hooks) {
    QDir decks(decksFolder);
    const QString target = decks.filePath(name);
    const auto failed = [](const QString& why) { return DeckCopy{false, false, why, {}}; };
    const auto cancelled = [&hooks] { return hooks.cancelled && hooks.cancelled(); };
    const DeckCopy stopped{false, true, {}, {}};
    if (!QFileInfo(decksFolder).isDir())
        return failed(QStringLiteral("le dossier des jeux « %1 » n'existe pas")
                          .arg(QDir::toNativeSeparators(decksFolder)));

    // Hidden (a leading dot), so that the game never lists it as a deck.
    QTemporaryDir staging(decks.filePath(QStringLiteral(".ajout-XXXXXX")));
    if (!staging.isValid())
        return failed(QStringLiteral("impossible d'écrire dans le dossier des jeux « %1 » (%2)")
                          .arg(QDir::toNativeSeparators(decksFolder), staging.errorString()));
    int done = 0;
    for (const QString& file : files) {
        const QString fileName = QFileInfo(file).fileName();
        if (cancelled())
            return stopped;
        if (hooks.progress)
            hooks.progress(done, fileName);
        const QString problem =
            hooks.copier(file, QDir(staging.path()).filePath(fileName), hooks.cancelled);
        if (cancelled())
            return stopped;
        if (!problem.isEmpty())
            return failed(problem);
        ++done;
    }
    if (hooks.progress)
        hooks.progress(done, QString());

    // A deck replaced is moved aside first, into a hidden folder under its own
    // name (so that a start after a crash can put it back), and sent away only
    // once the new one is in place.
    std::optional<QTemporaryDir> aside;
    QString asideDeck;
    if (replace && (QFileInfo::exists(target) || QFileInfo(target).isSymLink())) {
        // Only a deck is ever replaced: never the settings file or a default picture.
        if (!QFileInfo(target).isDir())
            return failed(
                QStringLiteral("« %1 » n'est pas un jeu et n'est pas remplacé").arg(name));
        aside.emplace(decks.filePath(QStringLiteral(".remplace-XXXXXX")));
        asideDeck = QDir(aside->path()).filePath(name);
        if (!aside->isValid() || !QDir().rename(target, asideDeck))
            return failed(QStringLiteral("le jeu « %1 » ne peut pas être remplacé").arg(name));
    }
    if (cancelled() || !decks.rename(QFileInfo(staging.path()).fileName(), name)) {
        // A deck that cannot be put back stays hidden where it is, never removed.
        if (aside && !QDir().rename(asideDeck, target))
            aside->setAutoRemove(false);
        return cancelled()
                   ? stopped
                   : failed(
                         QStringLiteral("le jeu « %1 » ne peut pas être mis en place").arg(name));
    }
    staging.setAutoRemove(false);
    // The temporary folder was made for this user alone; a deck is read like its neighbours.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    DeckCopy copy{true, false, {}, {}};
    if (aside) {
        if (hooks.trash && hooks.trash(asideDeck))
            copy.replacedNote =
                QStringLiteral("l'ancien jeu « %1 » a été mis à la corbeille").arg(name);
        else if (removeEntry(asideDeck))
            copy.replacedNote =
                QStringLiteral("il n'y a pas de corbeille : l'ancien jeu « %1 » a été supprimé")
                    .arg(name);
        else
            copy.replacedNote = QStringLiteral("l'ancien jeu « %1 » n'a pas pu être enlevé ; il "
                                               "reste caché dans « %2 »")
                                    .arg(name, QDir::toNativeSeparators(aside->path()));
        // Removes the hidden folder only if it is empty by now.
        aside->setAutoRemove(false);
        decks.rmdir(QFileInfo(aside->path()).fileName());
    }
    return copy;
}

DecksTidied TidyDecksFolder(const QString& decksFolder, const Trasher& trash) {
    DecksTidied tidied;
    QDir decks(decksFolder);
    const QDir::Filters hiddenFolders =
        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    // Picked by their prefix rather than by name filters, which would bring
    // in the regular-expression engine at every start for two prefixes.
    const QStringList folders = decks.entryList(hiddenFolders);
    const auto named = [&folders](const QString& prefix) {
        QStringList found;
        for (const QString& folder : folders) {
            if (folder.startsWith(prefix))
                found.append(folder);
        }
        return found;
    };
    for (const QString& staging : named(QStringLiteral(".ajout-"))) {
        if (QDir(decks.filePath(staging)).removeRecursively())
            tidied.removed.append(staging);
    }
    for (const QString& asideName : named(QStringLiteral(".remplace-"))) {
        const QDir aside(decks.filePath(asideName));
        // Only a folder is a deck set aside; anything else stays where it is.
        for (const QString& deck : aside.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = decks.filePath(deck);
            if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink()) {
                if (QDir().rename(aside.filePath(deck), target))
                    tidied.restored.append(deck);
            } else if (!(trash && trash(aside.filePath(deck)))) {
                removeEntry(aside.filePath(deck));
            }
        }
        decks.rmdir(asideName);
    }
    return tidied;
}

} // namespace decks
