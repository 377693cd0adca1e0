// A picture paired with its written word: the word a picture stands for, the
// deck's own settings file, how a word is laid on its card, and the deal.
#include "decks/DeckSettings.h"
#include "decks/FolderDeal.h"
#include "decks/PictureWords.h"
#include "decks/TextCard.h"
#include "support/Fakes.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes an empty file for each name. On failure QVERIFY records it and returns from this helper
// only; the calling test goes on.
void touch(const QString& folder, const QStringList& names) {
    for (const QString& name : names)
        QVERIFY(writeBytes(folder + "/" + name, QByteArray()));
}

} // namespace

// Checks the word read from a picture's file name, the per-folder settings file, the layout and
// drawing of a word card, and the deal with word cards; font and pixmap checks need the GUI
// application QTEST_MAIN builds.
class TestPictureWords : public QObject {
    Q_OBJECT

private slots:
    // Rows fix the naming rules: the last extension goes, a trailing underscore and number go,
    // dashes and underscores become blanks, runs of blanks shrink to one and edge blanks go, while
    // case and accents stay. In a_1b_1.jpg only the final _1 is dropped, so the inner _1b reads as
    // 1b; a name made of marks alone is kept as it is.
    void pictureWord_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("word");
        QTest::newRow("plain") << "chat.jpg"
                               << "chat";
        QTest::newRow("partner mark dropped") << "chat_1.jpg"
                                              << "chat";
        QTest::newRow("second partner") << "chat_2.png"
                                        << "chat";
        QTest::newRow("dash and underscore read as blanks") << "chat-noir_2.jpg"
                                                            << "chat noir";
        QTest::newRow("accents and case kept") << "Éléphant_gris.JPG"
                                               << "Éléphant gris";
        QTest::newRow("only a trailing mark") << "a_1b_1.jpg"
                                              << "a 1b";
        QTest::newRow("blanks squeezed") << "pomme--verte_.gif"
                                         << "pomme verte";
        QTest::newRow("no extension") << "soleil"
                                      << "soleil";
        QTest::newRow("only the last extension") << "fleur.bleue.bmp"
                                                 << "fleur.bleue";
        QTest::newRow("nothing but marks keeps the name") << "__.jpg"
                                                          << "__";
    }

    void pictureWord() {
        QFETCH(QString, file);
        QFETCH(QString, word);
        QCOMPARE(decks::PictureWord(file), word);
    }

    // --- The deck's settings file ----------------------------------------------

    void missingFileIsTodaysBehaviour() {
        QTemporaryDir dir;
        // A folder without the file reads as default settings: word mode off, language fr.
        QCOMPARE(decks::ReadDeckSettings(dir.path()), decks::DeckSettings());
        QVERIFY(!decks::DeckSettings().picturesAndWords);
        QCOMPARE(decks::DeckSettings().wordLanguage, QStringLiteral("fr"));
    }

    // Written as the game's settings file is: CR LF, read back as written.
    void writtenAndReadBack() {
        QTemporaryDir dir;
        decks::DeckSettings deck;
        deck.picturesAndWords = true;
        deck.wordLanguage = QStringLiteral("en");
        QVERIFY(decks::WriteDeckSettings(dir.path(), deck));
        const QString path = dir.path() + "/" + decks::kDeckSettingsFile;
        // The exact bytes: a [Jeu] section, the flag written as 1, then the language code, each
        // line ending in CR LF.
        QCOMPARE(readBytes(path), QByteArray("[Jeu]\r\nImagesEtMots=1\r\nLangueDesMots=en\r\n"));
        QCOMPARE(decks::ReadDeckSettings(dir.path()), deck);
        // Nothing else is left in the folder: no temporary file, no lock.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{decks::kDeckSettingsFile});

        // A second write over the existing file must replace the flag, and reading it back gives
        // false again.
        deck.picturesAndWords = false;
        QVERIFY(decks::WriteDeckSettings(dir.path(), deck));
        QCOMPARE(decks::ReadDeckSettings(dir.path()), deck);
    }

    // A teacher's own lines (a comment, another section) stay as they are, and
    // a Windows-1252 file is read as one.
    void otherLinesKept() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/" + decks::kDeckSettingsFile;
        // The file holds a comment line before the section and a [Notes] section after it, with
        // bytes outside ASCII in both.
        QVERIFY(writeBytes(path, "; pour la classe de Mme L\xe9vy\r\n[Jeu]\r\nImagesEtMots=0\r\n"
                                 "[Notes]\r\nAuteur=Ren\xe9\r\n"));
        decks::DeckSettings deck;
        deck.picturesAndWords = true;
        QVERIFY(decks::WriteDeckSettings(dir.path(), deck));
        // Only the [Jeu] entries change: the flag is rewritten in place and the missing language
        // line is added at the end of that section, before [Notes]; every other byte comes back
        // unchanged.
        QCOMPARE(readBytes(path), QByteArray("; pour la classe de Mme L\xe9vy\r\n[Jeu]\r\n"
                                             "ImagesEtMots=1\r\nLangueDesMots=fr\r\n"
                                             "[Notes]\r\nAuteur=Ren\xe9\r\n"));
    }

    void brokenFileGivesDefaults_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("words");
        QTest::addColumn<QString>("language");
        // Every row expects the defaults unless a value reads: empty or binary bytes, values such
        // as oui or anglais!, and keys under another section all give off and fr.
        QTest::newRow("empty") << QByteArray() << false << "fr";
        // The length is given because the bytes start with a zero byte, where the plain const
        // char* constructor would stop.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff[\x89PNG\r\n\x1a\n", 12) << false
                                << "fr";
        QTest::newRow("values that do not read")
            << QByteArray("[Jeu]\r\nImagesEtMots=oui\r\nLangueDesMots=anglais!\r\n") << false
            << "fr";
        QTest::newRow("another section")
            << QByteArray("[Autre]\r\nImagesEtMots=1\r\n") << false << "fr";
        // Lines may end in LF alone, section and key names match in any case, blanks around = are
        // allowed, and a language with a region keeps only its language part, en-GB giving en.
        QTest::newRow("LF alone, names in other case, region given")
            << QByteArray("[jeu]\nimagesetmots = 1\nlanguedesmots = en-GB\n") << true << "en";
        // When a key repeats, the first value is used: 1, not the later 0.
        QTest::newRow("first entry wins")
            << QByteArray("[Jeu]\r\nImagesEtMots=1\r\nImagesEtMots=0\r\n") << true << "fr";
    }

    void brokenFileGivesDefaults() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, words);
        QFETCH(QString, language);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.path() + "/" + decks::kDeckSettingsFile, bytes));
        const decks::DeckSettings deck = decks::ReadDeckSettings(dir.path());
        QCOMPARE(deck.picturesAndWords, words);
        QCOMPARE(deck.wordLanguage, language);
    }

    // Something that is no regular file in its place is never read nor
    // replaced, and the write says it failed.
    void noRegularFileInItsPlace() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/" + decks::kDeckSettingsFile;
        // A folder with content stands at the settings file's path: the read must ignore it and
        // return defaults, and the write must fail, report a failure kind through the out
        // parameter and leave the folder as it is.
        QVERIFY(QDir().mkpath(path + "/ImagesEtMots=1"));
        QCOMPARE(decks::ReadDeckSettings(dir.path()), decks::DeckSettings());
        decks::DeckSettings deck;
        deck.picturesAndWords = true;
        settings::WriteFailure failure = settings::WriteFailure::None;
        QVERIFY(!decks::WriteDeckSettings(dir.path(), deck, &failure));
        QVERIFY(failure != settings::WriteFailure::None);
        QVERIFY(QFileInfo(path).isDir());
    }

    // A folder that cannot be written: the write fails, nothing is left there.
    void readOnlyFolder() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/partage";
        QVERIFY(QDir().mkpath(folder));
        // Read and execute only: the owner can list the folder but not create files in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // Write permission comes back when the guard leaves scope, after a failed check too, so
        // the temporary folder can be removed.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        // For a user whose writes pass despite the permissions the check would prove nothing, so
        // the test is skipped there.
        if (QFileInfo(folder).isWritable())
            QSKIP("this user writes into read-only folders (root): the case above covers it");
        QVERIFY(!decks::WriteDeckSettings(folder, decks::DeckSettings()));
        // The folder must stay empty, hidden entries included, so no temporary or lock file
        // survives the failed write.
        QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    // --- The word on its card ----------------------------------------------------

    void wordLayout_data() {
        // Each row gives the expected line count and whether the font must be at least 24 pixels;
        // a phrase with blanks breaks onto lines, while a long word without a blank stays on one
        // line at a smaller size.
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("large");
        QTest::newRow("short word, large, one line") << "chat" << 1 << true;
        QTest::newRow("longer word, one line") << "tortue" << 1 << true;
        QTest::newRow("two words on two lines") << "pomme de terre" << 2 << false;
        QTest::newRow("long word without a blank") << "anticonstitutionnellement" << 1 << false;
        QTest::newRow("accents") << "élève" << 1 << true;
    }

    // A word always fits the card whole: never cut.
    void wordLayout() {
        QFETCH(QString, word);
        QFETCH(int, lines);
        QFETCH(bool, large);
        const decks::WordLayout layout = decks::LayOutWord(word);
        QCOMPARE(layout.lines.size(), lines);
        // Joining the lines with one blank must give the word back, so lines break only at single
        // blanks and no letter is lost or cut.
        QCOMPARE(layout.lines.join(' '), word);
        QCOMPARE(layout.font.family(), decks::kWordFontFamily);
        QVERIFY(layout.font.bold());
        if (large)
            QVERIFY2(layout.font.pixelSize() >= 24,
                     qPrintable(QString::number(layout.font.pixelSize())));
        // Each line's width and the stacked line height must fit within the card size less 10
        // pixels, measured with the laid-out font.
        const QFontMetricsF metrics(layout.font);
        for (const QString& line : layout.lines)
            QVERIFY(metrics.horizontalAdvance(line) <= decks::kTextCardSize - 10);
        QVERIFY(metrics.lineSpacing() * lines <= decks::kTextCardSize - 10);
    }

    // The school font is there, as the game installs it.
    void schoolFontInstalled() {
        const decks::WordLayout layout = decks::LayOutWord(QStringLiteral("chat"));
        // QFontInfo reports the family actually matched; if the font were absent a substitute
        // family would be reported and the check would fail.
        QCOMPARE(QFontInfo(layout.font).family(), decks::kWordFontFamily);
    }

    // Dark letters on a light face, at the device ratio.
    void wordCardLook() {
        // At a device ratio of 2 the pixmap holds 218 by 218 device pixels and keeps that ratio.
        const QPixmap card = decks::DrawWordCard(QStringLiteral("chat"), 2);
        QCOMPARE(card.size(), QSize(218, 218));
        QCOMPARE(card.devicePixelRatio(), 2.0);
        const QImage image = card.toImage();
        int dark = 0;
        int light = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Lightness below 80 counts as letter and above 230 as face: the card needs over
                // 500 letter pixels and over half its pixels as face.
                const int lightness = image.pixelColor(x, y).lightness();
                dark += lightness < 80 ? 1 : 0;
                light += lightness > 230 ? 1 : 0;
            }
        }
        QVERIFY(dark > 500);
        QVERIFY(light > image.width() * image.height() / 2);
        // The corners are the face, no letter near the edges.
        QVERIFY(image.pixelColor(10, 10).lightness() > 230);
    }

    // The sample deck the build draws has the mode on in its own file, and
    // each of its words is written large on one line.
    void sampleDeckHasWordsOn() {
        // The sample folder sits next to the test binary; the failure message names the build
        // target that puts it there.
        const QString folder = QCoreApplication::applicationDirPath() + "/Objets à lire";
        QVERIFY2(QFileInfo(folder).isDir(),
                 qPrintable(folder + " is missing: build the cartapareil_samples target"));
        const decks::DeckSettings deck = decks::ReadDeckSettings(folder);
        QVERIFY(deck.picturesAndWords);
        QCOMPARE(deck.wordLanguage, QStringLiteral("fr"));
        QStringList words;
        for (const QString& file : QDir(folder).entryList({"*.jpg"}, QDir::Files, QDir::Name)) {
            // Files starting with dos. are skipped and not counted among the words.
            if (file.startsWith(QLatin1String("dos.")))
                continue;
            words << decks::PictureWord(file);
            const decks::WordLayout layout = decks::LayOutWord(words.last());
            // Each sample word must fit one line at 20 pixels or more; the folder yields ten words
            // in all, étoile among them.
            QCOMPARE(layout.lines.size(), 1);
            QVERIFY(layout.font.pixelSize() >= 20);
        }
        QCOMPARE(words.size(), 10);
        QVERIFY(words.contains(QStringLiteral("étoile")));
    }

    // --- The deal ------------------------------------------------------------------

    void dealWithWords_data() {
        // A small, a middle and the full count.
        QTest::addColumn<int>("pairs");
        QTest::newRow("3") << 3;
        QTest::newRow("6") << 6;
        QTest::newRow("10") << 10;
    }

    // Each pair: one picture, one word card naming the same file.
    void dealWithWords() {
        QFETCH(int, pairs);
        QTemporaryDir dir;
        QStringList names;
        for (int i = 1; i <= 10; ++i)
            names << QStringLiteral("objet%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        touch(dir.path(), names);
        fakes::Random random;
        // The last argument turns word cards on; the event hook here does nothing.
        const decks::FolderDeal deal = decks::DealFolder(
            dir.path(), names, random, [] {}, pairs, true);
        QVERIFY(deal.complete);
        QSet<QString> tags;
        // For each cell in play, every cell sharing its tag must show that tag's file, and exactly
        // one of them is a word card and one a picture, so each pair is one picture and one word.
        for (int cell = 0; cell < 2 * pairs; ++cell) {
            int words = 0;
            int pictures = 0;
            for (int other = 0; other < 2 * pairs; ++other) {
                if (deal.tags[other] != deal.tags[cell])
                    continue;
                QCOMPARE(deal.faceFiles[other], deal.tags[cell]);
                (deal.wordCards[other] ? words : pictures) += 1;
            }
            QCOMPARE(words, 1);
            QCOMPARE(pictures, 1);
            tags.insert(deal.tags[cell]);
        }
        QCOMPARE(tags.size(), pairs);
        // Cells from 2N on are never word cards.
        for (int cell = 2 * pairs; cell < decks::kCellCount; ++cell)
            QVERIFY(!deal.wordCards[cell]);
    }

    // Without words nothing is a word card: today's deal.
    void dealWithoutWords() {
        QTemporaryDir dir;
        const QStringList names{"a.jpg", "b.jpg", "c.jpg"};
        touch(dir.path(), names);
        fakes::Random random;
        // The words argument is left out, so the deal runs with word cards off.
        const decks::FolderDeal deal = decks::DealFolder(
            dir.path(), names, random, [] {}, 3);
        QVERIFY(deal.complete);
        for (bool word : deal.wordCards)
            QVERIFY(!word);
    }

    // Partner pictures pair as before: the partner is used up, and the word
    // card names their shared word.
    void partnersWithWords() {
        QTemporaryDir dir;
        const QStringList names{"chat_1.jpg", "chat_2.jpg", "lune.jpg"};
        touch(dir.path(), names);
        fakes::Random random;
        // chat_1 first, on cells 0 and 1; then lune.
        random.script = {0.1, 0.5 / 4, 1.5 / 4};
        const decks::FolderDeal deal = decks::DealFolder(
            dir.path(), names, random, [] {}, 2, true);
        // Cell 0 shows the picture and cell 1 the word card, whose face file reads as chat once
        // its partner mark is dropped.
        QVERIFY(deal.complete);
        QCOMPARE(deal.tags[0], QStringLiteral("chat_1.jpg"));
        QCOMPARE(deal.tags[1], QStringLiteral("chat_1.jpg"));
        QVERIFY(!deal.wordCards[0]);
        QVERIFY(deal.wordCards[1]);
        QCOMPARE(decks::PictureWord(deal.faceFiles[1]), QStringLiteral("chat"));
        const auto has = [](const auto& cells, const QString& name) {
            return std::find(cells.begin(), cells.end(), name) != cells.end();
        };
        // chat_2 shows on no cell, and the second pair comes from lune, the only other file.
        QVERIFY(!has(deal.faceFiles, QStringLiteral("chat_2.jpg")));
        QVERIFY(has(deal.tags, QStringLiteral("lune.jpg")));
    }
};

// QTEST_MAIN builds a GUI application here, which the font and pixmap checks need.
QTEST_MAIN(TestPictureWords)
#include "tst_picture_words.moc"
