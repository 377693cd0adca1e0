// The theme deal's decisions, apart from any window: the draws, the cells,
// the partners, and the themes that cannot give ten pairs.

#include "decks/ThemeDeal.h"
#include "support/Fakes.h"
#include "themes/ElementList.h"

#include <QSet>
#include <QtTest>

namespace {

themes::ThemeRecord themeOf(const QString& list1, const QString& list2 = QString()) {
    themes::ThemeRecord theme;
    theme.sName = QStringLiteral("T");
    theme.sList1 = list1;
    theme.sList1Expanded = themes::ExpandRanges(list1);
    theme.sList2 = list2;
    theme.sList2Expanded = themes::ExpandRanges(list2);
    return theme;
}

} // namespace

class TestThemeDeal : public QObject {
    Q_OBJECT

private slots:
    void distinctElementCount_data() {
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one") << "a" << 1;
        QTest::newRow("repeated") << "a,b,a,b,a" << 2;
        QTest::newRow("empty elements") << ",a,,b," << 2;
        QTest::newRow("case counts") << "a,A" << 2;
        QTest::newRow("blanks count") << "a, a" << 2;
        QTest::newRow("ten") << "1,2,3,4,5,6,7,8,9,10" << 10;
    }

    void distinctElementCount() {
        QFETCH(QString, expanded);
        QFETCH(int, count);
        QCOMPARE(decks::DistinctElementCount(expanded), long(count));
    }

    void everyDrawLetsEventsRun() {
        fakes::Random random;
        int events = 0;
        const decks::ThemeDeal deal =
            decks::DealTheme(themeOf("[1-30]"), random, [&] { ++events; });
        QVERIFY(deal.complete);
        QCOMPARE(deal.elementCount, 30L);
        // No element is on the board twice here: one call per draw.
        QCOMPARE(events, random.draws);
        QVERIFY(random.draws >= 30);
        QSet<QString> dealt;
        for (const decks::ThemePair& pair : deal.pairs) {
            QVERIFY(pair.firstCell != pair.secondCell);
            QCOMPARE(deal.tags[pair.firstCell], pair.element);
            QCOMPARE(deal.tags[pair.secondCell], pair.element);
            QVERIFY(pair.partnerText.isEmpty());
            dealt.insert(pair.element);
        }
        QCOMPARE(dealt.size(), 10);
        QVERIFY(!deal.withPartners);
    }

    void onBoardDrawIsDrawnAgainAfterEvents() {
        fakes::Random random;
        // "x" on cells 0 and 1; then the second "x" (on the board), the first
        // "x" (used) and the empty element (its text is a free cell's tag).
        random.script = {0.0, 0.0, 0.05, 0.2, 0.0, 0.1};
        int events = 0;
        const decks::ThemeDeal deal =
            decks::DealTheme(themeOf("x,,x,a,b,c,d,e,f,g,h,i"), random, [&] { ++events; });
        QVERIFY(deal.complete);
        QCOMPARE(deal.pairs[0].element, QStringLiteral("x"));
        QCOMPARE(deal.pairs[0].firstCell, 0);
        QCOMPARE(deal.pairs[0].secondCell, 1);
        QVERIFY(deal.pairs[1].element != QStringLiteral("x"));
        QVERIFY(!deal.pairs[1].element.isEmpty());
        // One more event round for each draw found on the board: at least the
        // two scripted ones (later draws may land on "x" or "" again).
        QVERIFY(events >= random.draws + 2);
        QVERIFY(!deal.alreadyOnBoard);
    }

    void partnersAtTheSamePosition() {
        fakes::Random random;
        const decks::ThemeDeal deal = decks::DealTheme(
            themeOf("[1-10]", "un,deux,trois,quatre,cinq,six,sept,huit,neuf,dix"), random, [] {});
        QVERIFY(deal.complete);
        QVERIFY(deal.withPartners);
        const QStringList words =
            QStringLiteral("un,deux,trois,quatre,cinq,six,sept,huit,neuf,dix").split(',');
        for (const decks::ThemePair& pair : deal.pairs)
            QCOMPARE(pair.partnerText, words[pair.element.toInt() - 1]);
    }

    void list2ThatExpandsToNothingStillHasPartners() {
        fakes::Random random;
        // Typed, so the second cards are partners; but [z-a] stands for nothing.
        const decks::ThemeDeal deal = decks::DealTheme(themeOf("[a-j]", "[z-a]"), random, [] {});
        QVERIFY(deal.complete);
        QVERIFY(deal.withPartners);
        for (const decks::ThemePair& pair : deal.pairs)
            QCOMPARE(pair.partnerText, pair.element);
    }

    void tooFewDifferentTextsDrawsNothing_data() {
        QTest::addColumn<QString>("list1");
        QTest::newRow("nine and a repeat") << "a,b,c,d,e,f,g,h,i,a";
        QTest::newRow("nine and an empty one") << "a,b,c,d,e,f,g,h,i,";
        QTest::newRow("ten empty elements") << ",,,,,,,,,";
        QTest::newRow("empty list") << "";
    }

    void tooFewDifferentTextsDrawsNothing() {
        QFETCH(QString, list1);
        fakes::Random random;
        const decks::ThemeDeal deal = decks::DealTheme(themeOf(list1), random, [] {});
        QVERIFY(!deal.complete);
        QCOMPARE(random.draws, 0);
        for (const QString& tag : deal.tags)
            QVERIFY(tag.isEmpty());
    }
};

QTEST_MAIN(TestThemeDeal)
#include "tst_themedeal.moc"
