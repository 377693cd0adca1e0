/*
 * Tests the theme element lists. ExpandRanges turns each bracketed range such as "[1-5]" into
 * comma-separated elements. CountElements counts the elements between commas. MeasureExpansion
 * predicts the size of an expansion without building it, and ThemeCostProblem reports a theme
 * whose lists cost too much. Most slots are data driven: a _data slot supplies input and expected
 * rows, and the test slot of the same name compares them. The last two tests post a custom event,
 * which ExpandRanges delivers while it works, to check that a nested expansion leaves the waiting
 * one intact.
 */
#include "themes/ElementList.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QStringList>
#include <QTest>
#include <cstdint>

namespace {

// The integers first..last joined by ",", to write long expected expansions.
QString numbers(int first, int last) {
    QStringList pieces;
    for (int n = first; n <= last; ++n)
        pieces << QString::number(n);
    // For first greater than last the loop never runs and the result is empty; numbers(1, 3) gives
    // "1,2,3".
    return pieces.join(u',');
}

// The only event type NestedExpander handles; every other type goes to QObject::event.
const QEvent::Type kExpandEvent = static_cast<QEvent::Type>(QEvent::User + 1);

// Runs an expansion of its own when the event arrives, standing for an editor
// handler that runs while another expansion lets pending events run.
class NestedExpander : public QObject {
public:
    // The list expanded on each delivery; when empty, the event is only counted.
    QString text;
    QString result;
    // Number of kExpandEvent deliveries, which the tests compare to the rounds of pending events.
    int runs = 0;
    bool repost = false; // post the event again, to count the event rounds

    bool event(QEvent* event) override {
        if (event->type() != kExpandEvent)
            return QObject::event(event);
        ++runs;
        if (!text.isEmpty())
            result = themes::ExpandRanges(text);
        // The new event is queued while this one is being handled, so each further round that runs
        // pending events finds exactly one to deliver.
        if (repost)
            QCoreApplication::postEvent(this, new QEvent(kExpandEvent));
        return true;
    }
};

} // namespace

class TestElementLists : public QObject {
    Q_OBJECT

private slots:
    void expandRanges_data();
    void expandRanges();
    void countElements_data();
    void countElements();
    void largeListsExpandWhole();
    void measureAgreesWithExpansion_data();
    void measureAgreesWithExpansion();
    void themeCost_data();
    void themeCost();
    void nestedExpansionDoesNotDisturbTheWaitingOne();
    void pendingEventsRunAfterEachRange();
};

