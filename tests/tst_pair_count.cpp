// Games of fewer pairs: where their cards lie, how the keys move over them,
// the remembered choice, and the deals of a folder and of a theme.
#include "decks/FolderDeal.h"
#include "decks/ThemeDeal.h"
#include "game/BoardLayout.h"
#include "platform/Preferences.h"
#include "support/Fakes.h"

#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <stdexcept>

namespace {

// The area the full board of twenty cards covers inside the board frame.
const QRect kFullBoard(8, 16, 593, 473);

// Returns a callback for the deal's event hook that counts its calls and throws once they pass
// 100000, so a deal that keeps drawing ends the test with an error instead of hanging. The counter
// is captured by reference, so it must outlive every deal holding the callback; one counter passed
// to two deals makes the limit cover both together.
std::function<void()> guardedEvents(int& calls) {
    return [&calls] {
        if (++calls > 100000)
            throw std::runtime_error("the deal keeps drawing");
    };
}

// Creates count empty files named with a two-digit number, p01.jpg up to p12.jpg for twelve, and
// returns only the names whose file opened for writing; callers compare the list's size with count
// to catch a file that could not be made. Each file is closed when its QFile leaves scope.
QStringList touchPictures(const QString& folder, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        QFile file(folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::WriteOnly))
            names << name;
    }
    return names;
}

// Builds a theme named t whose list and expanded list hold the same comma-separated text, so the
// deal sees the same entries whichever of the two fields it reads.
themes::ThemeRecord themeOf(const QString& list1) {
    themes::ThemeRecord theme;
    theme.sName = QStringLiteral("t");
    theme.sList1 = list1;
    theme.sList1Expanded = list1;
    return theme;
}

} // namespace

