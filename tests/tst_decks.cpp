/*
 * Exercises the deck layer with Qt Test: name and game-list helpers, folder listing and back-card
 * rules, the folder deal, face-picture loading and background decoding, and the sample decks the
 * build produces. Most tests create a QTemporaryDir, fill it with empty or small generated files,
 * and pass the decks::PictureFiles listing to the code under test. Because of that, the listing
 * order decides which file a scripted random value selects. Deal tests script fakes::Random with
 * values from pick, and pass guardedEvents as the per-draw callback so that a runaway deal throws
 * instead of hanging. The last two tests need build outputs: sample decks beside the test program
 * and the SAMPLE_DECKS_TOOL executable.
 */
#include "decks/FaceLoader.h"
#include "decks/Faces.h"
#include "decks/Folder.h"
#include "decks/FolderDeal.h"
#include "decks/Names.h"
#include "game/AccessibleTexts.h"
#include "platform/Pictures.h"
#include "support/BackgroundDecode.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <stdexcept>

namespace {

// Empty files: listing and dealing only look at names and existence.
void touchFiles(const QString& folder, const QStringList& names) {
    for (const QString& name : names) {
        // Opening for writing creates the file with no content, and the QFile destructor closes it
        // at the end of each iteration.
        QFile file(folder + QLatin1Char('/') + name);
        // On failure, QVERIFY2 records the failure with the file name and returns from this helper
        // only; the calling test goes on running.
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(name));
    }
}

// Numbers are zero-padded to two digits, so the sorted listing keeps numeric order: plainNames(3)
// gives p01.jpg, p02.jpg, p03.jpg.
QStringList plainNames(int count, const QString& stem = QStringLiteral("p")) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("%1%2.jpg").arg(stem).arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// A random value that makes drawIndex(random, n) land on index.
double pick(qsizetype index, qsizetype n) {
    // The value is the middle of the index's slot of width 1/n: pick(7, 20) = 7.5 / 20 = 0.375,
    // halfway through [0.35, 0.40).
    return (static_cast<double>(index) + 0.5) / static_cast<double>(n);
}

// Counts exact, case-sensitive matches, including empty strings; the cast lets QCOMPARE compare it
// with int literals.
int countOf(const std::array<QString, decks::kCellCount>& cells, const QString& name) {
    return static_cast<int>(std::count(cells.begin(), cells.end(), name));
}

// A deal that never ends fails the test instead of hanging it.
std::function<void()> guardedEvents(int& calls) {
    // Captures calls by reference, so the counter must outlive every use of the callback; each
    // test keeps it as a local around DealFolder. The std::runtime_error leaves DealFolder.
    // folderShortOfPairsStops turns it into QFAIL, and the other tests leave it to Qt Test as an
    // uncaught exception.
    return [&calls] {
        if (++calls > 100000)
            throw std::runtime_error("the deal keeps drawing");
    };
}

// Every cell holds a tag, and each tag sits on exactly two cells.
void verifyTenPairs(const decks::FolderDeal& deal) {
    // Each tag is visited once per cell it sits on, so an empty cell fails the first check before
    // counting.
    for (const QString& tag : deal.tags) {
        QVERIFY(!tag.isEmpty());
        QCOMPARE(countOf(deal.tags, tag), 2);
    }
}

// The classic one-pixel white GIF: Qt reads GIF but cannot write it.
const QByteArray kWhiteGif = QByteArray::fromHex("47494638396101000100800000ffffff000000"
                                                 "2c00000000010001000002024401003b");

} // namespace

// Qt Test runs every private slot as a test. A slot with a matching _data slot runs once per row
// that slot adds, reading that row's columns through QFETCH.
class TestDecks : public QObject {
    Q_OBJECT

private slots:
    void afterLastSeparator_data();
    void afterLastSeparator();
    void nameUpToLastDot_data();
    void nameUpToLastDot();
    void gameListLine_data();
    void gameListLine();
    void nameFromGameListLine_data();
    void nameFromGameListLine();

    void pictureFilesListsPicturesOnlyIgnoringCase();
    void pictureFilesOfMissingFolderIsEmpty();
    void subFoldersAreImmediateAndOrdered();
    void scanCount_data();
    void scanCount();
    void backRules_data();
    void backRules();
    void findBackFile_data();
    void findBackFile();
    void firstBackFollowsListOrder();

    void dealsTenPlainPicturesOnceEach_data();
    void dealsTenPlainPicturesOnceEach();
    void partnerRules_data();
    void partnerRules();
    void redrawsBacksAndUsedFiles();
    void backsAreNeverFacesButDosOldIs_data();
    void backsAreNeverFacesButDosOldIs();
    void pendingEventsRunAfterEveryDraw();
    void folderShortOfPairsStops_data();
    void folderShortOfPairsStops();

    void undecodableFileGivesNameCard();
    void loadsPictureFormats_data();
    void loadsPictureFormats();
    void largePhotoIsDecodedSmall();
    void backgroundDecodesMatchSingleLoads();
    void decodingThreadsAreCapped_data();
    void decodingThreadsAreCapped();

