// Files that come from outside the game: a deck's settings file, a theme file,
// a picture. Whatever stands at the name (a link to a file elsewhere, a folder,
// a named pipe, a device) is found out on the opened file, never waited on,
// never written through; and a write that fails says its real cause.

#include "decks/DeckSettings.h"
#include "platform/ChoiceNotKept.h"
#include "platform/OutsideFile.h"
#include "platform/Pictures.h"
#include "settings/ProfileFile.h"
#include "settings/WriteFailureText.h"
#include "support/Files.h"
#include "themes/ThemeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileProblem;
using settings::WriteFailure;

// Registers the two enums with the meta-type system so they can be QTest columns and read back
// with QFETCH.
Q_DECLARE_METATYPE(platform::FileProblem)
Q_DECLARE_METATYPE(settings::WriteFailure)

namespace {

// The content of the file a link points at; finding it unchanged after a write shows that nothing
// was written through the link.
const QByteArray kOutside = "# not the game's\nexport PATH=/usr/bin\n";
// A valid deck settings file whose ImagesEtMots reads as "0"; `settingsRead` expects that value
// only for the regular file.
const QByteArray kDeckFile = "[Jeu]\r\nImagesEtMots=0\r\n";

// What `kind` names, made at `path`; `outside` is a folder beside the deck
// that holds what a link points at.
bool makeAt(const QString& kind, const QString& path, const QString& outside) {
    // The path in the file system's encoding, for the POSIX calls below.
    const QByteArray native = QFile::encodeName(path);
    // The link target is written first, in the outside folder, so the link resolves to a real
    // regular file.
    if (kind == "link to a file") {
        return writeBytes(outside + "/bashrc", kOutside) &&
               ::symlink(QFile::encodeName(outside + "/bashrc").constData(), native.constData()) ==
                   0;
    }
    if (kind == "link to a folder")
        return ::symlink(QFile::encodeName(outside).constData(), native.constData()) == 0;
    // mkpath also succeeds when the folder already exists.
    if (kind == "folder")
        return QDir().mkpath(path);
    // A FIFO that no process ever writes to: opening it for reading in blocking mode would wait
    // for a writer.
    if (kind == "named pipe")
        return ::mkfifo(native.constData(), 0644) == 0;
    // The device row is a symbolic link to /dev/null, so opening with links refused sees a link,
    // not a device.
    if (kind == "device")
        return ::symlink("/dev/null", native.constData()) == 0;
    if (kind == "regular file")
        return writeBytes(path, kDeckFile);
    // "missing" creates nothing and succeeds; any other unknown kind returns false, so a misspelt
    // row fails its QVERIFY.
    return kind == "missing";
}

} // namespace