// Runs the layout, key, preference and deal checks; the QSettings user path is redirected to
// m_config before any test, so preference writes land in a temporary folder removed with the test
// object.
class TestPairCount : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        // Qt runs initTestCase before every other slot, so the preference tests below write only
        // inside the temporary folder and never into the real user settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    }

    void choices() {
        // The offered counts are fixed and ordered; 7 lies between two choices and 0 below them,
        // so neither is accepted.
        QCOMPARE(game::PairCountChoices(), (QList<int>{3, 4, 5, 6, 8, 10}));
        QCOMPARE(game::kDefaultPairCount, 10);
        QVERIFY(!game::IsPairCountChoice(7));
        QVERIFY(!game::IsPairCountChoice(0));
    }

    void places_data() {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QPoint>("first");
        // The first corner centres a block of 113-pixel cards on 120-pixel steps: three columns
        // span 120*2+113 = 353 of the 593 width, leaving 120 each side, so x = 8+120 = 128; two
        // rows span 233 of 473, leaving 120, so y = 16+120 = 136. Five columns and four rows fill
        // the board exactly, giving (8, 16).
        QTest::newRow("3") << 3 << 3 << 2 << QPoint(128, 136);
        QTest::newRow("4") << 4 << 4 << 2 << QPoint(68, 136);
        QTest::newRow("5") << 5 << 5 << 2 << QPoint(8, 136);
        QTest::newRow("6") << 6 << 4 << 3 << QPoint(68, 76);
        QTest::newRow("8") << 8 << 4 << 4 << QPoint(68, 16);
        QTest::newRow("10") << 10 << 5 << 4 << QPoint(8, 16);
        // A count outside the choices falls back to the full five-by-four shape.
        QTest::newRow("not a choice: the whole board") << 7 << 5 << 4 << QPoint(8, 16);
    }

    // Each card at its row and column of a block, in reading order, of the
    // usual size and spacing, the block centred on the full board.
    void places() {
        QFETCH(int, pairs);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QPoint, first);
        const game::BoardShape shape = game::BoardShapeFor(pairs);
        QCOMPARE(shape.columns, columns);
        QCOMPARE(shape.rows, rows);
        const QList<QRect> places = game::CardPlaces(pairs);
        // The number of places is that of the whole grid, which can exceed the cards in play:
        // seven pairs give 20 places for 14 cards.
        QCOMPARE(places.size(), columns * rows);
        // block starts as a null rectangle, so the first union yields the first place itself; the
        // union of all places must share the full board's centre.
        QRect block;
        for (int card = 0; card < places.size(); ++card) {
            const QRect& place = places[card];
            QCOMPARE(place.size(), QSize(113, 113));
            QCOMPARE(place.topLeft(),
                     first + QPoint(120 * (card % columns), 120 * (card / columns)));
            QVERIFY(kFullBoard.contains(place));
            block |= place;
        }
        QCOMPARE(block.center(), kFullBoard.center());
    }

    // The row and column of a card, as the ear and the switch name them, are
    // those the board shows it at.
    void rowsAndColumns_data() { places_data(); }
    // Rebuilds each card's row and column from pixels alone: the distinct left and top edges,
    // sorted, give column and row as list indexes. With three pairs the lefts are 128, 248, 368
    // and the tops 136, 256, so card 4 at (248, 256) must be row 1, column 1 according to
    // PlaceOfCard.
    void rowsAndColumns() {
        QFETCH(int, pairs);
        QFETCH(int, columns);
        const QList<QRect> places = game::CardPlaces(pairs);
        QList<int> lefts;
        QList<int> tops;
        for (const QRect& place : places) {
            if (!lefts.contains(place.left()))
                lefts.append(place.left());
            if (!tops.contains(place.top()))
                tops.append(place.top());
        }
        std::sort(lefts.begin(), lefts.end());
        std::sort(tops.begin(), tops.end());
        for (int card = 0; card < places.size(); ++card) {
            const game::CardPlace place = game::PlaceOfCard(card, pairs);
            QCOMPARE(place.columns, columns);
            QCOMPARE(place.row, int(tops.indexOf(places[card].top())));
            QCOMPARE(place.column, int(lefts.indexOf(places[card].left())));
        }
    }

    // Ten pairs lie where the form puts its twenty cells.
    void tenPairsFillTheForm() {
        const QList<QRect> places = game::CardPlaces(10);
        // Card i lies in row i/5 and column i%5 at fixed coordinates: card 7 is at (8+240, 16+120)
        // = (248, 136).
        for (int i = 0; i < 20; ++i)
            QCOMPARE(places[i], QRect(8 + 120 * (i % 5), 16 + 120 * (i / 5), 113, 113));
    }

    void keys_data() {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("next");
        // Moves follow the grid of the count's shape: three pairs give three columns and six
        // cards, so down from card 1 adds a row width and lands on 4, while from card 4 there is
        // no row below and the card stays.
        QTest::newRow("3: right along the row") << 3 << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("3: right stops at the row's end") << 3 << 2 << int(Qt::Key_Right) << 2;
        QTest::newRow("3: down to the second row") << 3 << 1 << int(Qt::Key_Down) << 4;
        QTest::newRow("3: down stops at the last row") << 3 << 4 << int(Qt::Key_Down) << 4;
        QTest::newRow("3: up") << 3 << 5 << int(Qt::Key_Up) << 2;
        QTest::newRow("3: left stops at the edge") << 3 << 3 << int(Qt::Key_Left) << 3;
        // End goes to the last card in play, 2N-1: 5 for three pairs, 11 for six; Home goes to
        // card 0.
        QTest::newRow("3: end") << 3 << 0 << int(Qt::Key_End) << 5;
        QTest::newRow("6: end") << 6 << 0 << int(Qt::Key_End) << 11;
        // Six pairs lie on four columns, so down from card 7 adds four and lands on 11, the last
        // card.
        QTest::newRow("6: down") << 6 << 7 << int(Qt::Key_Down) << 11;
        QTest::newRow("8: right stops after four") << 8 << 3 << int(Qt::Key_Right) << 3;
        QTest::newRow("10: down") << 10 << 14 << int(Qt::Key_Down) << 19;
        QTest::newRow("10: home") << 10 << 14 << int(Qt::Key_Home) << 0;
        // A key that is not a move gives -1 rather than the current card.
        QTest::newRow("another key") << 10 << 3 << int(Qt::Key_A) << -1;
    }

    void keys() {
        QFETCH(int, pairs);
        QFETCH(int, card);
        QFETCH(int, key);
        QFETCH(int, next);
        // The card count passed is 2N, the cards in play, not the size of the grid.
        QCOMPARE(game::CardAfterKey(card, key, game::BoardShapeFor(pairs), 2 * pairs), next);
    }

    void preferenceRemembered() {
        // Clears what is stored under these organisation and application names, so the first read
        // finds nothing and must return its fallback argument, 10.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Cartapareil"),
                  QStringLiteral("Cartapareil"))
            .clear();
        QCOMPARE(platform::pairCountPreference(10), 10);
        QVERIFY(platform::rememberPairCount(4));
        QCOMPARE(platform::pairCountPreference(10), 4);
        // Opens the store directly to see that the count is saved under the key NombreDePaires as
        // the number 4.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("Cartapareil"), QStringLiteral("Cartapareil"));
        QCOMPARE(settings.value(QStringLiteral("NombreDePaires")).toInt(), 4);
        // A value that does not read as a number makes the read return the fallback again; sync
        // writes the change out before pairCountPreference reads the store.
        settings.setValue(QStringLiteral("NombreDePaires"), QStringLiteral("beaucoup"));
        settings.sync();
        QCOMPARE(platform::pairCountPreference(10), 10);
    }

    void preferenceUnwritableIsTold() {
        // Makes a regular file, then points the settings path at a folder below it, a path that
        // cannot be created, so the write has nowhere to go.
        const QString blocker = m_config.path() + QStringLiteral("/fichier");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker + "/config");
        const bool written = platform::rememberPairCount(5);
        // The path is restored before the check, since a failing QVERIFY returns at once and would
        // leave later tests writing to the blocked path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        QVERIFY(!written);
    }

    void folderDeal_data() {
        QTest::addColumn<int>("pairs");
        // One row per offered count, named by the count.
        for (int pairs : game::PairCountChoices())
            QTest::addRow("%d", pairs) << pairs;
    }

    // N pairs on the first 2N cells, each tag on two of them, nothing beyond.
    void folderDeal() {
        QFETCH(int, pairs);
        QTemporaryDir dir;
        // Twelve pictures are more than the largest count needs, so the deal is never short of
        // pictures whatever the row.
        const QStringList names = touchPictures(dir.path(), 12);
        QCOMPARE(names.size(), 12);
        fakes::Random random;
        int calls = 0;
        const decks::FolderDeal deal =
            decks::DealFolder(dir.path(), names, random, guardedEvents(calls), pairs);
        QVERIFY(deal.complete);
        QCOMPARE(deal.pairCount, pairs);
        QSet<QString> tags;
        // Cells from 2N on must hold no tag and no face file; each cell in play holds a tag found
        // on exactly two cells, and the distinct tags number N.
        for (int cell = 0; cell < decks::kCellCount; ++cell) {
            if (cell >= 2 * pairs) {
                QVERIFY(deal.tags[cell].isEmpty());
                QVERIFY(deal.faceFiles[cell].isEmpty());
                continue;
            }
            QVERIFY(!deal.tags[cell].isEmpty());
            QCOMPARE(std::count(deal.tags.begin(), deal.tags.end(), deal.tags[cell]), 2);
            tags.insert(deal.tags[cell]);
        }
        QCOMPARE(tags.size(), pairs);
    }

    // Three pictures are enough for three pairs, not for four.
    void folderDealNeedsItsPairs() {
        QTemporaryDir dir;
        const QStringList names = touchPictures(dir.path(), 3);
        fakes::Random random;
        int calls = 0;
        QVERIFY(decks::DealFolder(dir.path(), names, random, guardedEvents(calls), 3).complete);
        // Both deals share one counter, so the 100000-call limit covers them together.
        QVERIFY(!decks::DealFolder(dir.path(), names, random, guardedEvents(calls), 4).complete);
    }

    // The cells are drawn among the 2N in play: a scripted draw lands where it says.
    void cellsDrawnAmongThoseInPlay() {
        QTemporaryDir dir;
        const QStringList names = touchPictures(dir.path(), 10);
        fakes::Random random;
        // File 0 of 10; cell 5 of 6; cell 0 of 6.
        random.script = {0.05, 5.5 / 6, 0.5 / 6};
        int calls = 0;
        // With three pairs the cell draws range over six cells rather than kCellCount, so a draw
        // in the last sixth lands on cell 5, the last cell in play.
        const decks::FolderDeal deal =
            decks::DealFolder(dir.path(), names, random, guardedEvents(calls), 3);
        QCOMPARE(deal.tags[5], names[0]);
        QCOMPARE(deal.tags[0], names[0]);
    }

    void themeDeal_data() { folderDeal_data(); }

    void themeDeal() {
        QFETCH(int, pairs);
        fakes::Random random;
        int calls = 0;
        // Eleven distinct texts are enough for the largest count, ten pairs.
        const decks::ThemeDeal deal = decks::DealTheme(
            themeOf(QStringLiteral("a,b,c,d,e,f,g,h,i,j,k")), random, guardedEvents(calls), pairs);
        QVERIFY(deal.complete);
        QCOMPARE(int(deal.pairs.size()), pairs);
        QSet<int> cells;
        for (const decks::ThemePair& pair : deal.pairs) {
            // Each cell of a pair must lie among the first 2N, and a set of 2N distinct cells
            // shows that no cell holds two cards.
            QVERIFY(pair.firstCell < 2 * pairs && pair.secondCell < 2 * pairs);
            cells << pair.firstCell << pair.secondCell;
        }
        QCOMPARE(cells.size(), 2 * pairs);
        for (int cell = 2 * pairs; cell < decks::kCellCount; ++cell)
            QVERIFY(deal.tags[cell].isEmpty());
    }

    // A theme of four different texts deals three pairs, and refuses five.
    void themeDealNeedsItsTexts() {
        fakes::Random random;
        int calls = 0;
        // The ten entries repeat a to d; refusing five pairs despite ten entries shows that
        // repeats do not count as further pairs.
        const themes::ThemeRecord theme = themeOf(QStringLiteral("a,b,c,d,a,b,c,d,a,b"));
        QVERIFY(decks::DealTheme(theme, random, guardedEvents(calls), 3).complete);
        QVERIFY(!decks::DealTheme(theme, random, guardedEvents(calls), 5).complete);
    }

private:
    // Holds the redirected settings and the blocking file; it lives as long as the test object and
    // is removed with it.
    QTemporaryDir m_config;
};

// A main without a GUI application: nothing in these tests draws or measures text.
QTEST_GUILESS_MAIN(TestPairCount)
#include "tst_pair_count.moc"