    void sampleDecksArePlayable_data();
    void sampleDecksArePlayable();
    void sampleDecksDrawnAgainLoseOldPictures();
};

// ---- Names ------------------------------------------------------------------

void TestDecks::afterLastSeparator_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    QTest::newRow("folder path") << "/opt/jeu/Animaux"
                                 << "/"
                                 << "Animaux";
    QTest::newRow("backslash path") << "C:\\Jeu\\Fleurs"
                                    << "\\"
                                    << "Fleurs";
    QTest::newRow("last of several") << "a/b/c"
                                     << "/"
                                     << "c";
    // With no separator present, the whole text comes back.
    QTest::newRow("no separator") << "Animaux"
                                  << "/"
                                  << "Animaux";
    // A trailing separator gives an empty result, not the text before it.
    QTest::newRow("ends with separator") << "a/b/"
                                         << "/"
                                         << "";
    QTest::newRow("empty text") << ""
                                << "/"
                                << "";
    // A multi-character separator is matched as a whole: the last " : " splits off "trois".
    QTest::newRow("longer separator") << "un : deux : trois"
                                      << " : "
                                      << "trois";
}

void TestDecks::afterLastSeparator() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(decks::AfterLastSeparator(text, separator), expected);
}

void TestDecks::nameUpToLastDot_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The returned prefix keeps the dot itself; the extension after the last dot is dropped.
    QTest::newRow("back") << "dos.jpg"
                          << "dos.";
    QTest::newRow("two dots") << "dos.old.jpg"
                              << "dos.old.";
    // Unlike AfterLastSeparator, a missing dot gives an empty string, not the whole text.
    QTest::newRow("no dot") << "dos"
                            << "";
    QTest::newRow("empty") << ""
                           << "";
    // A lone dot at index 0 is kept, so "." maps to itself.
    QTest::newRow("only a dot") << "."
                                << ".";
    QTest::newRow("trailing dot") << "chat."
                                  << "chat.";
    QTest::newRow("case kept") << "DOS.GIF"
                               << "DOS.";
}

void TestDecks::nameUpToLastDot() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(decks::NameUpToLastDot(text), expected);
}

void TestDecks::gameListLine_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Positions below ten are padded with one leading space to width two, so " 9 : " and "10 : "
    // line up; 100 and up widen to three digits with nothing cut off.
    QTest::newRow("first") << 1 << "(Au hasard)"
                           << " 1 : (Au hasard)";
    QTest::newRow("third") << 3 << "Animaux"
                           << " 3 : Animaux";
    QTest::newRow("nine") << 9 << "Fleurs"
                          << " 9 : Fleurs";
    QTest::newRow("ten") << 10 << "Fleurs"
                         << "10 : Fleurs";
    QTest::newRow("ninety-nine") << 99 << "x"
                                 << "99 : x";
    QTest::newRow("hundred") << 100 << "x"
                             << "100 : x";
    QTest::newRow("hundred and nine") << 109 << "Chiffres et mots"
                                      << "109 : Chiffres et mots";
}

void TestDecks::gameListLine() {
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString line = decks::GameListLine(position, text);
    QCOMPARE(line, expected);
    // Parsing the built line must give back the original text, which ties GameListLine and
    // NameFromGameListLine together for every row.
    QCOMPARE(decks::NameFromGameListLine(line), text);
}

void TestDecks::nameFromGameListLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << " 2 : Animaux"
                           << "Animaux";
    // The name is everything after the first " : ", so a name that contains the separator survives
    // whole.
    QTest::newRow("name holding the separator") << " 4 : Paris : la nuit"
                                                << "Paris : la nuit";
    QTest::newRow("empty name") << " 5 : "
                                << "";
    QTest::newRow("no separator") << "Animaux"
                                  << "";
    // The separator must be exactly blank, colon, blank; a bare colon yields no name.
    QTest::newRow("colon without blanks") << " 6 :Animaux"
                                          << "";
    QTest::newRow("three digits") << "104 : Fleurs"
                                  << "Fleurs";
}

void TestDecks::nameFromGameListLine() {
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(decks::NameFromGameListLine(line), expected);
}

// ---- Folders ----------------------------------------------------------------

void TestDecks::pictureFilesListsPicturesOnlyIgnoringCase() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Rows cover what the listing keeps: only the picture extensions, in any case. It leaves out a
    // bare "jpg" with no dot, a ".bak" ending, a hidden dot-file and the folder named h.jpg.
    touchFiles(dir.path(), {"b.JPG", "a.jpeg", "C.Gif", "d.bmp", "e.png", "f.txt", "jpg",
                            "g.jpg.bak", ".cache.jpg"});
    QVERIFY(QDir(dir.path()).mkdir("h.jpg")); // a folder, not a picture
    // Ignoring case puts "C.Gif" between "b" and "d"; byte order would put it first.
    QCOMPARE(decks::PictureFiles(dir.path()),
             QStringList({"a.jpeg", "b.JPG", "C.Gif", "d.bmp", "e.png"}));
}