void TestElementLists::expandRanges_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expanded");

    // The documented examples.
    QTest::newRow("[1-5]") << "[1-5]"
                           << "1,2,3,4,5";
    QTest::newRow("a,[1-3],b") << "a,[1-3],b"
                               << "a,1,2,3,b";
    QTest::newRow("[a-e]") << "[a-e]"
                           << "a,b,c,d,e";
    // Text between two ranges adds no comma, so the last element of one range and the first of the
    // next share an element: "C" and "x" become "Cx".
    QTest::newRow("[A-C][x-z]") << "[A-C][x-z]"
                                << "A,B,Cx,y,z";
    // Numeric bounds are read as numbers and written back plainly, so leading zeros are lost.
    QTest::newRow("[08-11]") << "[08-11]"
                             << "8,9,10,11";
    QTest::newRow("[ 1 - 3 ]") << "[ 1 - 3 ]"
                               << "1,2,3";
    QTest::newRow("[ab-de]") << "[ab-de]"
                             << "a,b,c,d";
    QTest::newRow("[a - c]: upper bound starts with a blank") << "[a - c]"
                                                              << "";
    // An unclosed bracket is no range and stays as typed.
    QTest::newRow("[1-3 without ]") << "[1-3"
                                    << "[1-3";
    QTest::newRow("text joins the first and last elements") << "x[1-3]y"
                                                            << "x1,2,3y";

    // Insides that are no range.
    QTest::newRow("[3-1]") << "[3-1]"
                           << "";
    QTest::newRow("[5]") << "[5]"
                         << "";
    QTest::newRow("[]") << "[]"
                        << "";
    QTest::newRow("[a-b-c]") << "[a-b-c]"
                             << "";
    QTest::newRow("[1-z]") << "[1-z]"
                           << "";
    QTest::newRow("[a-5]") << "[a-5]"
                           << "";
    QTest::newRow("[a-]") << "[a-]"
                          << "";
    QTest::newRow("[-5]") << "[-5]"
                          << "";
    QTest::newRow("[-z]") << "[-z]"
                          << "";
    QTest::newRow("[1-]") << "[1-]"
                          << "";
    QTest::newRow("[-]") << "[-]"
                         << "";
    QTest::newRow("[z-a]") << "[z-a]"
                           << "";
    QTest::newRow("no range between others") << "a,[5],b"
                                             << "a,,b";

    // Single elements and plain text.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no brackets") << "chat, chien,,souris"
                                 << "chat, chien,,souris";
    QTest::newRow("[1-1]") << "[1-1]"
                           << "1";
    QTest::newRow("[a-a]") << "[a-a]"
                           << "a";
    QTest::newRow("only a ]") << "a]b"
                              << "a]b";

    // Numbers: nearest whole number, halves to even.
    QTest::newRow("[1.5-3]: lower 2") << "[1.5-3]"
                                      << "2,3";
    QTest::newRow("[2.5-3]: lower 2") << "[2.5-3]"
                                      << "2,3";
    QTest::newRow("[0.5-1.5]: 0 to 2") << "[0.5-1.5]"
                                       << "0,1,2";
    QTest::newRow("[+1-+3]") << "[+1-+3]"
                             << "1,2,3";
    QTest::newRow("[1e1-20]: exponent is no number") << "[1e1-20]"
                                                     << "";
    QTest::newRow("[1,5-3]: a comma splits the text first") << "[1,5-3]"
                                                            << "";
    QTest::newRow("largest 32-bit bounds") << "[2147483646-2147483647]"
                                           << "2147483646,2147483647";

    // Characters follow Windows-1252.
    QTest::newRow("[é-ë]") << QStringLiteral("[é-ë]") << QStringLiteral("é,ê,ë");
    // "[Z-^]" produces Z,[,\,],^. The produced "[" and "]" are read again as "[,\,]", whose inside
    // is no range, so they vanish and leave "Z,,^".
    QTest::newRow("[Z-^] reads its own brackets again") << "[Z-^]"
                                                        << "Z,,^";
    QTest::newRow("[€-‚]: undefined code in between")
        << QStringLiteral("[€-‚]") << QStringLiteral("€,\u0081,‚");
    QTest::newRow("[ý-ÿ]: top of the code page")
        << QStringLiteral("[ý-ÿ]") << QStringLiteral("ý,þ,ÿ");
    QTest::newRow("[Ā-z]: lower bound outside the code page") << QStringLiteral("[Ā-z]") << "";
    QTest::newRow("[a-ł]: upper bound outside the code page") << QStringLiteral("[a-ł]") << "";
    // The unusable range disappears, and the text after it is kept.
    QTest::newRow("bound outside the basic plane") << QStringLiteral("[\U0001F600-z]a") << "a";

    // Brackets read again, and brackets standing alone.
    QTest::newRow("[A-z] produces [ and ]")
        << "[A-z]"
        << "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z,,^,_,`,"
           "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z";
    QTest::newRow("[[A-z]: inside starts with [")
        << "[[A-z]"
        << ",^,_,`,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z";
    // "[X-[]" gives "X,Y,Z,[", and that "[" pairs with the typed "1-3]", so the text is read again
    // as "X,Y,Z,[1-3]".
    QTest::newRow("a produced [ opens a range with the typed text") << "[X-[]1-3]"
                                                                    << "X,Y,Z,1,2,3";
    QTest::newRow("a produced [ with no ] left") << "[X-[]"
                                                 << "X,Y,Z,[";
    // The first "[" pairs with the first "]", so the inside is "[1-3", which is no range. Only the
    // outer "]" is left.
    QTest::newRow("nested brackets") << "[[1-3]]"
                                     << "]";
    QTest::newRow("stray ] before the first [") << "a]b[1-3]"
                                                << "a]b1,2,3";
    // The range yields a "]" lying before any "[", which stays as text, while "[1-2]" after it
    // still expands.
    QTest::newRow("stray ] produced by a range") << "[\\-a][1-2]"
                                                 << "\\,],^,_,`,a1,2";
    QTest::newRow("stray ] and no closing one") << "]a[1-3"
                                                << "]a[1-3";

    // Limits on one range.
    QTest::newRow("[1-1000]: at the limit") << "[1-1000]" << numbers(1, 1000);
    QTest::newRow("[0-1000]: over the limit") << "[0-1000]"
                                              << "";
    QTest::newRow("[1-100000000]") << "a,[1-100000000],b"
                                   << "a,,b";
    QTest::newRow("whole 32-bit range") << "[0-2147483647]"
                                        << "";
    QTest::newRow("upper bound beyond 32 bits") << "[1-3000000000]"
                                                << "";
    QTest::newRow("lower bound beyond 32 bits") << "[3000000000-3000000001]"
                                                << "";
    // 2147483647.5 is a half above an odd number, so it rounds up to 2147483648, one past the
    // 32-bit maximum.
    QTest::newRow("upper bound rounds out of range") << "[2147483647-2147483647.5]"
                                                     << "";
    // An over-limit range is removed, and expansion goes on with the ranges after it.
    QTest::newRow("range after an over-limit one") << "[1-5000],[1-3]"
                                                   << ",1,2,3";
}