// Built with QTEST_GUILESS_MAIN, so these tests run under a core application.
class TestOutsideFiles : public QObject {
    Q_OBJECT

private:
    // The kinds of thing a name can stand for, each as opening it without
    // following links finds it. The device is reached through a link in the
    // Refuse rows, so it is also checked opened directly below.
    static void kinds() {
        // Not a slot itself: three _data slots call it to share one table of kinds, with one
        // expected result per way of opening or writing.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<FileProblem>("refused");  // links refused
        QTest::addColumn<FileProblem>("followed"); // links followed
        QTest::addColumn<WriteFailure>("failure"); // of a deck settings write
        // Followed, the link reaches a regular file, so there is no problem; refused, it is a
        // Link. Writing is refused as IsLink either way.
        QTest::newRow("link to an outside file")
            << "link to a file" << FileProblem::Link << FileProblem::None << WriteFailure::IsLink;
        QTest::newRow("link to a folder") << "link to a folder" << FileProblem::Link
                                          << FileProblem::Directory << WriteFailure::IsLink;
        QTest::newRow("folder") << "folder" << FileProblem::Directory << FileProblem::Directory
                                << WriteFailure::NotRegular;
        QTest::newRow("named pipe") << "named pipe" << FileProblem::NotRegular
                                    << FileProblem::NotRegular << WriteFailure::NotRegular;
        // Refused sees the link; followed sees the device behind it and reports NotRegular.
        QTest::newRow("device behind a link")
            << "device" << FileProblem::Link << FileProblem::NotRegular << WriteFailure::IsLink;
        QTest::newRow("regular file")
            << "regular file" << FileProblem::None << FileProblem::None << WriteFailure::None;
        // Missing cannot be opened, but a write to it succeeds and creates the file, hence
        // WriteFailure::None.
        QTest::newRow("missing") << "missing" << FileProblem::Missing << FileProblem::Missing
                                 << WriteFailure::None;
    }

private slots:
    void opening_data() { kinds(); }
    // A named pipe with no writer would hold the open for ever: this test
    // would hang, which is the proof that it does not.
    void opening() {
        // The `failure` column is not fetched here; it belongs to `deckSettingsWrite`.
        QFETCH(QString, kind);
        QFETCH(FileProblem, refused);
        QFETCH(FileProblem, followed);
        // Both folders, and whatever makeAt put in them, are removed when the test ends.
        QTemporaryDir dir, outside;
        const QString path = dir.filePath("Cartapareil-jeu.ini");
        QVERIFY(makeAt(kind, path, outside.path()));

        // Refusing links checks the name itself, so every link row fails here whatever it points
        // at.
        const platform::OpenedFile strict =
            platform::openOutsideFile(path, platform::Links::Refuse);
        QCOMPARE(strict.problem, refused);
        // A file handle comes back exactly when there is no problem, and none comes with a
        // problem.
        QCOMPARE(bool(strict.file), refused == FileProblem::None);
        const platform::OpenedFile lenient =
            platform::openOutsideFile(path, platform::Links::Follow);
        QCOMPARE(lenient.problem, followed);
        if (lenient.file) {
            // Opened for reading as an ordinary, blocking file.
            QVERIFY(lenient.file->isOpen());
            // Both files that can be opened (kOutside through the link, kDeckFile in place) are
            // non-empty, so an empty read means the open did not give a working reader.
            QVERIFY(!lenient.file->readAll().isEmpty());
        }
    }

    // Covers the device case that the table reaches only through a link: opened by its own name,
    // with no link in between, /dev/null is NotRegular.
    void deviceOpenedDirectly() {
        const platform::OpenedFile opened =
            platform::openOutsideFile("/dev/null", platform::Links::Refuse);
        QCOMPARE(opened.problem, FileProblem::NotRegular);
        QVERIFY(!opened.file);
    }

    // The third argument is a size limit: a 101-byte file is TooLarge at 100 but passes at 101, so
    // a size equal to the limit is allowed.
    void sizeLimit() {
        QTemporaryDir dir;
        const QString path = dir.filePath("grand.ini");
        QVERIFY(writeBytes(path, QByteArray(101, 'x')));
        QCOMPARE(platform::openOutsideFile(path, platform::Links::Refuse, 100).problem,
                 FileProblem::TooLarge);
        QCOMPARE(platform::openOutsideFile(path, platform::Links::Refuse, 101).problem,
                 FileProblem::None);
    }