void TestDecks::pictureFilesOfMissingFolderIsEmpty() {
    QTemporaryDir dir;
    // A missing folder or an empty path gives an empty list and no error.
    QVERIFY(decks::PictureFiles(dir.path() + "/absent").isEmpty());
    QVERIFY(decks::PictureFiles(QString()).isEmpty());
    QVERIFY(decks::SubFolders(dir.path() + "/absent").isEmpty());
}

void TestDecks::subFoldersAreImmediateAndOrdered() {
    QTemporaryDir dir;
    QDir root(dir.path());
    // mkpath creates beta before beta/inner, and the expected list leaves out the hidden .cache,
    // the nested inner folder and the file zeta.jpg.
    for (const char* name : {"beta", "Alpha", "gamma", ".cache", "beta/inner"})
        QVERIFY(root.mkpath(name));
    touchFiles(dir.path(), {"zeta.jpg"});
    QCOMPARE(decks::SubFolders(dir.path()), QStringList({"Alpha", "beta", "gamma"}));
}

void TestDecks::scanCount_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("offered");
    // The scan counts each of these three names as a back, so none of them adds to the face count.
    const QStringList backs = {"dos.jpg", "DOS.GIF", "Dos.old.bmp"};
    QTest::newRow("ten pictures") << plainNames(10) << 10 << true;
    QTest::newRow("nine pictures") << plainNames(9) << 9 << false;
    // Nine faces plus three backs stays at nine, and Dos.old.bmp is not counted as a face here
    // either.
    QTest::newRow("nine and backs") << plainNames(9) + backs << 9 << false;
    QTest::newRow("ten and backs") << plainNames(10) + backs << 10 << true;
    QTest::newRow("png counted") << plainNames(8) + QStringList{"x.png", "y.PNG"} << 10 << true;
    // tif and webp are dropped by PictureFiles before counting, so they never reach
    // CountFacePictures.
    QTest::newRow("other types not counted")
        << plainNames(9) + QStringList{"x.tif", "y.webp", "z.txt"} << 9 << false;
    QTest::newRow("upper-case extensions")
        << QStringList{"a.JPG",  "b.JPEG", "c.BMP", "d.GIF", "e.Jpg",
                       "f.jpeg", "g.bmp",  "h.gif", "i.jpg", "j.JpEg"}
        << 10 << true;
    QTest::newRow("empty folder") << QStringList{} << 0 << false;
}

void TestDecks::scanCount() {
    QFETCH(QStringList, files);
    QFETCH(int, count);
    QFETCH(bool, offered);
    QTemporaryDir dir;
    touchFiles(dir.path(), files);
    const int faces = decks::CountFacePictures(decks::PictureFiles(dir.path()));
    QCOMPARE(faces, count);
    // The rows fix the threshold: ten faces are offered and nine are not, so kMinimumPictures is
    // 10.
    QCOMPARE(faces >= decks::kMinimumPictures, offered);
}

void TestDecks::backRules_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("scanBack");
    QTest::addColumn<bool>("dealBack");
    // Per these rows, the scan takes any name starting with "dos." in any case as a back. The deal
    // takes only "dos" plus a single extension. dossier, dos_1 and "mon dos" are neither.
    QTest::newRow("dos.jpg") << "dos.jpg" << true << true;
    QTest::newRow("DOS.GIF") << "DOS.GIF" << true << true;
    QTest::newRow("Dos.jpeg") << "Dos.jpeg" << true << true;
    QTest::newRow("Dos.old.bmp") << "Dos.old.bmp" << true << false;
    QTest::newRow("dos.old.jpg") << "dos.old.jpg" << true << false;
    QTest::newRow("dossier.jpg") << "dossier.jpg" << false << false;
    QTest::newRow("dos_1.jpg") << "dos_1.jpg" << false << false;
    QTest::newRow("mon dos.jpg") << "mon dos.jpg" << false << false;
    QTest::newRow("chat.jpg") << "chat.jpg" << false << false;
}

void TestDecks::backRules() {
    QFETCH(QString, name);
    QFETCH(bool, scanBack);
    QFETCH(bool, dealBack);
    QCOMPARE(decks::CountsAsBackInScan(name), scanBack);
    QCOMPARE(decks::IsBackInDeal(name), dealBack);
}

void TestDecks::findBackFile_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    // With no back among the names, the result is an empty string.
    QTest::newRow("none") << QStringList{"a.jpg", "dossier.jpg"} << "";
    QTest::newRow("empty list") << QStringList{} << "";
    QTest::newRow("one") << QStringList{"a.jpg", "DOS.GIF", "b.jpg"} << "DOS.GIF";
    // The first back in list order wins, whatever its extension.
    QTest::newRow("first of several") << QStringList{"a.jpg", "dos.bmp", "dos.jpg"} << "dos.bmp";
    // FindBackFile follows the scan rule, so dos.old.jpg is returned even though the deal treats
    // it as a face.
    QTest::newRow("dos.old.jpg when first")
        << QStringList{"a.jpg", "dos.old.jpg", "dos.png.jpg"} << "dos.old.jpg";
}

