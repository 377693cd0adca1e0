#include "decks/Folder.h"

#include "decks/Names.h"

#include <QDir>
#include <algorithm>

namespace decks {

namespace {

const QString kBackPrefix = QStringLiteral("dos.");

// Names ordered without regard to letter case; two names that differ only in
// case (possible on this file system) keep a fixed order between them, so the
// same folder always lists the same way and always picks the same back.
void sortIgnoringCase(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        if (folded != 0)
            return folded < 0;
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

} // namespace

QStringList PictureFiles(const QString& folderPath) {
    if (folderPath.isEmpty())
        return {};
    QDir folder(folderPath);
    if (!folder.exists())
        return {};
    // QDir matches name filters without regard to case unless told otherwise,
    // so "PHOTO.JPG" is listed like "photo.jpg". Hidden files (a leading ".")
    // are left out, as a file list of the desktop leaves them out.
    QStringList names = folder.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.gif"),
                                          QStringLiteral("*.jpeg"), QStringLiteral("*.jpg")},
                                         QDir::Files, QDir::NoSort);
    sortIgnoringCase(names);
    return names;
}

QStringList SubFolders(const QString& folderPath) {
    if (folderPath.isEmpty())
        return {};
    QDir folder(folderPath);
    if (!folder.exists())
        return {};
    QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    sortIgnoringCase(names);
    return names;
}

bool CountsAsBackInScan(const QString& fileName) {
    return fileName.toLower().startsWith(kBackPrefix);
}

bool IsBackInDeal(const QString& fileName) {
    // Differs from the scan's rule on purpose: "dos.old.jpg" stops at its last
    // dot, "dos.old.", so the deal takes it as a face while the scan skips it.
    return NameUpToLastDot(fileName.toLower()) == kBackPrefix;
}

int CountFacePictures(const QStringList& pictureFiles) {
    return static_cast<int>(
        std::count_if(pictureFiles.cbegin(), pictureFiles.cend(),
                      [](const QString& name) { return !CountsAsBackInScan(name); }));
}

QString FindBackFile(const QStringList& pictureFiles) {
    for (const QString& name : pictureFiles) {
        if (name.toLower().startsWith(kBackPrefix))
            return name;
    }
    return QString();
}

} // namespace decks
