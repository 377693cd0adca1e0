// Picture folders and pictures brought in as decks: what is copied, what is
// refused, the name clashes, and a copy that fails leaving nothing behind.
#include "GameFixture.h"
#include "decks/DeckSettings.h"
#include "decks/Folder.h"
#include "decks/FolderImport.h"
#include "decks/PathImporter.h"
#include "platform/ProgressBox.h"
#include "platform/SortedListBox.h"
#include "settings/modReadWriteINI.h"
#include "support/Files.h"
#include "themes/ThemeImport.h"
#include "themes/ThemeStore.h"

#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fixture::Game;

// The progress box as a test sees it: what it was told, and its "Annuler".
class ProgressBox final : public platform::IProgressBox {
public:
    // Shared between the test and the box that the importer owns, so the test can still read what
    // was reported after handing the box over. `done` and `texts` grow by one per update, in
    // order, and `cancel` keeps the importer's callback so the test can press "Annuler" itself.
    struct State {
        int starts = 0;
        int finishes = 0;
        int steps = 0;
        QList<int> done;
        QStringList texts;
        std::function<void()> cancel;
    };
    explicit ProgressBox(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    // The parent and title are ignored; the step count and the cancel callback are kept for the
    // test to check and to call.
    void start(QWidget*, const QString&, int steps, std::function<void()> cancel) override {
        ++m_state->starts;
        m_state->steps = steps;
        m_state->cancel = std::move(cancel);
    }
    void update(int done, const QString& text) override {
        m_state->done.append(done);
        m_state->texts.append(text);
    }
    void finish() override { ++m_state->finishes; }

private:
    std::shared_ptr<State> m_state;
};

// Trash of the test's own: what is sent there is moved into a folder of the
// test, so that nothing reaches the desktop's trash.
decks::Trasher trashInto(const QString& folder) {
    // Each rename target is prefixed with the current entry count of the trash folder, which grows
    // with every rename, so two trashed decks with the same name do not collide. It answers false
    // when the folder cannot be made or the rename fails.
    return [folder](const QString& path) {
        return QDir().mkpath(folder) &&
               QDir().rename(path, folder + "/" + QString::number(QDir(folder).count()) + "-" +
                                       QFileInfo(path).fileName());
    };
}

// The window's importer with a scripted progress box and trash; returns the box's state.
std::shared_ptr<ProgressBox::State> scriptImporter(game::frmMemory& w, const QString& trash) {
    // Swaps in the test's box and trash while keeping the real picture copier; the state is
    // returned because the box itself now belongs to the importer.
    auto state = std::make_shared<ProgressBox::State>();
    w.importer().setProgressBox(std::make_unique<ProgressBox>(state));
    w.importer().setCopyHooks(decks::CopyPictureFile, trashInto(trash));
    return state;
}

// Waits for the importer to have run everything it was given: the copy runs
// on a thread of its own and tells its end through the event loop.
bool settle(decks::PathImporter& importer) {
    // Returns at once when the importer is idle. The spy is made only after the `busy()` check, so
    // an `idle` emitted in between would be missed; checking `busy()` again after the wait covers
    // that case.
    if (!importer.busy())
        return true;
    QSignalSpy idle(&importer, &decks::PathImporter::idle);
    return idle.wait(60000) || !importer.busy();
}

// Hidden entries are included so that a staging folder left behind by a copy shows up in the
// comparisons.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A folder of the test's own, outside the game's folder.
bool makeSource(const QString& folder, const QStringList& files) {
    // Each picture gets its own colour from a counter that starts at 100, so the files differ in
    // content; the first failed write stops the build and returns false.
    if (!QDir().mkpath(folder))
        return false;
    int n = 100;
    for (const QString& file : files) {
        if (!fixture::writePicture(folder + "/" + file, fixture::distinctColour(n++)))
            return false;
    }
    return true;
}

// Brings the paths in through the window and waits until it is done.
bool openPaths(game::frmMemory& w, const QStringList& paths) {
    w.xOpenPaths(paths);
    return settle(w.importer());
}

// Makes `path` an entry that is no picture file to take: 0 a named pipe, 1 a
// link to an endless device, 2 a file (sparse) past the largest picture, 3 a
// link to nothing.
bool makeNonPicture(const QString& path, int kind) {
    // Each kind would make a plain open-and-read copy misbehave: the pipe blocks with no writer,
    // `/dev/zero` never ends, the sparse file is one byte over the limit without using the space,
    // and the link target `.absent` is never created.
    switch (kind) {
    case 0:
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    case 1:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case 2: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(decks::MaxPictureBytes() + 1);
    }
    default:
        return QFile::link(path + QStringLiteral(".absent"), path);
    }
}

// Only the first three kinds have a row here; the dangling link is tested only through the
// importer.
void addNonPictureRows() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << 0 << "n'est pas un fichier ordinaire (c'est un tube nommé)";
    QTest::newRow("link to a device")
        << 1 << "n'est pas un fichier ordinaire (c'est un périphérique)";
    // One byte past the limit: rounded up to the next megabyte.
    const qint64 limit = decks::MaxPictureBytes() / (1024 * 1024);
    // For example, with a limit of 20 Mo the file is 20 Mo plus one byte, and the message is
    // expected to read 21 Mo with at most 20 Mo.
    QTest::newRow("huge file") << 2
                               << QStringLiteral(
                                      "est trop gros pour une image (%1 Mo ; au plus %2 Mo)")
                                      .arg(limit + 1)
                                      .arg(limit);
}

} // namespace