void TestDecks::findBackFile() {
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QCOMPARE(decks::FindBackFile(files), expected);
}

void TestDecks::firstBackFollowsListOrder() {
    QTemporaryDir dir;
    touchFiles(dir.path(), plainNames(10) + QStringList{"dos.jpg", "DOS.BMP", "Dos.Gif"});
    // The listing sorts ignoring case, so by extension DOS.BMP < Dos.Gif < dos.jpg, and the first
    // back found is DOS.BMP.
    QCOMPARE(decks::FindBackFile(decks::PictureFiles(dir.path())), QString("DOS.BMP"));
}

// ---- The folder deal --------------------------------------------------------

void TestDecks::dealsTenPlainPicturesOnceEach_data() {
    QTest::addColumn<QList<double>>("prefix");
    // Each row puts scripted values in front, changing which files and cells the early draws pick;
    // every order must still end in ten plain pairs.
    QTest::newRow("fixed sequence") << QList<double>{};
    QTest::newRow("shifted once") << QList<double>{0.42};
    QTest::newRow("shifted three times") << QList<double>{0.9, 0.1, 0.55};
    // Values near 1 land on the last index of each draw, covering the top end of the range.
    QTest::newRow("high draws") << QList<double>{0.999, 0.999, 0.999};
}

void TestDecks::dealsTenPlainPicturesOnceEach() {
    QFETCH(QList<double>, prefix);
    QTemporaryDir dir;
    const QStringList files = plainNames(10);
    touchFiles(dir.path(), files);
    fakes::Random random;
    random.script.assign(prefix.begin(), prefix.end());
    int calls = 0;
    const decks::FolderDeal deal = decks::DealFolder(dir.path(), decks::PictureFiles(dir.path()),
                                                     random, guardedEvents(calls));
    QVERIFY(deal.complete);
    QCOMPARE(deal.elementCount, 10);
    verifyTenPairs(deal);
    for (const QString& file : files)
        QCOMPARE(countOf(deal.tags, file), 2);
    // With no _1/_2 partners among the files, each card shows the very file its tag names.
    QCOMPARE(deal.faceFiles, deal.tags);
}

void TestDecks::partnerRules_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<QString>("otherFace");
    QTest::addColumn<bool>("partnerUsed");

    // When chat_1 is drawn, its pair's second card shows chat_2, while both cells keep chat_1 as
    // their tag.
    QTest::newRow("chat_1 first") << QStringList{"chat_1.jpg", "chat_2.jpg"} << "chat_1.jpg"
                                  << "chat_2.jpg" << true;
    QTest::newRow("chat_2 first") << QStringList{"chat_1.jpg", "chat_2.jpg"} << "chat_2.jpg"
                                  << "chat_1.jpg" << true;
    QTest::newRow("partner missing") << QStringList{"chat_1.jpg"} << "chat_1.jpg"
                                     << "chat_1.jpg" << false;
    // The _1 suffix is looked for before the first dot, so the part after it (.vieux.jpg) is
    // carried over unchanged.
    QTest::newRow("suffix before first dot")
        << QStringList{"chat_1.vieux.jpg", "chat_2.vieux.jpg"} << "chat_1.vieux.jpg"
        << "chat_2.vieux.jpg" << true;
    // A _1 after the first dot is not a partner suffix, so the card shows its own file twice.
    QTest::newRow("suffix after a dot is none")
        << QStringList{"chat.x_1.jpg", "chat.x_2.jpg"} << "chat.x_1.jpg"
        << "chat.x_1.jpg" << false;
    QTest::newRow("every occurrence replaced")
        << QStringList{"a_1b_1.jpg", "a_2b_2.jpg"} << "a_1b_1.jpg"
        << "a_2b_2.jpg" << true;
    // Every _1 before the dot becomes _2, giving a_2b_2.jpg, which is absent here, so no partner
    // is used.
    QTest::newRow("not only the last occurrence")
        << QStringList{"a_1b_1.jpg", "a_1b_2.jpg"} << "a_1b_1.jpg"
        << "a_1b_1.jpg" << false;
    // Matching is case-sensitive: CHAT_1.JPG pairs with CHAT_2.JPG, and the lower-case chat_2.jpg
    // plays no part.
    QTest::newRow("letter case kept")
        << QStringList{"CHAT_1.JPG", "CHAT_2.JPG", "chat_2.jpg"} << "CHAT_1.JPG"
        << "CHAT_2.JPG" << true;
    QTest::newRow("other case is another name")
        << QStringList{"CHAT_1.JPG", "chat_2.jpg"} << "CHAT_1.JPG"
        << "CHAT_1.JPG" << false;
    QTest::newRow("other extension is another name")
        << QStringList{"chat_1.jpg", "chat_2.bmp"} << "chat_1.jpg"
        << "chat_1.jpg" << false;
    // Drawing the _2 file first finds its _1 partner in the other direction.
    QTest::newRow("gif pair from _2") << QStringList{"x_1.gif", "x_2.gif"} << "x_2.gif"
                                      << "x_1.gif" << true;
    // dos.old.jpg is not a back in the deal, but it has no _1 suffix, so it pairs with itself.
    QTest::newRow("dos.old.jpg is a face") << QStringList{"dos.old.jpg", "dos.jpg"} << "dos.old.jpg"
                                           << "dos.old.jpg" << false;
}

