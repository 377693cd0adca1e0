/*
 * Checks how the game picks and fills the folder it reads decks from. `chooseDataFolder` probes
 * only the program directory and takes it when writable, else the player's folder.
 * `seedDataFolder` copies the sample decks, the settings file and the default back out of the
 * program directory into the data folder and leaves a marker there. While the marker is present
 * later starts copy nothing, and while it is absent a deck already in the folder is kept and only
 * missing ones are copied. The helpers lay out a fake install in temporary folders, and each test
 * compares listings and bytes after seeding.
 */
#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Written with CRLF line ends and compared byte for byte after the copy, so any re-encoding or
// line-end change during seeding fails the comparison.
const QByteArray kSampleIni = "[Th\xe8mes]\r\nChiffres=Arial;0;24;0,0,0;[1-20];\r\n";

// The parent folders are made first so nested paths such as a deck's pictures can be written in
// one call. A failed open is recorded against the running test, but the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// Gives an empty array when the file cannot be opened, so a missing copy compares unequal to any
// non-empty expected content.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program directory as the install lays it out: the program, two sample
// decks (one with the build's hidden marker), the settings file and a default back.
void makeProgramDirectory(const QString& folder) {
    writeFile(folder + "/cartapareil", "program");
    for (int i = 0; i < 10; ++i) {
        // Each picture has a different length (50 to 59 bytes, 60 to 69 bytes), so a byte
        // comparison also catches files swapped or mixed up between decks.
        writeFile(QString("%1/Formes/forme%2.jpg").arg(folder).arg(i), QByteArray(50 + i, 'f'));
        writeFile(QString("%1/Mots/mot%2.gif").arg(folder).arg(i), QByteArray(60 + i, 'm'));
    }
    writeFile(folder + "/Formes/dos.jpg", "back");
    // Hidden marker inside a sample deck; seeding is expected to leave it behind, as the
    // first-start test removes it from the expected listing.
    writeFile(folder + "/Formes/.cartapareil-exemple", "drawn by the build");
    writeFile(folder + "/Cartapareil.ini", kSampleIni);
    writeFile(folder + "/dos_defaut.jpg", "default back");
}

// Files only, hidden ones included and sorted by name, so the seeded marker and the deck marker
// show up while sub-folders do not.
QStringList filesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Each slot seeds temporary folders of its own, so the tests share no state apart from the
// `XDG_DATA_HOME` variable, which one slot sets and unsets.
class TestDataFolder : public QObject {
    Q_OBJECT

private slots:
    // Two rows: the probe answers yes or no, and the choice must follow it.
    void choiceFollowsWhetherTheProgramDirectoryIsWritable_data() {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("writable: beside the program") << true << "/opt/jeu";
        QTest::newRow("read-only: the player's folder")
            << false << "/home/ana/.local/share/cartapareil";
    }
    // The probe is handed in as a lambda that logs each folder it is asked about; in both rows it
    // must be asked about the program directory exactly once and never about the player's folder.
    void choiceFollowsWhetherTheProgramDirectoryIsWritable() {
        QFETCH(bool, writable);
        QFETCH(QString, expected);
        QStringList asked;
        const QString chosen = platform::chooseDataFolder(
            "/opt/jeu", "/home/ana/.local/share/cartapareil", [&](const QString& folder) {
                asked << folder;
                return writable;
            });
        QCOMPARE(chosen, expected);
        QCOMPARE(asked, QStringList{"/opt/jeu"});
    }