    // The superuser bypasses permission bits, so the test would see no problem; it is skipped
    // then.
    void unreadableFile() {
        if (::geteuid() == 0)
            QSKIP("the superuser reads every file");
        QTemporaryDir dir;
        const QString path = dir.filePath("secret.ini");
        QVERIFY(writeBytes(path, kDeckFile));
        // Write-only for the owner, and nothing for others, so an open for reading fails with a
        // permission error.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        QCOMPARE(platform::openOutsideFile(path, platform::Links::Refuse).problem,
                 FileProblem::NoPermission);
    }

    // The settings reader reads only a regular file that is no link: the
    // deck's settings read as the defaults, the value through the link as empty.
    void settingsRead_data() { kinds(); }
    void settingsRead() {
        QFETCH(QString, kind);
        QFETCH(FileProblem, refused);
        QTemporaryDir dir, outside;
        // The deck settings file name is used so that ReadDeckSettings below finds the same file.
        const QString path = dir.filePath(decks::kDeckSettingsFile);
        QVERIFY(makeAt(kind, path, outside.path()));
        // The target is rewritten with ImagesEtMots=1, so a read through the link would give "1",
        // unlike both "0" and the default "?".
        if (kind == "link to a file")
            QVERIFY(writeBytes(outside.filePath("bashrc"), "[Jeu]\nImagesEtMots=1\n"));
        const QString value =
            settings::readProfileString(path, "Jeu", "ImagesEtMots", "?", 255).text();
        // Only the regular file yields its "0"; every other kind, the link included, falls back to
        // the "?" default.
        QCOMPARE(value, refused == FileProblem::None ? QStringLiteral("0") : QStringLiteral("?"));
        // For the regular file this holds because its ImagesEtMots=0 equals the defaults; for all
        // other kinds nothing is read.
        QCOMPARE(decks::ReadDeckSettings(dir.path()), decks::DeckSettings());
    }

    // "Images et mots" checked on such a deck: nothing is written through
    // the link or in place of what stands there, and the cause comes back.
    void deckSettingsWrite_data() { kinds(); }
    void deckSettingsWrite() {
        QFETCH(QString, kind);
        QFETCH(WriteFailure, failure);
        QTemporaryDir dir, outside;
        const QString path = dir.filePath(decks::kDeckSettingsFile);
        QVERIFY(makeAt(kind, path, outside.path()));

        decks::DeckSettings deck;
        deck.picturesAndWords = true;
        // Refused starts the value since no row expects it, so a call that forgot to set the
        // reason fails the compare even when it succeeds.
        WriteFailure why = WriteFailure::Refused;
        // The call succeeds exactly for the rows whose expected failure is None: the regular file
        // and the missing one.
        QCOMPARE(decks::WriteDeckSettings(dir.path(), deck, &why), failure == WriteFailure::None);
        QCOMPARE(why, failure);

        // The target still holds kOutside and the name is still a link: the write neither went
        // through it nor replaced it.
        if (kind == "link to a file") {
            QCOMPARE(readBytes(outside.filePath("bashrc")), kOutside);
            QVERIFY(QFileInfo(path).isSymLink());
        } else if (kind == "link to a folder" || kind == "device") {
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(QDir(outside.path())
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList());
        } else if (kind == "folder") {
            QVERIFY(QFileInfo(path).isDir());
        } else if (kind == "named pipe") {
            // lstat does not follow links, so this checks that the FIFO itself still stands at the
            // name.
            struct stat info;
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
            QVERIFY(S_ISFIFO(info.st_mode));
        } else {
            // Regular and missing both end with a file that reads back as what was written.
            QCOMPARE(decks::ReadDeckSettings(dir.path()), deck);
        }
        // Nothing is left beside it: the temporary file goes with a failure.
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList{decks::kDeckSettingsFile});
    }

    // A rewrite keeps who may read the file.
    void writeKeepsPermissions() {
        // A rewrite whose file mode is then checked.
        QTemporaryDir dir;
        const QString path = dir.filePath(decks::kDeckSettingsFile);
        QVERIFY(writeBytes(path, kDeckFile));
        // 0640 differs from the usual default of new files, so keeping it shows the rewrite
        // carried the mode over.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        decks::DeckSettings deck;
        deck.picturesAndWords = true;
        QVERIFY(decks::WriteDeckSettings(dir.path(), deck));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // 07777 keeps the permission and special bits and drops the file-type bits of st_mode.
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        QCOMPARE(decks::ReadDeckSettings(dir.path()), deck);
    }

    // The name swapped for a link between the read and the write: the rename
    // replaces the link itself, and what it pointed at stays as it was.
    void replaceNeverWritesThroughALink() {
        // Here the link is present before replaceFile runs, standing for a name swapped after it
        // was checked.
        QTemporaryDir dir, outside;
        const QString path = dir.filePath("marque");
        QVERIFY(writeBytes(outside.filePath("bashrc"), kOutside));
        QVERIFY(QFile::link(outside.filePath("bashrc"), path));
        // The replace swaps in a new regular file under the name, so the link itself is what gets
        // replaced.
        QVERIFY(platform::replaceFile(path, "nouveau").ok());
        QCOMPARE(readBytes(outside.filePath("bashrc")), kOutside);
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(readBytes(path), QByteArray("nouveau"));
    }

    // The superuser could create files in the locked folder anyway, so the test is skipped for it.
    void replaceInAFolderThatCannotBeWritten() {
        if (::geteuid() == 0)
            QSKIP("the superuser writes in every folder");
        QTemporaryDir dir;
        const QString folder = dir.filePath("partage");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(folder + "/" + decks::kDeckSettingsFile, kDeckFile));
        // Read and search only: the file inside can still be read, but no new entry, such as a
        // temporary file, can be made in the folder.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // Gives the write right back on exit, even after a failed check, so QTemporaryDir can
        // delete the folder.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        decks::DeckSettings deck;
        deck.picturesAndWords = true;
        WriteFailure why = WriteFailure::None;
        QVERIFY(!decks::WriteDeckSettings(folder, deck, &why));
        QCOMPARE(why, WriteFailure::NoPermission);
        // The old bytes are intact: the failed write changed nothing.
        QCOMPARE(readBytes(folder + "/" + decks::kDeckSettingsFile), kDeckFile);
    }

    // The causes a write's error stands for.
    void writeErrors_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<FileProblem>("problem");
        // Each errno value maps to one problem; EFBIG (the size limit) counts as a full disk, like
        // ENOSPC.
        QTest::newRow("no room") << ENOSPC << FileProblem::DiskFull;
        QTest::newRow("file size limit") << EFBIG << FileProblem::DiskFull;
        QTest::newRow("quota") << EDQUOT << FileProblem::QuotaFull;
        QTest::newRow("not allowed") << EACCES << FileProblem::NoPermission;
        QTest::newRow("not permitted") << EPERM << FileProblem::NoPermission;
        QTest::newRow("read-only disk") << EROFS << FileProblem::ReadOnlyDisk;
        QTest::newRow("a folder at the name") << EISDIR << FileProblem::Directory;
        // An errno not in the rows above, such as EIO, falls to OtherError.
        QTest::newRow("input/output") << EIO << FileProblem::OtherError;
    }
    void writeErrors() {
        QFETCH(int, error);
        QFETCH(FileProblem, problem);
        QCOMPARE(platform::problemOfError(error), problem);
    }

    // The theme file the player hands over may be a link (they named it),
    // but never a pipe, which would hang the game.
    void themeFileKinds_data() {
        // `problem` is the French sentence that ReadThemeFile reports, compared whole.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("named pipe")
            << "named pipe"
            << "ce n'est pas un fichier ordinaire (un tube, une prise ou un périphérique)";
        QTest::newRow("folder") << "folder"
                                << "ce n'est pas un fichier, mais un dossier";
        QTest::newRow("missing") << "missing"
                                 << "le fichier n'existe pas";
        // The device is reached through the link that makeAt makes; theme files may be links, so
        // it is followed and found not to be an ordinary file.
        QTest::newRow("device") << "device"
                                << "ce n'est pas un fichier ordinaire (un tube, une prise ou un "
                                   "périphérique)";
    }
    // Whatever the kind, a theme file that cannot be used gives its reason and no themes.
    void themeFileKinds() {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir dir, outside;
        const QString path = dir.filePath("x.cartapareil");
        QVERIFY(makeAt(kind, path, outside.path()));
        const themes::ThemeFileContents read = themes::ReadThemeFile(path);
        QCOMPARE(read.problem, problem);
        QVERIFY(read.themes.isEmpty());
    }

    void themeFileThroughALink() {
        QTemporaryDir dir;
        const QString file = dir.filePath("vrai.cartapareil");
        // A one-theme file written as raw bytes, opened under another name through a link.
        QVERIFY(writeBytes(file, "[Th\xe8mes]\r\nChiffres=Arial;GI;50;0,0,0/255,0,0;[1-20];\r\n"));
        QVERIFY(QFile::link(file, dir.filePath("lien.cartapareil")));
        const themes::ThemeFileContents read =
            themes::ReadThemeFile(dir.filePath("lien.cartapareil"));
        // An empty problem with one theme read: following the link is allowed for theme files.
        QCOMPARE(read.problem, QString());
        QCOMPARE(read.themes.size(), 1);
    }

    // A picture read through the opened file still finds its format.
    void pictureThroughTheOpenedFile() {
        // The picture goes through the same opening path as the files above.
        QTemporaryDir dir;
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(dir.filePath("rouge.bmp")));
        // The size coming back shows that the BMP format was recognised from the opened file.
        QCOMPARE(platform::loadImage(dir.filePath("rouge.bmp")).size(), QSize(40, 30));
    }

    // Every cause of a failed write has its own sentence.
    void writeFailureSentences_data() {
        QTest::addColumn<WriteFailure>("failure");
        QTest::addColumn<QString>("sentence");
        // Each row stores the sentence converted from UTF-8, since it holds accents.
        const auto row = [](const char* name, WriteFailure failure, const char* sentence) {
            QTest::newRow(name) << failure << QString::fromUtf8(sentence);
        };
        // No failure, no sentence: the empty string.
        row("done", WriteFailure::None, "");
        // The subject "le fichier Cartapareil-jeu.ini de ce jeu" becomes "Le fichier…" at the
        // start of a sentence and stays lowercase inside one, as in the disk-full and quota rows.
        row("a link", WriteFailure::IsLink,
            "Le fichier Cartapareil-jeu.ini de ce jeu est un lien vers un autre fichier : il n'a "
            "pas été modifié.");
        row("not a regular file", WriteFailure::NotRegular,
            "Le fichier Cartapareil-jeu.ini de ce jeu n'est pas un vrai fichier, mais un dossier, "
            "un tube ou un périphérique : il ne peut pas être lu en entier, et il n'a pas été "
            "modifié.");
        row("too large after rewriting", WriteFailure::ResultTooLarge,
            "Le fichier Cartapareil-jeu.ini de ce jeu dépasserait 4 Mo une fois réécrit, et le "
            "programme ne relit pas en entier un fichier aussi gros. Il n'a pas été modifié.");
        row("too large already", WriteFailure::FileTooLarge,
            "Le fichier Cartapareil-jeu.ini de ce jeu dépasse 4 Mo : le programme n'en lit que le "
            "début, et l'enregistrer ferait perdre tout ce qui suit. Il n'a pas été modifié.");
        row("no room on the disk", WriteFailure::DiskFull,
            "Il n'y a plus de place pour le fichier Cartapareil-jeu.ini de ce jeu (disque plein) : "
            "il n'a pas été modifié. Faites de la place sur le disque, puis réessayez.");
        row("quota used up", WriteFailure::QuotaFull,
            "Vous avez rempli toute la place qui vous est permise sur le disque : le fichier "
            "Cartapareil-jeu.ini de ce jeu n'a pas été modifié. Faites de la place, puis "
            "réessayez.");
        row("no permission", WriteFailure::NoPermission,
            "Vous n'avez pas le droit de modifier le fichier Cartapareil-jeu.ini de ce jeu, ou "
            "d'écrire dans son dossier : il n'a pas été modifié.");
        row("read-only disk", WriteFailure::ReadOnlyDisk,
            "Le fichier Cartapareil-jeu.ini de ce jeu est sur un disque que l'on peut lire mais "
            "pas modifier (clé verrouillée, CD, partage en lecture seule) : il n'a pas été "
            "modifié.");
        row("read error", WriteFailure::Unreadable,
            "Le fichier Cartapareil-jeu.ini de ce jeu ne peut pas être lu en entier (erreur de "
            "lecture) : l'enregistrer ferait perdre ce qui n'a pas pu être lu. Il n'a pas été "
            "modifié.");
        row("not put in place", WriteFailure::NotWritten,
            "Le fichier Cartapareil-jeu.ini de ce jeu n'a pas pu être remplacé par sa nouvelle "
            "version (erreur du dossier ou du support) : il n'a pas été modifié.");
        row("refused", WriteFailure::Refused,
            "Le fichier Cartapareil-jeu.ini de ce jeu ne sait pas garder ce choix tel quel : il "
            "n'a pas été modifié.");
    }
    void writeFailureSentences() {
        QFETCH(WriteFailure, failure);
        QFETCH(QString, sentence);
        // The same subject text goes into every sentence, so each row checks both the wording and
        // where the subject is placed.
        QCOMPARE(
            settings::WriteFailureSentence(failure, QStringLiteral("le fichier Cartapareil-jeu.ini "
                                                                   "de ce jeu")),
            sentence);
    }

    void choiceNotKept() {
        // The text opens with "Ce choix vaut jusqu'à la fin du jeu, mais il n'a pas pu être " and
        // the first argument, then a period, a blank line and the reason given as the second
        // argument.
        QCOMPARE(platform::ChoiceNotKeptText(QStringLiteral("enregistré avec le jeu « Objets »"),
                                             QStringLiteral("Le disque est plein.")),
                 QStringLiteral("Ce choix vaut jusqu'à la fin du jeu, mais il n'a pas pu être "
                                "enregistré avec le jeu « Objets ».\n\nLe disque est plein."));
    }
};

QTEST_GUILESS_MAIN(TestOutsideFiles)
#include "tst_outside_files.moc"
