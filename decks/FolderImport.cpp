#include "decks/FolderImport.h"

#include "decks/Folder.h"
#include "decks/Names.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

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
    for (int n = 2;; ++n) {
        const QString candidate = name + QStringLiteral(" (%1)").arg(n);
        if (!QFileInfo::exists(decks.filePath(candidate)) &&
            !QFileInfo(decks.filePath(candidate)).isSymLink())
            return candidate;
    }
}

bool CopyWholeFile(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // In pieces, so that a folder of large photos never sits whole in memory.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(piece.data(), piece.size());
        if (got < 0) {
            out.cancelWriting();
            return false;
        }
        if (got == 0)
            break;
        if (out.write(piece.constData(), got) != got) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

DeckCopy CopyDeck(const QStringList& files, const QString& decksFolder, const QString& name,
                  bool replace, const FileCopier& copier) {
    QDir decks(decksFolder);
    const QString target = decks.filePath(name);
    const auto failed = [&](const QString& why) { return DeckCopy{false, why}; };
    if (!QFileInfo(decksFolder).isDir())
        return failed(QStringLiteral("le dossier des jeux « %1 » n'existe pas")
                          .arg(QDir::toNativeSeparators(decksFolder)));

    // Hidden (a leading dot), so that the game never lists it as a deck.
    QTemporaryDir staging(decks.filePath(QStringLiteral(".ajout-XXXXXX")));
    if (!staging.isValid())
        return failed(QStringLiteral("impossible d'écrire dans le dossier des jeux « %1 » (%2)")
                          .arg(QDir::toNativeSeparators(decksFolder), staging.errorString()));
    for (const QString& file : files) {
        const QString copy = QDir(staging.path()).filePath(QFileInfo(file).fileName());
        if (!copier(file, copy))
            return failed(QStringLiteral("la copie de « %1 » a échoué (disque plein ou fichier "
                                         "illisible ?)")
                              .arg(QFileInfo(file).fileName()));
    }

    // A deck replaced is moved aside first and removed only once the new one is in place.
    QString aside;
    if (replace && (QFileInfo::exists(target) || QFileInfo(target).isSymLink())) {
        // Only a deck is ever replaced: never the settings file or a default picture.
        if (!QFileInfo(target).isDir())
            return failed(
                QStringLiteral("« %1 » n'est pas un jeu et n'est pas remplacé").arg(name));
        aside = decks.filePath(QStringLiteral(".remplace-") + QFileInfo(staging.path()).fileName());
        if (!decks.rename(name, QFileInfo(aside).fileName()))
            return failed(QStringLiteral("le jeu « %1 » ne peut pas être remplacé").arg(name));
    }
    if (!decks.rename(QFileInfo(staging.path()).fileName(), name)) {
        if (!aside.isEmpty())
            decks.rename(QFileInfo(aside).fileName(), name);
        return failed(QStringLiteral("le jeu « %1 » ne peut pas être mis en place").arg(name));
    }
    staging.setAutoRemove(false);
    // The temporary folder was made for this user alone; a deck is read like its neighbours.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    if (!aside.isEmpty()) {
        if (QFileInfo(aside).isSymLink())
            QFile::remove(aside);
        else
            QDir(aside).removeRecursively();
    }
    return {true, {}};
}

} // namespace decks
