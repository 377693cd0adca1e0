/*
 * Decides where decks and settings live, and copies the program's samples into a separate data
 * folder once. chooseDataFolder picks the place through a write probe such as canWriteFolder.
 * seedDataFolder copies each missing deck through a hidden staging folder, and each missing loose
 * file through replaceFile. The marker is written only after a run with no failure, so a partial
 * seeding resumes on a later start.
 */
#include "platform/DataFolder.h"

#include "platform/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform {

namespace {

// Whatever stands at the target's name is replaced, never written through: a
// link left in the data folder must not make the game write where it points.
bool copyFileWhole(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    // Checking the error keeps a failed read from replacing the target with an empty file.
    if (in.error() != QFileDevice::NoError)
        return false;
    return replaceFile(target, bytes).ok();
}

// A deck is copied into a hidden folder first, which the game never lists, and
// renamed into place once complete, so that an interrupted copy never shows as
// a deck with missing pictures.
bool copyDeck(const QDir& source, const QDir& data, const QString& name) {
    const QString staging = QStringLiteral(".") + name + QStringLiteral(".copie");
    QDir(data.filePath(staging)).removeRecursively(); // left by an interrupted start
    if (!data.mkdir(staging))
        return false;
    const QDir stagingDir(data.filePath(staging));
    bool whole = true;
    // Only plain files are copied; sub-folders inside a deck are left behind.
    for (const QString& file : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(file), stagingDir.filePath(file))) {
            whole = false;
            break;
        }
    }
    // Renaming never replaces an existing name: a deck the player made in the
    // meantime wins.
    if (whole && QDir(data).rename(staging, name))
        return true;
    // Reached on a failed copy or a refused rename; the partial staging folder goes, so the next
    // start begins clean.
    QDir(data.filePath(staging)).removeRecursively();
    return false;
}

bool samePlace(const QString& a, const QString& b) {
    const QFileInfo first(a), second(b);
    // canonicalFilePath is empty for a path that does not exist, so a data folder not yet created
    // is compared by its cleaned absolute path instead.
    const QString canonicalA = first.canonicalFilePath(), canonicalB = second.canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

} // namespace

const QStringList& seededFileNames() {
    static const QStringList names{QStringLiteral("Cartapareil.ini"),
                                   QStringLiteral("dos_defaut.jpg"),
                                   QStringLiteral("face_defaut.jpg")};
    return names;
}

QString playerDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/cartapareil");
}

bool canWriteFolder(const QString& folder) {
    // QTemporaryFile removes the probe when it goes out of scope, so the test leaves nothing
    // behind.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".cartapareil-essai-XXXXXX")));
    return probe.open();
}

QString chooseDataFolder(const QString& programDirectory, const QString& playerFolder,
                         const std::function<bool(const QString&)>& canWrite) {
    return canWrite(programDirectory) ? programDirectory : playerFolder;
}

Seeding seedDataFolder(const QString& programDirectory, const QString& dataFolder) {
    if (samePlace(programDirectory, dataFolder))
        return {programDirectory, {}};
    QDir data(dataFolder);
    if (data.exists(kSeededMarkerName))
        return {dataFolder, {}};
    // Example: a read-only home gives the program directory with a problem text, and nothing is
    // marked, so the next start tries again.
    if (!QDir().mkpath(dataFolder)) {
        return {programDirectory,
                QStringLiteral("Cartapareil ne peut pas créer le dossier de vos jeux :\n%1\n\n"
                               "Il joue cette fois avec les jeux de son propre dossier.")
                    .arg(QDir::toNativeSeparators(dataFolder))};
    }

    const QDir program(programDirectory);
    QStringList failed;
    for (const QString& deck : program.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Any existing entry of the deck's name, file or folder, blocks the copy, and such a deck
        // is not counted as failed.
        if (QFileInfo::exists(data.filePath(deck)))
            continue;
        if (!copyDeck(QDir(program.filePath(deck)), data, deck))
            failed << deck;
    }
    for (const QString& file : seededFileNames()) {
        // A file the program lacks is simply not seeded; this is not a failure.
        if (!QFileInfo::exists(program.filePath(file)) || QFileInfo::exists(data.filePath(file)))
            continue;
        if (!copyFileWhole(program.filePath(file), data.filePath(file)))
            failed << file;
    }

    if (failed.isEmpty() &&
        replaceFile(data.filePath(kSeededMarkerName),
                    QByteArrayLiteral("Cartapareil a copié ici ses jeux d'exemple ; il ne les "
                                      "recopiera plus.\n"))
            .ok())
        return {dataFolder, {}};
    QString problem =
        QStringLiteral("Cartapareil n'a pas pu copier tous ses jeux d'exemple dans le dossier "
                       "de vos jeux :\n%1\n")
            .arg(QDir::toNativeSeparators(dataFolder));
    if (!failed.isEmpty())
        problem += QStringLiteral("\nNon copiés : %1\n").arg(failed.join(QStringLiteral(", ")));
    problem += QStringLiteral("\nIl réessaiera au prochain démarrage.");
    // A partial copy still plays from the data folder, with whatever did arrive.
    return {dataFolder, problem};
}

} // namespace platform
