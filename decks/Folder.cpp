#include "decks/Folder.h"

#include "decks/Names.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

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

// "*.bmp;*.gif;*.jpeg;*.jpg;*.png", the extension in any letter case: a
// screenshot or a drawing from the web is usually a PNG.
bool IsPictureName(const QString& name) {
    for (const char* extension : {".bmp", ".gif", ".jpeg", ".jpg", ".png"}) {
        if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

namespace {

enum class EntryKind { File, Folder };

// The entries of one kind in a folder, as a file list of the desktop shows
// them: regular files (or folders), links followed to what they point at,
// hidden entries (a leading ".") left out. Read with readdir, which tells the
// kind of most entries with their names: only links (and file systems that do
// not tell) cost a stat, so that a program folder of thousands of sub-folders
// starts quickly. A name that is not valid UTF-8 cannot be spelt again to open
// the file, so it is left out, as Qt's own listing leaves it out.
QStringList listFolder(const QString& folderPath, EntryKind kind,
                       bool (*accept)(const QString& name)) {
    if (folderPath.isEmpty())
        return {};
    const QByteArray native = QFile::encodeName(folderPath);
    DIR* folder = ::opendir(native.constData());
    if (folder == nullptr)
        return {};
    QStringList names;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue; // hidden, and "." and ".."
        const QByteArray rawName(entry->d_name);
        const QString name = QFile::decodeName(rawName);
        if (QFile::encodeName(name) != rawName)
            continue;
        if (accept != nullptr && !accept(name))
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat info;
            if (::stat((native + '/' + rawName).constData(), &info) != 0)
                continue; // a dangling link, or a loop of links
            type = S_ISREG(info.st_mode) ? DT_REG : (S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN);
        }
        if (type == (kind == EntryKind::File ? DT_REG : DT_DIR))
            names.append(name);
    }
    ::closedir(folder);
    return names;
}

} // namespace

QStringList PictureFiles(const QString& folderPath) {
    QStringList names = listFolder(folderPath, EntryKind::File, IsPictureName);
    sortIgnoringCase(names);
    return names;
}

QStringList SubFolders(const QString& folderPath) {
    QStringList names = listFolder(folderPath, EntryKind::Folder, nullptr);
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