void TestElementLists::expandRanges() {
    QFETCH(QString, list);
    QFETCH(QString, expanded);
    QCOMPARE(themes::ExpandRanges(list), expanded);
}

void TestElementLists::countElements_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<long>("count");

    QTest::newRow("[1-10]") << "[1-10]" << 10L;
    QTest::newRow("a,b,c") << "a,b,c" << 3L;
    // Empty elements count, so n commas always mean n + 1 elements, except for the empty list,
    // which has none.
    QTest::newRow("a,,b") << "a,,b" << 3L;
    QTest::newRow("nine and a comma") << "1,2,3,4,5,6,7,8,9," << 10L;
    QTest::newRow("empty") << "" << 0L;
    QTest::newRow("one") << "a" << 1L;
    QTest::newRow("comma alone") << "," << 2L;
    QTest::newRow("blank") << " " << 1L;
    // "[5]" expands to the empty string, so it counts like the empty list.
    QTest::newRow("range of nothing") << "[5]" << 0L;
    // 26 letters plus 10 digits.
    QTest::newRow("[A-Z],[0-9]") << "[A-Z],[0-9]" << 36L;
}

void TestElementLists::countElements() {
    QFETCH(QString, list);
    QFETCH(long, count);
    QCOMPARE(themes::CountElements(themes::ExpandRanges(list)), count);
}

// The measure gives what the expansion would, without building it: every
// example of the expansion, and ranges whose numbers change width.
void TestElementLists::measureAgreesWithExpansion_data() {
    // Reuses every ExpandRanges row; the measure test reads only the "list" column, so the
    // expected text of these rows goes unused.
    expandRanges_data();
    QTest::newRow("widths 1 to 4") << "[0-1000]" << QString();
    QTest::newRow("widths 2 and 3") << "x[95-105]y,[7-7]" << QString();
    QTest::newRow("seven digits") << "[1000000-1000999]" << QString();
    QTest::newRow("the largest numbers") << "[2147483000-2147483647]" << QString();
    QTest::newRow("ranges read again") << QStringLiteral("[!-ÿ][1-30]") << QString();
    QTest::newRow("no bracket") << "a,b,,c" << QString();
    QTest::newRow("commas and ranges") << ",[1-3],,[a-c]," << QString();
}

void TestElementLists::measureAgreesWithExpansion() {
    QFETCH(QString, list);
    const QString expanded = themes::ExpandRanges(list);
    const themes::ExpansionSize size = themes::MeasureExpansion(list);
    // The measure must match the real expansion exactly, both in characters and in elements.
    QCOMPARE(size.characters, expanded.size());
    QCOMPARE(size.elements, std::int64_t{themes::CountElements(expanded)});
}

// What a theme may cost: elements per list and characters of both lists.
void TestElementLists::themeCost_data() {
    QTest::addColumn<QString>("list1");
    QTest::addColumn<QString>("list2");
    // Compared by containment, so a row names only a fragment of the French message, not all of
    // it.
    QTest::addColumn<QString>("problem"); // a part of the reason; empty when within

    QTest::newRow("ordinary") << "[1-20]"
                              << "[a-t]" << QString();
    // Nine ranges of 1000 plus one of 999 make 9999 elements, under the limit.
    QTest::newRow("ten thousand elements")
        << QString("[1-1000],").repeated(9) + "[1-999]" << QString() << QString();
    // Numbers as the French reader reads them, with the locale's group separator.
    const auto fr = [](qint64 n) { return QLocale(QLocale::French).toString(n); };
    // Ten ranges of 1000 plus the empty element after the last comma make 10001.
    QTest::newRow("one element more") << QString("[1-1000],").repeated(10) << QString()
                                      << "sa liste 1 compte " + fr(10001) + " éléments";
    // Eleven ranges plus the trailing empty element make 11001, and the message names list 2.
    QTest::newRow("list 2 too") << "a" << QString("[1-1000],").repeated(11)
                                << "sa liste 2 compte " + fr(11001) + " éléments";
    // 300 × 1024 = 307200 characters in a single element.
    QTest::newRow("few elements, long ones") << QString(300 * 1024, u'x') << QString()
                                             << "ses listes font " + fr(307200) + " caractères";
    // 150 × 1024 per list, 307200 in total: the character limit applies to the two lists combined.
    QTest::newRow("both lists together") << QString(150 * 1024, u'x') << QString(150 * 1024, u'y')
                                         << "ses listes font " + fr(307200) + " caractères";
}