void TestDecks::partnerRules() {
    QFETCH(QStringList, files);
    QFETCH(QString, drawn);
    QFETCH(QString, otherFace);
    QFETCH(bool, partnerUsed);
    QTemporaryDir dir;
    // The ten plain pictures let the deal reach ten pairs whether or not the partner is used up.
    touchFiles(dir.path(), files + plainNames(10));
    const QStringList list = decks::PictureFiles(dir.path());
    QVERIFY(list.contains(drawn));

    fakes::Random random;
    // First pass: the file under test, then cells 7 and 12.
    random.script = {pick(list.indexOf(drawn), list.size()), pick(7, 20), pick(12, 20)};
    int calls = 0;
    const decks::FolderDeal deal =
        decks::DealFolder(dir.path(), list, random, guardedEvents(calls));

    QVERIFY(deal.complete);
    verifyTenPairs(deal);
    QCOMPARE(deal.tags[7], drawn);
    QCOMPARE(deal.tags[12], drawn);
    QCOMPARE(deal.faceFiles[7], drawn);
    QCOMPARE(deal.faceFiles[12], otherFace);
    QCOMPARE(countOf(deal.tags, drawn), 2);
    if (partnerUsed) {
        // The partner shows once, on the pair's second card, and is never a pair of its own.
        QCOMPARE(countOf(deal.tags, otherFace), 0);
        QCOMPARE(countOf(deal.faceFiles, otherFace), 1);
    }
}

void TestDecks::redrawsBacksAndUsedFiles() {
    QTemporaryDir dir;
    touchFiles(dir.path(), plainNames(10) + QStringList{"dos.gif", "DOS.JPG"});
    const QStringList list = decks::PictureFiles(dir.path());
    const auto at = [&list](const char* name) { return pick(list.indexOf(name), list.size()); };
    fakes::Random random;
    // Listing order is dos.gif, DOS.JPG, p01..p10 (12 names). Pass one turns down both backs,
    // takes p05 and places it on cells 0 and 1. Pass two turns down p05 as used and dos.gif as a
    // back, then takes p07. Cells 0, 1 and 2 are drawn again; 0 and 1 are occupied, so p07 lands
    // on cells 2 and 3.
    random.script = {
        at("dos.gif"), at("DOS.JPG"), at("p05.jpg"), pick(0, 20), pick(1, 20), // first pass
        at("p05.jpg"), at("dos.gif"), at("p07.jpg"), pick(0, 20), pick(1, 20),
        pick(2, 20),   pick(2, 20),   pick(3, 20), // second pass: used file, back, then occupied
                                                   // cells
    };
    int calls = 0;
    const decks::FolderDeal deal =
        decks::DealFolder(dir.path(), list, random, guardedEvents(calls));
    QVERIFY(deal.complete);
    // elementCount is the length of the whole listing, backs included: ten plain pictures plus two
    // backs give 12.
    QCOMPARE(deal.elementCount, 12);
    QCOMPARE(deal.tags[0], QString("p05.jpg"));
    QCOMPARE(deal.tags[1], QString("p05.jpg"));
    QCOMPARE(deal.tags[2], QString("p07.jpg"));
    QCOMPARE(deal.tags[3], QString("p07.jpg"));
    verifyTenPairs(deal);
    QCOMPARE(countOf(deal.faceFiles, "dos.gif"), 0);
    QCOMPARE(countOf(deal.faceFiles, "DOS.JPG"), 0);
}

void TestDecks::backsAreNeverFacesButDosOldIs_data() {
    QTest::addColumn<QList<double>>("prefix");
    QTest::newRow("fixed sequence") << QList<double>{};
    QTest::newRow("shifted") << QList<double>{0.3, 0.7};
    QTest::newRow("low draws") << QList<double>{0.0, 0.0, 0.0, 0.0};
}

void TestDecks::backsAreNeverFacesButDosOldIs() {
    QFETCH(QList<double>, prefix);
    QTemporaryDir dir;
    // Nine plain pictures: the tenth pair can only be dos.old.jpg.
    touchFiles(dir.path(), plainNames(9) + QStringList{"dos.gif", "DOS.JPG", "dos.old.jpg"});
    fakes::Random random;
    random.script.assign(prefix.begin(), prefix.end());
    int calls = 0;
    const decks::FolderDeal deal = decks::DealFolder(dir.path(), decks::PictureFiles(dir.path()),
                                                     random, guardedEvents(calls));
    QVERIFY(deal.complete);
    verifyTenPairs(deal);
    QCOMPARE(countOf(deal.tags, "dos.old.jpg"), 2);
    QCOMPARE(countOf(deal.faceFiles, "dos.gif"), 0);
    QCOMPARE(countOf(deal.faceFiles, "DOS.JPG"), 0);
    // Sorted ignoring case, dos.gif < DOS.JPG < dos.old.jpg, so the first back is dos.gif.
    QCOMPARE(decks::FindBackFile(decks::PictureFiles(dir.path())), QString("dos.gif"));
}

