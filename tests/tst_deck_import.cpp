// Picture folders and pictures brought in as decks: what is copied, what is
// refused, the name clashes, and a copy that fails leaving nothing behind.
#include "GameFixture.h"
#include "decks/DeckSettings.h"
#include "decks/Folder.h"
#include "decks/FolderImport.h"
#include "platform/SortedListBox.h"
#include "support/Files.h"

#include <QtTest>

namespace {

using fixture::Game;

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A folder of the test's own, outside the game's folder.
bool makeSource(const QString& folder, const QStringList& files) {
    if (!QDir().mkpath(folder))
        return false;
    int n = 100;
    for (const QString& file : files) {
        if (!fixture::writePicture(folder + "/" + file, fixture::distinctColour(n++)))
            return false;
    }
    return true;
}

} // namespace

class tst_DeckImport : public QObject {
    Q_OBJECT

private slots:
    void pairsOfPictures_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("pairs");
        QTest::newRow("ten plain") << Game::plainNames(10) << 10;
        QTest::newRow("backs do not count")
            << Game::plainNames(9) + QStringList{"dos.jpg", "DOS.png"} << 9;
        QTest::newRow("partners make one pair")
            << Game::plainNames(8) + QStringList{"chat_1.jpg", "chat_2.jpg"} << 9;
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
        const QString settings = source + "/" + decks::kDeckSettingsFile;
        const QByteArray bytes = "[Jeu]\r\nImagesEtMots=1\r\nLangueDesMots=en\r\n";
        if (kind == "file") {
            QVERIFY(fixture::writeBytes(settings, bytes));
        } else if (kind == "large") {
            QVERIFY(fixture::writeBytes(settings,
                                        bytes + QByteArray(decks::kDeckSettingsMaxBytes, ';')));
        } else if (kind == "link") {
            QVERIFY(fixture::writeBytes(outside.filePath("ailleurs.ini"), bytes));
            QVERIFY(QFile::link(outside.filePath("ailleurs.ini"), settings));
        } else {
            QVERIFY(QDir().mkpath(settings));
        }
        w.xOpenPaths({source});
        QVERIFY(g.platform.dialogs.messages.isEmpty());
        const QString copy = g.programDir() + "/Lecture/" + decks::kDeckSettingsFile;
        QCOMPARE(QFileInfo::exists(copy), copied);
        if (copied) {
            QCOMPARE(readBytes(copy), bytes);
            QVERIFY(w.deckSettings(g.programDir() + "/Lecture").picturesAndWords);
        }
        QVERIFY(g.lineOf("Lecture") >= 0);
    }

    // A folder dropped on the window, or given on the command line.
    void folderBecomesADeck_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("refusal"); // a part of the message when refused
        QTest::newRow("ten pictures") << Game::plainNames(10) << true << QString();
        QTest::newRow("nine pictures") << Game::plainNames(9) << false
                                       << "contient 9 image(s) (hors dos de carte) ; il en faut "
                                          "au moins 10";
        QTest::newRow("ten PNGs") << Game::plainNames(10, ".png") << true << QString();
        QTest::newRow("partners and a back")
            << Game::plainNames(9) + QStringList{"chat_1.jpg", "chat_2.jpg", "dos.gif"} << true
            << QString();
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
        w.xOpenPaths({source});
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
    }

    void nameClash_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("decks");    // the decks afterwards
        QTest::addColumn<int>("picturesInPhotos"); // how many pictures "Photos" holds afterwards
        QTest::newRow("replace") << 0 << QStringList{"Photos", "Photos (2)"} << 12;
        QTest::newRow("add with the next free number")
            << 1 << QStringList{"Photos", "Photos (2)", "Photos (3)"} << 10;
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
        g.platform.dialogs.choiceAnswers = {choice};
        w.xOpenPaths({outside.filePath("Photos")});
        QCOMPARE(g.platform.dialogs.choices.size(), 1);
        QCOMPARE(g.platform.dialogs.choices.first().buttons,
                 QStringList({"&Remplacer", "&Ajouter « Photos (3) »", "Annuler"}));
        QCOMPARE(entries(g.programDir()).filter("Photos"), decks);
        QCOMPARE(decks::PictureFiles(g.programDir() + "/Photos").size(), picturesInPhotos);
    }

    // A name the settings file holds is never a deck to replace.
    void nameOfAFileIsNeverReplaced() {
        Game g;
        QVERIFY(fixture::writeBytes(g.programDir() + "/Cartapareil.ini", "[Th\xe8mes]\r\n"));
        auto& w = g.load();
        QTemporaryDir outside;
        QVERIFY(makeSource(outside.filePath("Cartapareil.ini"), Game::plainNames(10)));
        g.platform.dialogs.choiceAnswers = {0};
        w.xOpenPaths({outside.filePath("Cartapareil.ini")});
        QCOMPARE(g.platform.dialogs.choices.size(), 1);
        QCOMPARE(g.platform.dialogs.choices.first().buttons,
                 QStringList({"&Ajouter « Cartapareil.ini (2) »", "Annuler"}));
        QCOMPARE(QFile(g.programDir() + "/Cartapareil.ini").size(), 10);
        QCOMPARE(decks::PictureFiles(g.programDir() + "/Cartapareil.ini (2)").size(), 10);

        const QStringList files{outside.filePath("Cartapareil.ini/image01.bmp")};
        const decks::DeckCopy copy =
            decks::CopyDeck(files, g.programDir(), "Cartapareil.ini", true);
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
        g.platform.dialogs.inputAnswers = {QStringLiteral("Mes dessins")};
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 300), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        QVERIFY(drop.isAccepted());
        QTRY_COMPARE(g.platform.dialogs.inputs.size(), 1);
        QCOMPARE(g.platform.dialogs.inputs.first().defaultAnswer, QStringLiteral("Dessins"));
        QTRY_VERIFY(g.lineOf("Mes dessins") >= 0);
        QCOMPARE(decks::PictureFiles(g.programDir() + "/Mes dessins").size(), 10);
    }

    // A copy that fails halfway, or a target that cannot be written: nothing
    // is left behind and the reason is given.
    void failedCopyLeavesNothing_data() {
        QTest::addColumn<int>("failAt");        // the copy that fails (0: none)
        QTest::addColumn<bool>("fileAsTarget"); // the decks folder is a file
        QTest::addColumn<QString>("reason");
        QTest::newRow("sixth file fails") << 6 << false << "la copie de « image06.bmp » a échoué";
        QTest::newRow("first file fails") << 1 << false << "la copie de « image01.bmp » a échoué";
        QTest::newRow("decks folder unwritable") << 0 << true << "n'existe pas";
    }
    void failedCopyLeavesNothing() {
        QFETCH(int, failAt);
        QFETCH(bool, fileAsTarget);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString source = dir.filePath("source");
        QVERIFY(makeSource(source, Game::plainNames(10)));
        QString decksFolder = dir.filePath("jeux");
        if (fileAsTarget)
            QVERIFY(fixture::writeBytes(decksFolder, "pas un dossier"));
        else
            QVERIFY(QDir().mkpath(decksFolder + "/Ancien"));
        const QStringList before = fileAsTarget ? QStringList() : entries(decksFolder);
        QStringList files;
        for (const QString& name : Game::plainNames(10))
            files << source + "/" + name;
        int copies = 0;
        const decks::DeckCopy copy = decks::CopyDeck(
            files, decksFolder, "Ancien", true, [&](const QString& from, const QString& to) {
                return ++copies != failAt && decks::CopyWholeFile(from, to);
            });
        QVERIFY(!copy.done);
        QVERIFY2(copy.problem.contains(reason), qPrintable(copy.problem));
        if (!fileAsTarget) {
            QCOMPARE(entries(decksFolder), before);
            QVERIFY(entries(decksFolder + "/Ancien").isEmpty());
        }
    }

    // As F9, drops wait for the game in play to end.
    void refusedWhileAGameRuns() {
        Game g;
        QVERIFY(g.addPlainFolder("Jeu", 10));
        auto& w = g.load();
        QVERIFY(g.deal("Jeu"));
        g.click(0);
        QVERIFY(w.tmrChrono->isEnabled());
        QTemporaryDir outside;
        QVERIFY(makeSource(outside.filePath("Nouveau"), Game::plainNames(10)));
        const QStringList before = entries(g.programDir());
        w.xOpenPaths({outside.filePath("Nouveau")});
        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        QVERIFY(g.platform.dialogs.messages.first().text.contains("Une partie est en cours"));
        QCOMPARE(entries(g.programDir()), before);
    }

    void missingPathIsNamed() {
        Game g;
        auto& w = g.load();
        QTemporaryDir outside;
        const QString missing = outside.filePath("absent.cartapareil");
        w.xOpenPaths({missing});
        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        QCOMPARE(g.platform.dialogs.messages.first().text,
                 QStringLiteral("« %1 » n'existe pas.").arg(missing));
    }
};

QTEST_MAIN(tst_DeckImport)
#include "tst_deck_import.moc"