// Some slots drive the whole window through the fixture `Game`; others call the copy, tidy and
// import functions directly on temporary folders with their own hooks.
class tst_DeckImport : public QObject {
    Q_OBJECT

private slots:
    void pairsOfPictures_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("pairs");
        QTest::newRow("ten plain") << Game::plainNames(10) << 10;
        // Nine plain pictures and two backs whose names differ only in case: the backs do not
        // count, so 9 pairs.
        QTest::newRow("backs do not count")
            << Game::plainNames(9) + QStringList{"dos.jpg", "DOS.png"} << 9;
        // Eight plain pictures plus `chat_1` and `chat_2`: the partners make one pair, so 8 + 1 =
        // 9.
        QTest::newRow("partners make one pair")
            << Game::plainNames(8) + QStringList{"chat_1.jpg", "chat_2.jpg"} << 9;
        // Nine plain pictures plus a lone `chat_1`: it still counts as a pair, so 10.
        QTest::newRow("a partner alone is a pair")
            << Game::plainNames(9) + QStringList{"chat_1.jpg"} << 10;
        QTest::newRow("empty") << QStringList{} << 0;
    }
    void pairsOfPictures() {
        QFETCH(QStringList, files);
        QFETCH(int, pairs);
        QCOMPARE(decks::PairsOfPictures(files), pairs);
    }

    // The deck's own settings file goes with its pictures; nothing else in its
    // place does (a link, something too large to be one, a folder).
    void deckSettingsTravelWithTheDeck_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("copied");
        QTest::newRow("its settings") << "file" << true;
        QTest::newRow("too large") << "large" << false;
        QTest::newRow("a link") << "link" << false;
        QTest::newRow("a folder") << "folder" << false;
    }
    void deckSettingsTravelWithTheDeck() {
        QFETCH(QString, kind);
        QFETCH(bool, copied);
        Game g;
        auto& w = g.load();
        QTemporaryDir outside;
        const QString source = outside.filePath("Lecture");
        QVERIFY(makeSource(source, Game::plainNames(10)));
        // The settings file sits inside the source deck, under the name the deck settings code
        // looks for.
        const QString settings = source + "/" + decks::kDeckSettingsFile;
        const QByteArray bytes = "[Jeu]\r\nImagesEtMots=1\r\nLangueDesMots=en\r\n";
        if (kind == "file") {
            QVERIFY(fixture::writeBytes(settings, bytes));
        } else if (kind == "large") {
            // The padding alone equals the size limit, so the file is over the limit whatever the
            // settings bytes are.
            QVERIFY(fixture::writeBytes(settings,
                                        bytes + QByteArray(decks::kDeckSettingsMaxBytes, ';')));
        } else if (kind == "link") {
            QVERIFY(fixture::writeBytes(outside.filePath("ailleurs.ini"), bytes));
            // The settings name is a link to a real settings file outside the deck.
            QVERIFY(QFile::link(outside.filePath("ailleurs.ini"), settings));
        } else {
            // A folder takes the settings file's name.
            QVERIFY(QDir().mkpath(settings));
        }
        w.xOpenPaths({source});
        QVERIFY(settle(w.importer()));
        // In no row is a message shown: a settings entry that is not taken is skipped quietly, and
        // the deck itself still comes in.
        QVERIFY(g.platform.dialogs.messages.isEmpty());
        const QString copy = g.programDir() + "/Lecture/" + decks::kDeckSettingsFile;
        QCOMPARE(QFileInfo::exists(copy), copied);
        if (copied) {
            QCOMPARE(readBytes(copy), bytes);
            // The copied settings are read back by the deck menu, which sees the
            // pictures-and-words option turned on.
            QVERIFY(w.deckMenu().settings(g.programDir() + "/Lecture").picturesAndWords);
        }
        QVERIFY(g.lineOf("Lecture") >= 0);
    }

    // A folder dropped on the window, or given on the command line.
    void folderBecomesADeck_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("added");
        // Only part of the refusal text is checked, because the message also holds the folder
        // path.
        QTest::addColumn<QString>("refusal"); // a part of the message when refused
        QTest::newRow("ten pictures") << Game::plainNames(10) << true << QString();
        QTest::newRow("nine pictures") << Game::plainNames(9) << false
                                       << "contient 9 image(s) (hors dos de carte) ; il en faut "
                                          "au moins 10";
        QTest::newRow("ten PNGs") << Game::plainNames(10, ".png") << true << QString();
        // Nine plain pictures and two partners make 11 pictures and 10 pairs, and the back is left
        // out, so the deck is taken.
        QTest::newRow("partners and a back")
            << Game::plainNames(9) + QStringList{"chat_1.jpg", "chat_2.jpg", "dos.gif"} << true
            << QString();
        // Ten pictures but only 9 pairs, since the partners count once, so the deck is refused.
        QTest::newRow("partners leave too few pairs")
            << Game::plainNames(8) + QStringList{"chat_1.jpg", "chat_2.jpg"} << false
            << "contient 10 image(s) (hors dos de carte), qui font 9 paire(s)";
    }
    void folderBecomesADeck() {
        QFETCH(QStringList, files);
        QFETCH(bool, added);
        QFETCH(QString, refusal);
        Game g;
        auto& w = g.load();
        QTemporaryDir outside;
        const QString source = outside.filePath("Vacances");
        QVERIFY(makeSource(source, files));
        // Neither sub-folders nor other files are taken.
        QVERIFY(QDir(source).mkpath("plus/loin"));
        QVERIFY(fixture::writePicture(source + "/plus/loin/cache.jpg", Qt::red));
        QVERIFY(fixture::writeBytes(source + "/notes.txt", "rien"));

        const QStringList before = entries(g.programDir());
        QTemporaryDir trash;
        const auto box = scriptImporter(w, trash.path());
        QVERIFY2(openPaths(w, {source}), "the import never ended");
        // On refusal there is exactly one message and the decks folder is left as it was.
        if (!added) {
            QCOMPARE(g.platform.dialogs.messages.size(), 1);
            QVERIFY2(g.platform.dialogs.messages.first().text.contains(refusal),
                     qPrintable(g.platform.dialogs.messages.first().text));
            QCOMPARE(entries(g.programDir()), before);
            QCOMPARE(g.lineOf("Vacances"), -1);
            return;
        }
        QVERIFY(g.platform.dialogs.messages.isEmpty());
        QStringList expected = files;
        // Sorted because `entries` lists by name.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(entries(g.programDir() + "/Vacances"), expected);
        // Copied as they are, byte for byte.
        for (const QString& file : files) {
            QFile copy(g.programDir() + "/Vacances/" + file), original(source + "/" + file);
            QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), original.readAll());
        }
        const int line = g.lineOf("Vacances");
        QVERIFY(line >= 0);
        QCOMPARE(w.lblMessage->text(),
                 QStringLiteral("Jeu « Vacances » ajouté : ligne %1.").arg(line + 1));
        QVERIFY(g.deal("Vacances"));
        // The box told each picture as it came, and went away.
        QCOMPARE(box->steps, files.size());
        QCOMPARE(box->done.last(), files.size());
        QVERIFY2(
            box->texts.contains(
                QStringLiteral("Image 1 sur %1 : « %2 »").arg(files.size()).arg(expected.first())),
            qPrintable(box->texts.join(" | ")));
        QCOMPARE(box->finishes, 1);
    }

    void nameClash_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("decks");    // the decks afterwards
        QTest::addColumn<int>("picturesInPhotos"); // how many pictures "Photos" holds afterwards
        // Replacing leaves two decks, and `Photos` now holds the 12 new PNGs.
        QTest::newRow("replace") << 0 << QStringList{"Photos", "Photos (2)"} << 12;
        // "Photos (2)" is taken, so adding uses "Photos (3)".
        QTest::newRow("add with the next free number")
            << 1 << QStringList{"Photos", "Photos (2)", "Photos (3)"} << 10;
        // Cancelling leaves the two old decks, with `Photos` still holding its 10 pictures.
        QTest::newRow("cancel") << 2 << QStringList{"Photos", "Photos (2)"} << 10;
    }
    void nameClash() {
        QFETCH(int, choice);
        QFETCH(QStringList, decks);
        QFETCH(int, picturesInPhotos);
        Game g;
        QVERIFY(g.addPlainFolder("Photos", 10));
        QVERIFY(g.addPlainFolder("Photos (2)", 10));
        auto& w = g.load();
        QTemporaryDir outside;
        QVERIFY(makeSource(outside.filePath("Photos"), Game::plainNames(12, ".png")));
        QTemporaryDir trash;
        scriptImporter(w, trash.path());
        // The scripted dialog gives this index as the button pressed; the button list is checked
        // below.
        g.platform.dialogs.choiceAnswers = {choice};
        QVERIFY2(openPaths(w, {outside.filePath("Photos")}), "the import never ended");
        QCOMPARE(g.platform.dialogs.choices.size(), 1);
        QCOMPARE(g.platform.dialogs.choices.first().buttons,
                 QStringList({"&Remplacer", "&Ajouter « Photos (3) »", "Annuler"}));
        QCOMPARE(entries(g.programDir()).filter("Photos"), decks);
        QCOMPARE(decks::PictureFiles(g.programDir() + "/Photos").size(), picturesInPhotos);
        // A deck replaced goes to the trash, whole, and the message says so.
        const QStringList trashed = entries(trash.path());
        // Only a replace sends anything to the trash, and then one entry: the old deck whole, with
        // its 10 pictures.
        QCOMPARE(trashed.size(), choice == 0 ? 1 : 0);
        if (choice == 0) {
            QCOMPARE(decks::PictureFiles(trash.filePath(trashed.first())).size(), 10);
            QVERIFY2(w.lblMessage->text().contains("a été mis à la corbeille"),
                     qPrintable(w.lblMessage->text()));
        }
    }

    // A name the settings file holds is never a deck to replace.
    void nameOfAFileIsNeverReplaced() {
        Game g;
        QVERIFY(fixture::writeBytes(g.programDir() + "/Cartapareil.ini", "[Th\xe8mes]\r\n"));
        auto& w = g.load();
        QTemporaryDir outside;
        QVERIFY(makeSource(outside.filePath("Cartapareil.ini"), Game::plainNames(10)));
        QTemporaryDir trash;
        scriptImporter(w, trash.path());
        g.platform.dialogs.choiceAnswers = {0};
        QVERIFY2(openPaths(w, {outside.filePath("Cartapareil.ini")}), "the import never ended");
        QCOMPARE(g.platform.dialogs.choices.size(), 1);
        QCOMPARE(g.platform.dialogs.choices.first().buttons,
                 QStringList({"&Ajouter « Cartapareil.ini (2) »", "Annuler"}));
        // The settings file keeps the size it had when written, so it was neither replaced nor
        // trashed.
        QCOMPARE(QFile(g.programDir() + "/Cartapareil.ini").size(), 10);
        QCOMPARE(decks::PictureFiles(g.programDir() + "/Cartapareil.ini (2)").size(), 10);

        const QStringList files{outside.filePath("Cartapareil.ini/image01.bmp")};
        // The same name through `CopyDeck` directly, with the `true` that the replacing calls
        // below pass: it still refuses and leaves the file alone.
        const decks::DeckCopy copy =
            decks::CopyDeck(files, g.programDir(), "Cartapareil.ini", true,
                            {decks::CopyPictureFile, trashInto(trash.path()), {}, {}});
        QVERIFY(!copy.done);
        QCOMPARE(QFile(g.programDir() + "/Cartapareil.ini").size(), 10);
    }

    // Pictures dropped together become one deck, named in a box.
    void picturesDroppedTogether() {
        Game g;
        auto& w = g.load();
        QTemporaryDir outside;
        QVERIFY(makeSource(outside.filePath("Dessins"), Game::plainNames(10, ".png")));
        QStringList paths;
        for (const QString& name : Game::plainNames(10, ".png"))
            paths << outside.filePath("Dessins/" + name);
        QTemporaryDir trash;
        scriptImporter(w, trash.path());
        g.platform.dialogs.inputAnswers = {QStringLiteral("Mes dessins")};
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        // The drag must be accepted on enter before the drop is sent, as with a real drag.
        QDragEnterEvent enter(QPoint(50, 300), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        QVERIFY(drop.isAccepted());
        // The box that asks for the name may come only through the event loop, so its arrival is
        // polled. It offers the source folder's name by default.
        QTRY_COMPARE(g.platform.dialogs.inputs.size(), 1);
        QCOMPARE(g.platform.dialogs.inputs.first().defaultAnswer, QStringLiteral("Dessins"));
        QVERIFY2(settle(w.importer()), "the import never ended");
        QVERIFY(g.lineOf("Mes dessins") >= 0);
        QCOMPARE(decks::PictureFiles(g.programDir() + "/Mes dessins").size(), 10);
    }

    // A copy that fails halfway, or a target that cannot be written: nothing
    // is left behind and the reason is given.
    void failedCopyLeavesNothing_data() {
        // The counter starts at 1, so 0 never matches and no copy is made to fail.
        QTest::addColumn<int>("failAt"); // the copy that fails (0: none)
        QTest::addColumn<int>("target"); // 0: a folder, 1: a file, 2: a folder no one may write in
        QTest::addColumn<QString>("reason");
        QTest::newRow("sixth file fails") << 6 << 0 << "la copie de « image06.bmp » a échoué";
        QTest::newRow("first file fails") << 1 << 0 << "la copie de « image01.bmp » a échoué";
        QTest::newRow("decks folder is a file") << 0 << 1 << "n'existe pas";
        QTest::newRow("decks folder unwritable")
            << 0 << 2 << "impossible d'écrire dans le dossier des jeux";
    }
    void failedCopyLeavesNothing() {
        QFETCH(int, failAt);
        QFETCH(int, target);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Others may pass through it: the unwritable row copies as another user.
        // (The test's groups stay the superuser's: the group may pass too.)
        QVERIFY(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) |
                                                      QFileDevice::ExeGroup |
                                                      QFileDevice::ExeOther));
        const QString source = dir.filePath("source");
        QVERIFY(makeSource(source, Game::plainNames(10)));
        QString decksFolder = dir.filePath("jeux");
        if (target == 1)
            QVERIFY(fixture::writeBytes(decksFolder, "pas un dossier"));
        else
            QVERIFY(QDir().mkpath(decksFolder + "/Ancien"));
        // When the decks folder is a file there is nothing to list, so the row compares no
        // listing.
        const QStringList before = target == 1 ? QStringList() : entries(decksFolder);
        QStringList files;
        for (const QString& name : Game::plainNames(10))
            files << source + "/" + name;
        int copies = 0;
        decks::DeckCopyHooks hooks;
        // Counts every call and turns the chosen one into a failure message in place of a copy.
        // With 6, five pictures are copied before the sixth fails, and those five must vanish as
        // well.
        hooks.copier = [&](const QString& from, const QString& to,
                           const decks::CopyCancelled& cancelled) {
            return ++copies == failAt ? QStringLiteral("la copie de « %1 » a échoué")
                                            .arg(QFileInfo(from).fileName())
                                      : decks::CopyPictureFile(from, to, cancelled);
        };
        QTemporaryDir trash;
        hooks.trash = trashInto(trash.path());
        decks::DeckCopy copy;
        if (target == 2) {
            // Read and pass for everyone, write for no one, so no new folder can be made inside.
            QVERIFY(QFile::setPermissions(decksFolder,
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther));
            // The superuser writes through any permission: the copy runs as
            // the unprivileged user "nobody" instead, and the folder really
            // refuses it.
            const bool root = ::geteuid() == 0;
            // Only the superuser switches its effective user for the copy; if the switch is not
            // allowed the row is skipped.
            if (root && ::seteuid(65534) != 0)
                QSKIP("running as the superuser, who ignores permissions, and the test may not "
                      "act as another user");
            copy = decks::CopyDeck(files, decksFolder, "Ancien", true, hooks);
            // The superuser is restored before the permissions are, since the other user may not
            // change them.
            if (root)
                QVERIFY(::seteuid(0) == 0);
            // The owner gets write back so the temporary folder can be deleted at the end.
            QFile::setPermissions(decksFolder,
                                  QFile::permissions(decksFolder) | QFileDevice::WriteOwner);
        } else {
            copy = decks::CopyDeck(files, decksFolder, "Ancien", true, hooks);
        }
        // In every row the copy fails and gives the reason. Where the decks folder is a folder,
        // its listing is unchanged and `Ancien` is still there and empty, and nothing went to the
        // trash.
        QVERIFY(!copy.done);
        QVERIFY2(copy.problem.contains(reason), qPrintable(copy.problem));
        if (target != 1) {
            QCOMPARE(entries(decksFolder), before);
            QVERIFY(entries(decksFolder + "/Ancien").isEmpty());
        }
        QVERIFY(entries(trash.path()).isEmpty());
    }

    // As F9, drops wait for the game in play to end.
    void refusedWhileAGameRuns() {
        Game g;
        QVERIFY(g.addPlainFolder("Jeu", 10));
        auto& w = g.load();
        QVERIFY(g.deal("Jeu"));
        // Turning the first card starts the clock, which is what counts here as a game running.
        g.click(0);
        QVERIFY(w.tmrChrono->isEnabled());
        QTemporaryDir outside;
        QVERIFY(makeSource(outside.filePath("Nouveau"), Game::plainNames(10)));
        const QStringList before = entries(g.programDir());
        QVERIFY2(openPaths(w, {outside.filePath("Nouveau")}), "the import never ended");
        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        // The drop is refused with one message and the decks folder is left unchanged.
        QVERIFY(g.platform.dialogs.messages.first().text.contains("Une partie est en cours"));
        QCOMPARE(entries(g.programDir()), before);
    }

    void missingPathIsNamed() {
        Game g;
        auto& w = g.load();
        QTemporaryDir outside;
        const QString missing = outside.filePath("absent.cartapareil");
        // The message is checked without waiting on the importer, so a missing path is reported
        // before any copy starts.
        w.xOpenPaths({missing});
        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        QCOMPARE(g.platform.dialogs.messages.first().text,
                 QStringLiteral("« %1 » n'existe pas.").arg(missing));
    }

    // Pictures that are no picture files, dropped one by one or inside a
    // folder: each is named with its reason, the copy never waits on it, and
    // the deck is made of the others.
    void nonPicturesAreRefusedByName_data() {
        QTest::addColumn<bool>("inFolder");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        // The reasons are matched as parts of the message; the size row leaves out the numbers,
        // which depend on the limit.
        const QList<std::pair<int, QString>> kinds{
            {0, "n'est pas un fichier ordinaire (c'est un tube nommé)"},
            {1, "n'est pas un fichier ordinaire (c'est un périphérique)"},
            {2, "est trop gros pour une image"},
            {3, "est un lien vers rien"}};
        const QStringList names{"named pipe", "link to a device", "huge file", "dangling link"};
        for (int i = 0; i < kinds.size(); ++i) {
            QTest::addRow("dropped, %s", qPrintable(names[i]))
                << false << kinds[i].first << kinds[i].second;
            QTest::addRow("in a folder, %s", qPrintable(names[i]))
                << true << kinds[i].first << kinds[i].second;
        }
    }
    void nonPicturesAreRefusedByName() {
        QFETCH(bool, inFolder);
        QFETCH(int, kind);
        QFETCH(QString, reason);
        Game g;
        auto& w = g.load();
        QTemporaryDir trash, outside;
        scriptImporter(w, trash.path());
        const QString source = outside.filePath("Photos");
        QVERIFY(makeSource(source, Game::plainNames(10)));
        // The bad entry takes a picture's extension, so it is picked out by what it is, not by its
        // name.
        QVERIFY(makeNonPicture(source + "/z.png", kind));
        if (inFolder) {
            w.xOpenPaths({source});
        } else {
            QStringList paths;
            // `<<` appends `z.png` to the ten plain names, so eleven paths are handed over.
            const QStringList names = Game::plainNames(10) << "z.png";
            for (const QString& name : names)
                paths << source + "/" + name;
            // Loose pictures ask for a deck name, and the answer names the deck `Photos`.
            g.platform.dialogs.inputAnswers = {QStringLiteral("Photos")};
            w.xOpenPaths(paths);
        }
        QVERIFY2(settle(w.importer()), "the import never ended");
        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        const QString told = g.platform.dialogs.messages.first().text;
        // The message must give the bad entry's name right before its reason.
        QVERIFY2(told.contains("z.png » " + reason), qPrintable(told));
        // The deck is exactly the ten good pictures.
        QCOMPARE(decks::PictureFiles(g.programDir() + "/Photos"), Game::plainNames(10));
        QVERIFY(g.lineOf("Photos") >= 0);
    }

    // The copier looks again at what it opened, without waiting on it: a path
    // that changed since it was looked at is refused all the same.
    void copierChecksTheOpenedFile_data() { addNonPictureRows(); }
    // The copier runs on a thread of its own with a 30 s deadline, so a copy that blocks or never
    // ends fails the test rather than hanging it.
    void copierChecksTheOpenedFile() {
        QFETCH(int, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("z.png");
        QVERIFY(makeNonPicture(path, kind));
        QString problem;
        std::atomic_bool stop{false};
        std::unique_ptr<QThread> copier(QThread::create([&] {
            problem = decks::CopyPictureFile(path, dir.filePath("copie.png"),
                                             [&stop] { return stop.load(); });
        }));
        copier->start();
        if (!copier->wait(QDeadlineTimer(30000))) {
            // Set it free before failing: a writer opens the pipe, the endless copy is stopped.
            stop = true;
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            copier->wait();
            QFAIL("the copy was still running on the file after 30 s");
        }
        QVERIFY2(problem.contains("« z.png » " + reason), qPrintable(problem));
        // A refused picture leaves no partial copy behind.
        QVERIFY(!QFileInfo::exists(dir.filePath("copie.png")));
    }

    // "Annuler" in the box while the copy runs off the interface thread:
    // nothing is left in the decks folder.
    void cancelledCopyLeavesNothing() {
        Game g;
        auto& w = g.load();
        QTemporaryDir trash, outside;
        const auto box = scriptImporter(w, trash.path());
        QVERIFY(makeSource(outside.filePath("Photos"), Game::plainNames(10)));
        QSemaphore third;
        std::atomic<QThread*> copyThread{nullptr};
        // Replaces the copier that `scriptImporter` set. It records which thread copies and holds
        // the third picture until the semaphore is released, so the test can act while that copy
        // waits.
        w.importer().setCopyHooks(
            [&](const QString& from, const QString& to, const decks::CopyCancelled& cancelled) {
                copyThread = QThread::currentThread();
                if (from.endsWith("image03.bmp"))
                    third.acquire();
                return decks::CopyPictureFile(from, to, cancelled);
            },
            trashInto(trash.path()));
        const QStringList before = entries(g.programDir());
        w.xOpenPaths({outside.filePath("Photos")});
        // The interface goes on while the copy waits: the box hears of the third picture.
        QTRY_VERIFY_WITH_TIMEOUT(box->done.contains(2), 30000);
        QCOMPARE(box->texts.last(), QStringLiteral("Image 3 sur 10 : « image03.bmp »"));
        QVERIFY(copyThread.load() != nullptr && copyThread.load() != QThread::currentThread());
        QVERIFY(w.importer().busy());
        // Cancelling comes before the release, so the held copy goes on only after the
        // cancellation has been asked for.
        box->cancel();
        third.release();
        QVERIFY2(settle(w.importer()), "the import never ended");
        // After the cancellation the decks folder is as before, the box is closed once, no dialog
        // is shown and the status line says nothing was copied.
        QCOMPARE(entries(g.programDir()), before);
        QCOMPARE(box->finishes, 1);
        QVERIFY(g.platform.dialogs.messages.isEmpty());
        QCOMPARE(w.lblMessage->text(),
                 QStringLiteral("Ajout du jeu « Photos » annulé : rien n'a été copié."));
    }

    // A hand-over arriving while an import's question is up waits for that
    // import to end, and then runs.
    void importsRunOneAfterTheOther() {
        // The importer runs outside the window, with every host call given as a lambda, so the
        // test controls the decks folder and sees each rebuild of the list.
        QTemporaryDir dir;
        const QString decksFolder = dir.filePath("jeux");
        QVERIFY(makeSource(decksFolder + "/Photos", Game::plainNames(10)));
        // The incoming `Photos` holds 11 pictures and `Dessins` 12, so the counts at the end show
        // which copy landed where.
        QVERIFY(makeSource(dir.filePath("dehors/Photos"), Game::plainNames(11)));
        QVERIFY(makeSource(dir.filePath("dehors/Dessins"), Game::plainNames(12)));
        fakes::Dialogs dialogs;
        QStringList rebuilt; // the decks folder each time the list was rebuilt
        decks::ImportHost host;
        host.decksFolder = [&] { return decksFolder; };
        host.iniPath = [&] { return dir.filePath("Cartapareil.ini"); };
        host.boxParent = [] { return nullptr; };
        host.gameRunning = [] { return false; };
        host.deckInPlay = [] { return QString(); };
        host.editorOpen = [] { return false; };
        host.editorThemeNames = [] { return QStringList(); };
        host.mergeIntoEditor = [](const themes::ThemeImportResult&) { return false; };
        // Each rebuild records the decks folder's listing at that moment, which gives the order in
        // which the imports finished.
        host.rebuildGameList = [&] { rebuilt << entries(decksFolder).join(','); };
        host.gameListLine = [](const QString&, std::int32_t) { return 1; };
        host.showMessage = [](const QString&) {};
        decks::PathImporter importer(dialogs, host);
        const auto state = std::make_shared<ProgressBox::State>();
        const ProgressBox::State& box = *state;
        importer.setProgressBox(std::make_unique<ProgressBox>(state));
        QTemporaryDir trash;
        importer.setCopyHooks(decks::CopyPictureFile, trashInto(trash.path()));

        bool ranInside = true;
        // Runs while the name-clash question is up and hands over a second import. `ranInside`
        // catches it if that import started its box or its copy before the question was answered.
        dialogs.whileChoosing = [&] {
            importer.open({dir.filePath("dehors/Dessins")});
            ranInside = box.starts > 0 || QFileInfo::exists(decksFolder + "/Dessins");
        };
        // Index 1 is the add button, so the incoming `Photos` becomes "Photos (2)".
        dialogs.choiceAnswers = {1}; // "Photos (2)"
        importer.open({dir.filePath("dehors/Photos")});
        QVERIFY2(settle(importer), "the imports never ended");
        QVERIFY(!ranInside);
        QCOMPARE(dialogs.choices.size(), 1);
        // One box per import and one question in all, since `Dessins` clashes with nothing.
        QCOMPARE(box.starts, 2);
        // The first rebuild comes after "Photos (2)" and the second adds `Dessins`, so the second
        // import ran only after the first ended.
        QCOMPARE(rebuilt, QStringList({"Photos,Photos (2)", "Dessins,Photos,Photos (2)"}));
        QCOMPARE(decks::PictureFiles(decksFolder + "/Photos (2)").size(), 11);
        QCOMPARE(decks::PictureFiles(decksFolder + "/Dessins").size(), 12);
    }

    // The deck just dealt, before its first card, is read from still: it is
    // not offered for replacing.
    void deckInPlayIsNotReplaced() {
        Game g;
        QVERIFY(g.addPlainFolder("Photos", 10));
        auto& w = g.load();
        QTemporaryDir trash, outside;
        scriptImporter(w, trash.path());
        QVERIFY(g.deal("Photos"));
        // The deck is dealt but no card is turned, so the clock is off and the import is allowed.
        QVERIFY(!w.tmrChrono->isEnabled());
        QVERIFY(makeSource(outside.filePath("Photos"), Game::plainNames(12, ".png")));
        g.platform.dialogs.choiceAnswers = {0};
        QVERIFY2(openPaths(w, {outside.filePath("Photos")}), "the import never ended");
        QCOMPARE(g.platform.dialogs.choices.size(), 1);
        // Replace is not offered for the dealt deck, so answer 0 adds "Photos (2)" and nothing is
        // trashed.
        QCOMPARE(g.platform.dialogs.choices.first().buttons,
                 QStringList({"&Ajouter « Photos (2) »", "Annuler"}));
        QVERIFY2(g.platform.dialogs.choices.first().text.contains("celui de la partie en cours"),
                 qPrintable(g.platform.dialogs.choices.first().text));
        QCOMPARE(decks::PictureFiles(g.programDir() + "/Photos").size(), 10);
        QCOMPARE(decks::PictureFiles(g.programDir() + "/Photos (2)").size(), 12);
        QVERIFY(entries(trash.path()).isEmpty());
    }

    // The deck replaced goes to the trash; without one it is deleted, and the
    // note says which. A deck that is a link loses only the link.
    void replacedDeckGoesToTheTrash_data() {
        QTest::addColumn<bool>("trashWorks");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("note");
        QTest::newRow("trash") << true << false
                               << "l'ancien jeu « Photos » a été mis à la corbeille";
        QTest::newRow("no trash") << false << false
                                  << "il n'y a pas de corbeille : l'ancien jeu « Photos » a été "
                                     "supprimé";
        QTest::newRow("a link, no trash")
            << false << true
            << "il n'y a pas de corbeille : l'ancien jeu « Photos » a été supprimé";
    }
    void replacedDeckGoesToTheTrash() {
        QFETCH(bool, trashWorks);
        QFETCH(bool, link);
        QFETCH(QString, note);
        QTemporaryDir dir, trash;
        const QString decksFolder = dir.filePath("jeux");
        // In the link row the old deck lives outside the decks folder and `Photos` is only a link
        // to it.
        const QString old = link ? dir.filePath("ailleurs") : decksFolder + "/Photos";
        QVERIFY(makeSource(old, Game::plainNames(10)));
        QVERIFY(QDir().mkpath(decksFolder));
        if (link)
            QVERIFY(QFile::link(old, decksFolder + "/Photos"));
        QVERIFY(makeSource(dir.filePath("nouveau"), Game::plainNames(12)));
        QStringList files;
        for (const QString& name : Game::plainNames(12))
            files << dir.filePath("nouveau/" + name);
        decks::DeckCopyHooks hooks;
        // A trash that always fails, as on a system without one; the old deck is then deleted and
        // the note says so.
        hooks.trash = trashWorks ? trashInto(trash.path()) : [](const QString&) { return false; };
        const decks::DeckCopy copy = decks::CopyDeck(files, decksFolder, "Photos", true, hooks);
        QVERIFY2(copy.done, qPrintable(copy.problem));
        QCOMPARE(copy.replacedNote, note);
        // Only the new `Photos` remains: no staging folder and no second copy.
        QCOMPARE(entries(decksFolder), QStringList{"Photos"});
        QCOMPARE(decks::PictureFiles(decksFolder + "/Photos").size(), 12);
        QCOMPARE(entries(trash.path()).size(), trashWorks ? 1 : 0);
        // What a link pointed at is not the game's to delete.
        if (link)
            QCOMPARE(decks::PictureFiles(old).size(), 10);
    }

    // What a copy cut short by the end of the program left behind.
    void leftoversTidied() {
        QTemporaryDir dir, trash;
        const QString decksFolder = dir.filePath("jeux");
        // One folder per kind of leftover: an unfinished add and two unfinished replaces. The
        // replace whose deck (`Jeu`) exists again must give way to it.
        QVERIFY(makeSource(decksFolder + "/.ajout-abc123", Game::plainNames(3)));
        QVERIFY(makeSource(decksFolder + "/.remplace-def456/Photos", Game::plainNames(10)));
        QVERIFY(makeSource(decksFolder + "/.remplace-ghi789/Jeu", Game::plainNames(10)));
        QVERIFY(makeSource(decksFolder + "/Jeu", Game::plainNames(12)));
        QVERIFY(makeSource(decksFolder + "/Autre", Game::plainNames(11)));
        // The unfinished add is removed. The replaced `Photos` is put back because no `Photos`
        // exists, and the old `Jeu` goes to the trash because a `Jeu` of 12 pictures is there,
        // hence one trash entry.
        const decks::DecksTidied tidied =
            decks::TidyDecksFolder(decksFolder, trashInto(trash.path()));
        QCOMPARE(tidied.removed, QStringList{".ajout-abc123"});
        QCOMPARE(tidied.restored, QStringList{"Photos"});
        QCOMPARE(entries(decksFolder), QStringList({"Autre", "Jeu", "Photos"}));
        QCOMPARE(decks::PictureFiles(decksFolder + "/Photos").size(), 10);
        QCOMPARE(decks::PictureFiles(decksFolder + "/Jeu").size(), 12);
        QCOMPARE(decks::PictureFiles(decksFolder + "/Autre").size(), 11);
        QCOMPARE(entries(trash.path()).size(), 1);
    }

    // At start-up, before the game list is built.
    void leftoversTidiedAtStart() {
        Game g;
        QVERIFY(makeSource(g.programDir() + "/.ajout-abc123", Game::plainNames(3)));
        QVERIFY(makeSource(g.programDir() + "/.remplace-def456/Photos", Game::plainNames(10)));
        g.load();
        QVERIFY(g.lineOf("Photos") >= 0);
        // No hidden entry is left in the decks folder once the window has loaded.
        QCOMPARE(entries(g.programDir()).filter(QRegularExpression("^\\.")), QStringList());
    }

    // Two theme files holding a theme of the same name: the second one is
    // not "already there" (it comes in numbered, without a question), and
    // the count is what was written.
    void sameThemeNameInTwoFiles_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("message");
        QTest::newRow("none stored") << false << 0 << "2 thèmes ajoutés.";
        // With `Animaux` stored, the first file's theme raises the one question and replaces it;
        // the second file's theme comes in numbered with no question.
        QTest::newRow("one stored, replaced")
            << true << 1 << "2 thèmes importés : 1 ajouté(s), 1 remplacé(s).";
    }
    void sameThemeNameInTwoFiles() {
        QFETCH(bool, stored);
        QFETCH(int, questions);
        QFETCH(QString, message);
        Game g;
        const QByteArray value = "Arial;;50;0,0,0/0,0,0;";
        const QString ini = g.programDir() + "/Cartapareil.ini";
        if (stored)
            QVERIFY(fixture::writeBytes(ini, "[Th\xe8mes]\r\nAnimaux=" + value + "[1-10];\r\n"));
        auto& w = g.load();
        QTemporaryDir outside;
        QVERIFY(fixture::writeBytes(outside.filePath("a.cartapareil"),
                                    "[Th\xe8mes]\r\nAnimaux=" + value + "[1-11];\r\n"));
        QVERIFY(fixture::writeBytes(outside.filePath("b.cartapareil"),
                                    "[Th\xe8mes]\r\nAnimaux=" + value + "[1-12];\r\n"));
        // A yes for the message box and the first button for the clash question.
        g.platform.dialogs.messageAnswers = {platform::kAnswerYes};
        g.platform.dialogs.choiceAnswers = {0};
        QVERIFY2(
            openPaths(w, {outside.filePath("a.cartapareil"), outside.filePath("b.cartapareil")}),
            "the import never ended");
        QCOMPARE(g.platform.dialogs.choices.size(), questions);
        QCOMPARE(w.lblMessage->text(), message);
        QStringList names = themes::StoredThemeNames(ini);
        names.sort();
        // In both rows the second file's theme is stored under the numbered name.
        QCOMPARE(names, QStringList({"Animaux", "Animaux (2)"}));
        // The numbered theme holds the second file's value, with its `[1-12]` ending.
        QCOMPARE(modReadWriteINI::ReadIniValue(ini, themes::kThemesSection, "Animaux (2)"),
                 QString::fromLatin1(value + "[1-12];"));
    }

    // The program's own progress box: the count, the name and "Annuler".
    void progressBoxTellsAndCancels() {
        // The real box is used, found among the top-level widgets, so its title, range, value,
        // text and modality can be checked directly.
        platform::QtProgressBox box;
        int cancels = 0;
        box.start(nullptr, QStringLiteral("Ajouter un jeu"), 10, [&cancels] { ++cancels; });
        box.update(3, QStringLiteral("Image 4 sur 10 : « chat.png »"));
        QProgressDialog* shown = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QProgressDialog*>(window))
                shown = dialog;
        }
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->windowTitle(), QStringLiteral("Ajouter un jeu"));
        QCOMPARE(shown->maximum(), 10);
        QCOMPARE(shown->value(), 3);
        QCOMPARE(shown->labelText(), QStringLiteral("Image 4 sur 10 : « chat.png »"));
        QCOMPARE(shown->windowModality(), Qt::ApplicationModal);
        QPushButton* cancel = shown->findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        QCOMPARE(cancel->text(), QStringLiteral("Annuler"));
        // Pressing the dialog's own button calls the callback given to `start` once.
        cancel->click();
        QCOMPARE(cancels, 1);
        const QPointer<QProgressDialog> gone(shown);
        // After `finish` the dialog is hidden at once, but it is gone only after events are
        // processed, so the guarded pointer is polled.
        box.finish();
        QVERIFY(!shown->isVisible());
        QTRY_VERIFY(gone.isNull());
    }
};

// Widgets are created, so the test needs a full GUI application.
QTEST_MAIN(tst_DeckImport)
#include "tst_deck_import.moc"