void TestDecks::pendingEventsRunAfterEveryDraw() {
    QTemporaryDir dir;
    // A back and a partner pair add turned-down and partner draws, so the callback is checked
    // across every kind of draw.
    touchFiles(dir.path(), plainNames(11) + QStringList{"dos.jpg", "chat_1.jpg", "chat_2.jpg"});
    fakes::Random random;
    QList<int> drawsSeen;
    const decks::FolderDeal deal =
        decks::DealFolder(dir.path(), decks::PictureFiles(dir.path()), random,
                          [&] { drawsSeen.append(random.draws); });
    QVERIFY(deal.complete);
    // Ten passes, each drawing at least one file and two cells, give at least 30 draws.
    QVERIFY(random.draws >= 30); // at least one file and two cells per pass
    QCOMPARE(drawsSeen.size(), random.draws);
    // The i-th callback sees i + 1 draws: exactly one call after each draw, none before the first.
    for (int i = 0; i < drawsSeen.size(); ++i)
        QCOMPARE(drawsSeen[i], i + 1); // once after each draw, never before
}

void TestDecks::folderShortOfPairsStops_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("pairsDealt");
    // chat_1 and chat_2 are used up as one pair, so ten files give only nine pairs.
    QTest::newRow("ten files, nine pairs")
        << plainNames(8) + QStringList{"chat_1.jpg", "chat_2.jpg"} << 9;
    QTest::newRow("nine pictures and a back") << plainNames(9) + QStringList{"dos.jpg"} << 9;
    // With only backs there is nothing to deal, and no cell is filled.
    QTest::newRow("backs only") << QStringList{"dos.jpg", "DOS.GIF"} << 0;
    QTest::newRow("empty list") << QStringList{} << 0;
}

void TestDecks::folderShortOfPairsStops() {
    QFETCH(QStringList, files);
    QFETCH(int, pairsDealt);
    QTemporaryDir dir;
    touchFiles(dir.path(), files);
    const QStringList list = decks::PictureFiles(dir.path());
    fakes::Random random;
    int calls = 0;
    decks::FolderDeal deal;
    // The guard's exception becomes a named test failure here, so a deal that never stops shows
    // its message instead of aborting the run.
    try {
        deal = decks::DealFolder(dir.path(), list, random, guardedEvents(calls));
    } catch (const std::exception& error) {
        QFAIL(error.what());
    }
    // An incomplete deal keeps the pairs it placed: filled cells equal twice the pairs dealt, and
    // the rest stay empty.
    QVERIFY(!deal.complete);
    QCOMPARE(deal.elementCount, list.size());
    const auto filled = std::count_if(deal.tags.begin(), deal.tags.end(),
                                      [](const QString& tag) { return !tag.isEmpty(); });
    QCOMPARE(filled, 2 * pairsDealt);
}

// ---- Face pictures ----------------------------------------------------------

void TestDecks::undecodableFileGivesNameCard() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("autre");
    for (const QString& path :
         {dir.filePath("abime.jpg"), dir.filePath("autre/abime.jpg"), dir.filePath("vide.jpg")}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ceci n'est pas une image");
    }
    const QPixmap first = decks::LoadFacePicture(dir.filePath("abime.jpg"));
    const QPixmap again = decks::LoadFacePicture(dir.filePath("autre/abime.jpg"));
    const QPixmap other = decks::LoadFacePicture(dir.filePath("vide.jpg"));
    QVERIFY(!first.isNull());
    QCOMPARE(first.size(), decks::cardPictureSize());
    // The picture for an undecodable file depends only on its file name, not its folder, so both
    // abime.jpg files give the same image.
    QCOMPARE(first.toImage(), again.toImage());
    QVERIFY(first.toImage() != other.toImage());
    // Not a blank card: the name is drawn on it.
    const QImage image = first.toImage();
    QSet<QRgb> colours;
    // Every second pixel in each direction is sampled; more than three distinct colours shows that
    // text was drawn on the card.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() > 3);
    // A missing file looks the same as a damaged one of that name.
    QCOMPARE(decks::LoadFacePicture(dir.filePath("absent/abime.jpg")).toImage(), image);
}

void TestDecks::loadsPictureFormats_data() {
    QTest::addColumn<QString>("fileName");
    QTest::newRow("jpg") << "rouge.jpg";
    QTest::newRow("jpeg upper case") << "rouge.JPEG";
    QTest::newRow("bmp") << "rouge.bmp";
    QTest::newRow("gif") << "blanc.gif";
}