void TestElementLists::themeCost() {
    QFETCH(QString, list1);
    QFETCH(QString, list2);
    QFETCH(QString, problem);
    // Starts at -1 so the comparison below proves ThemeCostProblem wrote the value.
    std::int64_t characters = -1;
    const QString found = themes::ThemeCostProblem(list1, list2, &characters);
    // The reported characters are the summed lengths of both expansions, whether or not a problem
    // is found.
    QCOMPARE(characters, themes::ExpandRanges(list1).size() + themes::ExpandRanges(list2).size());
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

// Lists far longer than a stored one (the editor holds whatever is typed or
// pasted) still expand completely and end.
void TestElementLists::largeListsExpandWhole() {
    const QString numberRanges = QString("[1-1000],").repeated(333);
    const QString expanded = themes::ExpandRanges(numberRanges);
    // 333 ranges of 1000, plus the empty element after the final comma.
    QCOMPARE(themes::CountElements(expanded), 333L * 1000 + 1);
    QVERIFY(expanded.startsWith("1,2,3,"));
    QVERIFY(expanded.endsWith(",999,1000,"));

    // Every range produces brackets that are read again.
    const QString characterRanges = QStringLiteral("[!-ÿ]").repeated(600);
    const QString oneRange = themes::ExpandRanges(QStringLiteral("[!-ÿ]"));
    // 0x21..0x5A, the empty element left by "[,\,]", then 0x5E..0xFF; the ","
    // among the characters (0x2C) splits once more.
    QCOMPARE(themes::CountElements(oneRange), 58L + 1 + 162 + 1);
    QVERIFY(!oneRange.contains(u'[') && !oneRange.contains(u']'));
    // Adjacent ranges add no comma, so 600 copies of the input give 600 back-to-back copies of one
    // expansion; the brackets each range produces are consumed within its own copy.
    QCOMPARE(themes::ExpandRanges(characterRanges), oneRange.repeated(600));

    // A "]" standing before every "[".
    const QString stray = QString("][1-2]").repeated(500);
    // Each "]" lies before its "[", so it stays, and the range after it still expands.
    QCOMPARE(themes::ExpandRanges(stray), QString("]1,2").repeated(500));
}

// The waiting expansion keeps its own working values while an event that runs
// during it expands another list.
void TestElementLists::nestedExpansionDoesNotDisturbTheWaitingOne() {
    NestedExpander expander;
    expander.text = "[a-c]x[7-9],[Y-Z]";
    QCoreApplication::postEvent(&expander, new QEvent(kExpandEvent));
    // Posting does not deliver; the event waits until an expansion lets pending events run.
    QCOMPARE(expander.runs, 0);

    const QString outer = themes::ExpandRanges("p[1-3]q,[4-5][K-M],[é-ë]");

    // Delivered once, during the outer expansion, which must still finish with its own result.
    QCOMPARE(expander.runs, 1);
    QCOMPARE(expander.result, QString("a,b,cx7,8,9,Y,Z"));
    QCOMPARE(outer, QStringLiteral("p1,2,3q,4,5K,L,M,é,ê,ë"));
}

void TestElementLists::pendingEventsRunAfterEachRange() {
    // The handler posts itself again, so each round of pending events runs it
    // once more: the count is the number of rounds the expansion let run.
    NestedExpander counter;
    counter.repost = true;
    QCoreApplication::postEvent(&counter, new QEvent(kExpandEvent));

    // Two bracket pairs, one of them no range, give two rounds of pending events; the plain "x"
    // gives none.
    QCOMPARE(themes::ExpandRanges("[1-2],[5],x"), QString("1,2,,x"));
    QCOMPARE(counter.runs, 2);

    // A list without brackets lets no pending events run.
    QCOMPARE(themes::ExpandRanges("no range"), QString("no range"));
    QCOMPARE(counter.runs, 2);

    counter.repost = false;
    // Delivers the event left by the last repost; with repost off, nothing new is queued after it.
    QCoreApplication::processEvents(); // drop the last repost
}

// Gives the tests a QCoreApplication without a GUI, which the posted events need to be delivered.
QTEST_GUILESS_MAIN(TestElementLists)
#include "tst_elementlists.moc"