    // A real temporary folder must pass the probe and a folder that does not exist must fail it
    // without being created.
    void writeProbe() {
        QTemporaryDir dir;
        QVERIFY(platform::canWriteFolder(dir.path()));
        QVERIFY(!platform::canWriteFolder(dir.path() + "/absent"));
        // The probe leaves nothing behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // The variable is cleared afterwards so later tests see the default data home again.
    void playerFolderFollowsTheDataHome() {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        QCOMPARE(platform::playerDataFolder(), home.path() + "/cartapareil");
        qunsetenv("XDG_DATA_HOME");
    }

    // A data folder that does not exist yet and one that exists but is empty must seed the same
    // way.
    void firstStartCopiesTheSamples_data() {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("no data folder yet") << false;
        QTest::newRow("empty data folder") << true;
    }
    void firstStartCopiesTheSamples() {
        QFETCH(bool, folderExists);
        QTemporaryDir program, home;
        makeProgramDirectory(program.path());
        const QString data = home.path() + "/share/cartapareil";
        if (folderExists)
            QVERIFY(QDir().mkpath(data));

        // The data folder lies under a `share` sub-folder that does not exist yet, so seeding also
        // has to create the missing parents.
        const platform::Seeding seeding = platform::seedDataFolder(program.path(), data);

        QCOMPARE(seeding.folder, data);
        QCOMPARE(seeding.problem, QString());
        // Only the two sample decks come across as folders; the program file and other top-level
        // files are not made into decks.
        QCOMPARE(QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"Formes", "Mots"}));
        // Pictures and back copied byte for byte; the build's marker is not the player's.
        QStringList formes = filesOf(program.path() + "/Formes");
        // The deck marker is the one file of `Formes` that must not reach the player's copy.
        formes.removeOne(".cartapareil-exemple");
        QCOMPARE(filesOf(data + "/Formes"), formes);
        for (const QString& file : formes)
            QCOMPARE(readFile(data + "/Formes/" + file),
                     readFile(program.path() + "/Formes/" + file));
        // `Mots` has no back, so it holds exactly its ten pictures.
        QCOMPARE(filesOf(data + "/Mots").size(), 10);
        QCOMPARE(readFile(data + "/Cartapareil.ini"), kSampleIni);
        QCOMPARE(readFile(data + "/dos_defaut.jpg"), QByteArray("default back"));
        // Only what the game reads: not the program itself.
        QCOMPARE(filesOf(data),
                 (QStringList{platform::kSeededMarkerName, "Cartapareil.ini", "dos_defaut.jpg"}));
    }

    void laterStartsLeaveThePlayersFolderAlone() {
        QTemporaryDir program, home;
        makeProgramDirectory(program.path());
        const QString data = home.path() + "/cartapareil";
        // A first seeding writes the marker; everything that follows tests what a later start does
        // with it present.
        QCOMPARE(platform::seedDataFolder(program.path(), data).problem, QString());

        // The player edits the themes, drops a sample deck and adds one of their own.
        const QByteArray edited = kSampleIni + "Lettres=Arial;0;24;0,0,0;[A-Z];\r\n";
        writeFile(data + "/Cartapareil.ini", edited);
        QVERIFY(QDir(data + "/Mots").removeRecursively());
        for (int i = 0; i < 10; ++i)
            writeFile(QString("%1/Vacances/photo%2.jpg").arg(data).arg(i), "photo");
        // The program gains a new sample with an update.
        writeFile(program.path() + "/Nouveau/n.jpg", "new");

        // With the marker present nothing is copied: the edited settings stay, the removed `Mots`
        // is not brought back and the new `Nouveau` sample is not added.
        const platform::Seeding again = platform::seedDataFolder(program.path(), data);

        QCOMPARE(again.folder, data);
        QCOMPARE(again.problem, QString());
        QCOMPARE(readFile(data + "/Cartapareil.ini"), edited);
        QCOMPARE(QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"Formes", "Vacances"}));
    }

    // A folder without the marker but with the player's files: the player's settings and `Formes`
    // are kept whole, only the missing `Mots` is copied, and the marker is then written.
    void anUnmarkedFolderKeepsWhatThePlayerPutThere() {
        QTemporaryDir program, home;
        makeProgramDirectory(program.path());
        const QString data = home.path() + "/cartapareil";
        writeFile(data + "/Cartapareil.ini", "mine");
        writeFile(data + "/Formes/chat.jpg", "my own deck of that name");

        const platform::Seeding seeding = platform::seedDataFolder(program.path(), data);

        QCOMPARE(seeding.problem, QString());
        QCOMPARE(readFile(data + "/Cartapareil.ini"), QByteArray("mine"));
        QCOMPARE(filesOf(data + "/Formes"), QStringList{"chat.jpg"});
        QCOMPARE(filesOf(data + "/Mots").size(), 10);
        QVERIFY(QFileInfo::exists(data + "/" + platform::kSeededMarkerName));
    }

    // The data path names the program directory by way of `Formes/..`; seeding must see that it is
    // the same folder, report the plain program path and write nothing there.
    void programDirectoryAsDataFolderIsNeverWritten() {
        QTemporaryDir program;
        makeProgramDirectory(program.path());
        const QStringList before = filesOf(program.path());

        // Written another way, it is still the same folder.
        const platform::Seeding seeding =
            platform::seedDataFolder(program.path(), program.path() + "/Formes/..");

        QCOMPARE(seeding.folder, program.path());
        QCOMPARE(seeding.problem, QString());
        QCOMPARE(filesOf(program.path()), before);
    }

    // A plain file named `share` stands where a parent folder is needed, so the data folder cannot
    // be made; seeding falls back to the program directory and the message names the path it
    // wanted.
    void aFolderThatCannotBeCreatedPlaysFromTheProgramDirectory() {
        QTemporaryDir program, home;
        makeProgramDirectory(program.path());
        writeFile(home.path() + "/share", "a file where a folder should be");
        const QString data = home.path() + "/share/cartapareil";

        const platform::Seeding seeding = platform::seedDataFolder(program.path(), data);

        QCOMPARE(seeding.folder, program.path());
        QVERIFY(seeding.problem.startsWith("Cartapareil ne peut pas créer le dossier de vos jeux"));
        QVERIFY(seeding.problem.contains(data));
    }

    // A file sits at the hidden staging path for `Mots`, so that deck fails while `Formes` still
    // gets its 11 files (ten pictures and the back). The marker is withheld, so the next start
    // tries again.
    void aDeckThatCannotBeCopiedIsToldAndCopiedAtTheNextStart() {
        QTemporaryDir program, home;
        makeProgramDirectory(program.path());
        const QString data = home.path() + "/cartapareil";
        // Something in the way of the deck's staging folder.
        writeFile(data + "/.Mots.copie", "in the way");

        const platform::Seeding first = platform::seedDataFolder(program.path(), data);

        QCOMPARE(first.folder, data);
        QVERIFY(first.problem.contains("Non copiés : Mots"));
        QVERIFY(!QFileInfo::exists(data + "/Mots"));
        QVERIFY(!QFileInfo::exists(data + "/" + platform::kSeededMarkerName));
        QCOMPARE(filesOf(data + "/Formes").size(), 11);

        // Once the blocking file is gone, a second seeding copies `Mots` and then writes the
        // marker.
        QVERIFY(QFile::remove(data + "/.Mots.copie"));
        const platform::Seeding second = platform::seedDataFolder(program.path(), data);

        QCOMPARE(second.problem, QString());
        QCOMPARE(filesOf(data + "/Mots").size(), 10);
        QVERIFY(QFileInfo::exists(data + "/" + platform::kSeededMarkerName));
    }

    // A staging folder holding one half-written picture is thrown away and the deck copied again,
    // so `mot0.gif` has its full 60 bytes rather than the partial ones.
    void anInterruptedCopyIsRedoneWhole() {
        QTemporaryDir program, home;
        makeProgramDirectory(program.path());
        const QString data = home.path() + "/cartapareil";
        // A start that died half-way through the deck: a hidden, partial copy.
        writeFile(data + "/.Mots.copie/mot0.gif", "half");

        QCOMPARE(platform::seedDataFolder(program.path(), data).problem, QString());

        QVERIFY(!QFileInfo::exists(data + "/.Mots.copie"));
        QCOMPARE(filesOf(data + "/Mots").size(), 10);
        QCOMPARE(readFile(data + "/Mots/mot0.gif"), QByteArray(60, 'm'));
    }
};

// No widget is used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