void TestDecks::loadsPictureFormats() {
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QColor expected;
    // The GIF is written from stored bytes, and its one pixel is expected to come out white.
    if (fileName.endsWith(".gif")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kWhiteGif);
        expected = Qt::white;
    } else {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(QColor(220, 20, 20));
        // The suffix is lower-cased, so "JPEG" in upper case goes to the JPG writer and only .bmp
        // uses BMP.
        QVERIFY(image.save(path, QFileInfo(path).suffix().toLower() == "bmp" ? "BMP" : "JPG"));
        expected = QColor(220, 20, 20);
    }
    const QImage face = decks::LoadFacePicture(path).toImage();
    QVERIFY(!face.isNull());
    const QColor centre = face.pixelColor(face.width() / 2, face.height() / 2);
    // JPEG is lossy, so each channel may differ from the fill colour by up to 11; the message
    // prints the colour found.
    QVERIFY2(qAbs(centre.red() - expected.red()) < 12 &&
                 qAbs(centre.green() - expected.green()) < 12 &&
                 qAbs(centre.blue() - expected.blue()) < 12,
             qPrintable(centre.name()));
}

void TestDecks::largePhotoIsDecodedSmall() {
    QTemporaryDir dir;
    // 2400 x 1800 is far above card size, so the bounds below check that decoding scales down.
    QImage photo(2400, 1800, QImage::Format_RGB32);
    photo.fill(QColor(30, 120, 200));
    QVERIFY(photo.save(dir.filePath("photo.jpg"), "JPG"));
    const QPixmap face = decks::LoadFacePicture(dir.filePath("photo.jpg"));
    QVERIFY(!face.isNull());
    const QSize card = decks::cardPictureSize();
    QVERIFY(face.width() >= card.width() && face.height() >= card.height());
    // The face must cover the card in both directions but stay within three times its size, so a
    // large photo is not kept at full resolution.
    QVERIFY2(face.width() <= 3 * card.width() && face.height() <= 3 * card.height(),
             qPrintable(QStringLiteral("%1x%2").arg(face.width()).arg(face.height())));
}

void TestDecks::backgroundDecodesMatchSingleLoads() {
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        // Widths step 300, 340 ... 500, and odd i saves BMP while even i saves JPEG: i = 1 gives
        // image1.bmp.
        QImage image(300 + 40 * i, 200, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 50, 200, 230));
        paths << dir.filePath(QStringLiteral("image%1.%2").arg(i).arg(i % 2 ? "bmp" : "jpg"));
        QVERIFY(image.save(paths.last(), i % 2 ? "BMP" : "JPG"));
    }
    QFile gif(dir.filePath("blanc.gif"));
    QVERIFY(gif.open(QIODevice::WriteOnly));
    gif.write(kWhiteGif);
    gif.close();
    paths << gif.fileName();
    QFile broken(dir.filePath("abime.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("rien");
    broken.close();
    // The list ends with the white GIF, a damaged file and a missing one, so background decoding
    // sees nine paths, including failures.
    paths << broken.fileName() << dir.filePath("absent.jpg");

    // One image comes back per path, in path order, so images[i] pairs with paths[i].
    const QList<QImage> images = fixture::DecodeInBackground(paths);
    QCOMPARE(images.size(), paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QPixmap face = decks::FaceFromImage(paths[i], images[i], 1);
        QVERIFY2(!face.isNull(), qPrintable(paths[i]));
        // Building a face from the background image must give exactly what a single load gives,
        // name cards included.
        QCOMPARE(face.toImage(), decks::LoadFacePicture(paths[i]).toImage());
    }
    // An empty path list gives an empty result.
    QVERIFY(fixture::DecodeInBackground({}).isEmpty());
}

// However many cores, at most two pictures are decoded at once, so that a
// folder of huge pictures stays within twice the memory one may take.
void TestDecks::decodingThreadsAreCapped_data() {
    QTest::addColumn<int>("cores");
    QTest::addColumn<int>("threads");
    // A core count of zero or below, or a single core, gives one decoding thread.
    QTest::newRow("unknown") << -1 << 1;
    QTest::newRow("none said") << 0 << 1;
    QTest::newRow("one core") << 1 << 1;
    QTest::newRow("two cores") << 2 << 2;
    QTest::newRow("three cores") << 3 << 2;
    QTest::newRow("sixty-four cores") << 64 << 2;
}

void TestDecks::decodingThreadsAreCapped() {
    QFETCH(int, cores);
    QFETCH(int, threads);
    QCOMPARE(decks::DecodingThreads(cores), threads);
    const decks::ThreadFaceDecoder decoder;
    // A default decoder's parallelism equals DecodingThreads applied to QThread::idealThreadCount.
    QCOMPARE(decoder.parallelism(), decks::DecodingThreads(QThread::idealThreadCount()));
}

// ---- The sample decks the build draws into the program directory -------------

void TestDecks::sampleDecksArePlayable_data() {
    QTest::addColumn<QString>("deck");
    QTest::addColumn<bool>("partners");
    QTest::addColumn<QString>("oneName"); // one card's spoken name
    QTest::newRow("Formes et couleurs") << "Formes et couleurs" << false << "carré bleu";
    // Only this deck uses _1/_2 partners, so each of its pairs shows two different pictures.
    QTest::newRow("Chiffres et mots") << "Chiffres et mots" << true << "sept";
    QTest::newRow("Objets à lire") << "Objets à lire" << false << "étoile";
}

void TestDecks::sampleDecksArePlayable() {
    QFETCH(QString, deck);
    QFETCH(bool, partners);
    QFETCH(QString, oneName);
    // Test programs land in the program directory, beside the sample decks.
    const QString folder = QCoreApplication::applicationDirPath() + '/' + deck;
    QVERIFY2(QFileInfo(folder).isDir(),
             qPrintable(folder + " is missing: build the cartapareil_samples target"));
    // The build's marker file must sit in each sample deck.
    QVERIFY(QFileInfo::exists(folder + "/.cartapareil-exemple"));

    const QStringList list = decks::PictureFiles(folder);
    QVERIFY(decks::CountFacePictures(list) >= decks::kMinimumPictures);
    QVERIFY(!decks::FindBackFile(list).isEmpty());
    for (const QString& name : list) {
        const QString path = folder + '/' + name;
        // Every sample file, backs included, must be at most 16 KiB and must decode through
        // platform::loadPicture.
        QVERIFY2(QFileInfo(path).size() <= 16 * 1024, qPrintable(name));
        QVERIFY2(!platform::loadPicture(path).isNull(), qPrintable(name));
    }
    // Every card is named as a child says it: words only, no number written
    // in digits, no dash or underscore.
    QStringList spoken;
    for (const QString& name : list) {
        // Backs in the deal sense are not faces and have no spoken name, so they are skipped.
        if (decks::IsBackInDeal(name))
            continue;
        spoken.append(game::FaceNameOfPictureFile(name));
        // The pattern allows only Unicode letters in words separated by single spaces, which rules
        // out digits, dashes, underscores and double blanks.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\p{L}+( \\p{L}+)*$"))
                     .match(spoken.last())
                     .hasMatch(),
                 qPrintable(name));
    }
    QVERIFY2(spoken.contains(oneName), qPrintable(spoken.join(", ")));

    fakes::Random random;
    int calls = 0;
    // No script is given, so the deal uses fakes::Random's own values and must still complete on
    // real sample files.
    const decks::FolderDeal deal = decks::DealFolder(folder, list, random, guardedEvents(calls));
    QVERIFY(deal.complete);
    verifyTenPairs(deal);
    for (int cell = 0; cell < decks::kCellCount; ++cell) {
        // With partners every pair shows two different pictures; without, the same one twice.
        const bool sameFaces =
            countOf(deal.faceFiles, deal.faceFiles[static_cast<std::size_t>(cell)]) == 2;
        QCOMPARE(sameFaces, !partners);
    }
}

// Drawn again into its own folder, a sample deck loses the pictures an
// earlier build drew under other names; a player's folder of the same name
// (without the build's marker) is never touched.
void TestDecks::sampleDecksDrawnAgainLoseOldPictures() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString numbers = dir.filePath("Chiffres et mots");
    const QString shapes = dir.filePath("Formes et couleurs");
    QVERIFY(QDir().mkpath(numbers) && QDir().mkpath(shapes));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // The marker makes this a build-drawn folder, so the tool may replace its pictures.
    QVERIFY(write(numbers + "/.cartapareil-exemple", "exemple"));
    // A stale picture under a name the tool does not draw; it is expected to be removed.
    QVERIFY(write(numbers + "/07_1.jpg", kWhiteGif));
    // A non-picture file, which must survive the redraw.
    QVERIFY(write(numbers + "/notes.txt", "garder"));
    // No marker here, so this stands for a player's own folder that the tool must leave alone.
    QVERIFY(write(shapes + "/carre-bleu.jpg", kWhiteGif));

    QProcess tool;
    // The tool takes the target folder as its argument; it gets 60 seconds to finish, then must
    // exit normally with code 0.
    tool.start(QStringLiteral(SAMPLE_DECKS_TOOL), {dir.path()});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 0);

    const QStringList drawn = QDir(numbers).entryList(QDir::Files);
    QVERIFY(!drawn.contains("07_1.jpg"));
    QVERIFY(drawn.contains("notes.txt"));
    QVERIFY(drawn.contains("sept_1.jpg") && drawn.contains("sept_2.jpg"));
    // After the redraw the numbers deck holds 24 faces, sept_1 and sept_2 among them.
    QCOMPARE(decks::CountFacePictures(decks::PictureFiles(numbers)), 24);
    // The unmarked folder still holds only the player's file: nothing was drawn into it and
    // nothing was removed.
    QCOMPARE(QDir(shapes).entryList(QDir::Files), QStringList{"carre-bleu.jpg"});
}

QTEST_MAIN(TestDecks)
#include "tst_decks.moc"
