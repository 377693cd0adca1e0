// Text themes in the main window: the game list, the theme deal (tags and
// faces), the card font and colours, the cases a theme cannot be dealt, and a
// theme game played to its end.

#include "GameFixture.h"
#include "decks/TextCard.h"
#include "decks/ThemeDeal.h"
#include "game/Colours.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/PictureBox.h"
#include "platform/Timer.h"
#include "themes/ThemeStore.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>
#include <QTest>
#include <QTimer>

using fixture::Game;

namespace {

// Caption while no deck is dealt; a dealt deck puts its name and " - " in front of it.
const QString kIdleCaption = QStringLiteral("[1 joueur] - Cartapareil 1.91");

// A program directory whose settings file holds these theme entries, written
// as the program keeps the file: Windows-1252 (the entries are Latin-1 here),
// CR LF, section "Thèmes".
struct ThemeGame : Game {
    // Entries are raw bytes, so accented names reach the file in their single-byte form unchanged;
    // the fields the tests vary are font name, style code, size, colours, list 1 and an optional
    // list 2, separated by semicolons.
    bool writeThemes(const QList<QByteArray>& entries) {
        QByteArray bytes("[Th\xe8mes]\r\n");
        for (const QByteArray& entry : entries)
            bytes += entry + "\r\n";
        return fixture::writeBytes(programDir() + "/Cartapareil.ini", bytes);
    }

    // What a card of this text looks like in the card font the deal left.
    QImage expectedFace(const QString& text, const QColor& colour) {
        // Draws the text on the default face with the font pctCarte holds after the deal, so a
        // dealt face equal to this image shows that the deal used that font, colour and text.
        platform::PictureBox box;
        box.setFont(window().pctCarte->font());
        box.setForeColor(colour);
        decks::DrawTextCard(*window().imgDefautFace, box, text);
        return box.picture().toImage();
    }

    // aFaces holds each cell's face picture once dealt; converting it to QImage allows comparing
    // pixels instead of picture objects.
    QImage faceOf(int cell) { return window().state().aFaces[cell].toImage(); }

    // Game-list lines carry a number before the name (" 2 : Chiffres"), so NameFromGameListLine
    // strips it to compare bare names.
    QStringList gameListNames() {
        QStringList names;
        for (int i = 0; i < window().lstDossiers->lineCount(); ++i)
            names << decks::NameFromGameListLine(window().lstDossiers->lineText(i));
        return names;
    }
};

// numbers(1, 20) gives "1" to "20", the texts a [1-20] list expands to in these tests.
QStringList numbers(int first, int last) {
    QStringList list;
    for (int n = first; n <= last; ++n)
        list << QString::number(n);
    return list;
}

} // namespace

class TestGameThemes : public QObject {
    Q_OBJECT

private slots:
    // Manual timers and font substitutions are set up before any window loads, as every slot below
    // expects.
    void initTestCase() {
        platform::Timer::setManualMode(true);
        platform::installFontSubstitutions();
    }

    // The nine-element Neuf theme does not reach the list, which holds the random entry, two
    // themes and one folder; lineData is 1 on a theme line and 2 on a folder line.
    void themesJoinTheGameList() {
        ThemeGame g;
        QVERIFY(g.writeThemes({"Chiffres=Arial;;50;0,0,0;[1-20];", "Neuf=Arial;;50;0,0,0;[1-9];",
                               "\xc9l\xe9ments=Arial;;50;0,0,0;[a-j];"}));
        QVERIFY(g.addPlainFolder("Images"));
        auto& w = g.load();
        const QStringList names = g.gameListNames();
        QCOMPARE(QSet<QString>(names.begin(), names.end()),
                 QSet<QString>({"(Au hasard)", "Chiffres", "Éléments", "Images"}));
        QCOMPARE(names.size(), 4);
        QCOMPARE(w.lstDossiers->lineText(1), QStringLiteral(" 2 : Chiffres"));
        QCOMPARE(w.lstDossiers->lineData(1), 1);
        QCOMPARE(w.lstDossiers->lineData(names.indexOf("Images")), 2);
        QCOMPARE(w.lstDossiers->lineData(names.indexOf("Éléments")), 1);
        // All three entries are kept in aThemes, Neuf included, and no theme is current until one
        // is dealt.
        QCOMPARE(themes::aThemes.size(), std::size_t(3));
        QCOMPARE(themes::iCurrentTheme, std::int16_t(-1));
    }

    void pctCarteStartsInComicSans() {
        ThemeGame g;
        auto& w = g.load();
        QVERIFY(w.pctCarte->isHidden());
        // The hidden card picture box is 109x109, the same size as the built-in default face.
        QCOMPARE(w.pctCarte->size(), QSize(109, 109));
        QCOMPARE(w.pctCarte->font().family(), QStringLiteral("Comic Sans MS"));
        QCOMPARE(w.pctCarte->font().pointSizeF(), 8.25);
        // The Windows names count as installed fonts.
        QVERIFY(w.lstFonts->findExact(QStringLiteral("comic sans ms")) >= 0);
        QVERIFY(w.lstFonts->findExact(QStringLiteral("Arial")) >= 0);
    }

    // A theme with an empty list 2 and one colour gives both cards of a pair the same text.
    void themeWithoutList2DealsIdenticalPairs() {
        ThemeGame g;
        QVERIFY(g.writeThemes({"Chiffres=Comic Sans MS;;24;0,0,128;[1-20];"}));
        auto& w = g.load();
        QVERIFY(g.deal("Chiffres"));

        QCOMPARE(w.state().lDeckKind, 1);
        QCOMPARE(themes::iCurrentTheme, std::int16_t(0));
        // lElementCount is the length of the expanded list 1, twenty here, of which only ten are
        // dealt.
        QCOMPARE(w.state().lElementCount, 20);
        QCOMPARE(w.state().sDeckName, QStringLiteral("Chiffres"));
        QCOMPARE(w.windowTitle(), "Chiffres - " + kIdleCaption);
        QCOMPARE(w.pctCarte->font().family(), QStringLiteral("Comic Sans MS"));
        QCOMPARE(w.pctCarte->font().pointSizeF(), 24.0);

        const auto pairs = g.pairs();
        QCOMPARE(pairs.size(), 10);
        const QStringList elements = numbers(1, 20);
        for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
            QVERIFY(elements.contains(it.key()));
            const auto [a, b] = it.value();
            // Every element dealt has a second cell, so no pair is left half placed.
            QVERIFY(b >= 0);
            // The two cells share one picture, the element in the first colour.
            QCOMPARE(w.state().aFaces[a].cacheKey(), w.state().aFaces[b].cacheKey());
            QCOMPARE(g.faceOf(a), g.expectedFace(it.key(), QColor(0, 0, 128)));
        }
        // Every cell face down on the default back, as after a folder deal.
        for (int i = 0; i < 20; ++i) {
            QVERIFY(g.faceDown(i));
            QVERIFY(w.imgDos->showsSameObject(w.imgDefautDos->picture()));
        }
        // Ten different faces.
        QSet<qint64> faces;
        // Ten distinct cache keys over twenty cells confirm one shared picture per pair.
        for (int i = 0; i < 20; ++i)
            faces.insert(w.state().aFaces[i].cacheKey());
        QCOMPARE(faces.size(), 10);
    }

    void themeWithList2DealsPartnersInTheSecondColour() {
        ThemeGame g;
        // Style G gives a bold font, checked below; the colours are two triples split by a slash,
        // and list 2 gives each list-1 element its partner at the same position.
        QVERIFY(g.writeThemes({"Traduction=DejaVu Sans;G;14;0,0,0/200,0,0;chat,chien,loup,ours,"
                               "lion,rat,pie,coq,oie,cerf;cat,dog,wolf,bear,lion,rat,magpie,"
                               "rooster,goose,deer"}));
        auto& w = g.load();
        QVERIFY(g.deal("Traduction"));
        // The expanded lists are comma-joined, so index i in list 1 and index i in list 2 make one
        // pair.
        const QStringList list1 = themes::aThemes[0].sList1Expanded.split(',');
        const QStringList list2 = themes::aThemes[0].sList2Expanded.split(',');
        QVERIFY(w.pctCarte->font().bold());

        const auto pairs = g.pairs();
        QCOMPARE(pairs.size(), 10);
        for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
            const int i = list1.indexOf(it.key());
            QVERIFY(i >= 0);
            const auto [a, b] = it.value();
            QVERIFY(w.state().aFaces[a].cacheKey() != w.state().aFaces[b].cacheKey());
            const QImage element = g.expectedFace(list1[i], QColor(0, 0, 0));
            const QImage partner = g.expectedFace(list2[i], QColor(200, 0, 0));
            // Either cell may hold the list-1 card; the other holds its partner.
            const bool aFirst = g.faceOf(a) == element && g.faceOf(b) == partner;
            const bool bFirst = g.faceOf(b) == element && g.faceOf(a) == partner;
            QVERIFY2(aFirst || bFirst, qPrintable(it.key()));
        }
    }

    void pairsOfTheDrawnCells() {
        // Scripted draws: element 0 on cells 0 and 1, then element 5 on cells
        // 19 and 2 (a draw on a taken cell is drawn again).
        ThemeGame g;
        QVERIFY(g.writeThemes({"Lettres=Arial;;50;0,0,0/0,0,255;[a-j];[A-J]"}));
        auto& w = g.load();
        // The tags show how the script is read, as the value times the range, rounded down: 0.0
        // picks element 0 ("a"), 0.0 and 0.05 pick cells 0 and 1; 0.5 picks element 5 ("f"), 0.99
        // cell 19, then 0.0 and 0.06 (cell 1) land on taken cells and 0.11 gives cell 2.
        g.platform.random.script = {0.0, 0.0, 0.05, 0.5, 0.99, 0.0, 0.06, 0.11};
        QVERIFY(g.deal("Lettres"));
        QCOMPARE(w.imgCase[0]->tag, QStringLiteral("a"));
        QCOMPARE(w.imgCase[1]->tag, QStringLiteral("a"));
        QCOMPARE(w.imgCase[19]->tag, QStringLiteral("f"));
        QCOMPARE(w.imgCase[2]->tag, QStringLiteral("f"));
        // The first cell drawn holds list 1, the second its partner.
        QCOMPARE(g.faceOf(0), g.expectedFace("a", QColor(0, 0, 0)));
        QCOMPARE(g.faceOf(1), g.expectedFace("A", QColor(0, 0, 255)));
        QCOMPARE(g.faceOf(19), g.expectedFace("f", QColor(0, 0, 0)));
        QCOMPARE(g.faceOf(2), g.expectedFace("F", QColor(0, 0, 255)));
    }

    void duplicatesAndEmptyElementsAreNeverDealt() {
        ThemeGame g;
        // Twelve elements, ten different texts: "x" twice and one empty element.
        QVERIFY(g.writeThemes({"Doubles=Arial;;50;0,0,0;x,,x,a,b,c,d,e,f,g,h,i;"}));
        auto& w = g.load();
        // "x" on cells 0 and 1, then draws of the second "x" and of the empty
        // element, both drawn again.
        g.platform.random.script = {0.0, 0.0, 0.05, 2.0 / 12 + 0.01, 1.0 / 12 + 0.01};
        QVERIFY(g.deal("Doubles"));
        QCOMPARE(w.imgCase[0]->tag, QStringLiteral("x"));
        QCOMPARE(w.imgCase[1]->tag, QStringLiteral("x"));
        // The already-on-board flag is back at game::kFalse after the deal, so the repeated draws
        // leave no trace behind.
        QVERIFY(w.state().bAlreadyOnBoard == game::kFalse);
        const auto pairs = g.pairs();
        QCOMPARE(QSet<QString>(pairs.keyBegin(), pairs.keyEnd()),
                 QSet<QString>({"x", "a", "b", "c", "d", "e", "f", "g", "h", "i"}));
        for (const auto& [a, b] : pairs)
            QVERIFY(b >= 0);
        // The count covers all twelve list entries, the second "x" and the empty one included,
        // though only ten texts are dealt.
        QCOMPARE(w.state().lElementCount, 12);
    }

    // Style codes are matched exactly: the upper-case codes GIS, GI and S give their styles, while
    // lower case, another order or an empty code give a plain font.
    void styleCode_data() {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::newRow("GIS") << QByteArray("GIS") << true << true << true;
        QTest::newRow("GI") << QByteArray("GI") << true << true << false;
        QTest::newRow("S") << QByteArray("S") << false << false << true;
        QTest::newRow("gi in lower case: plain") << QByteArray("gi") << false << false << false;
        QTest::newRow("IG in another order: plain") << QByteArray("IG") << false << false << false;
        QTest::newRow("empty: plain") << QByteArray("") << false << false << false;
    }

    void styleCode() {
        QFETCH(QByteArray, code);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        ThemeGame g;
        QVERIFY(g.writeThemes(
            {"Gras=Arial;GIS;30;0,0,0;[1-10];", "T=Arial;" + code + ";30;0,0,0;[1-10];"}));
        auto& w = g.load();
        // A styled game first: the style never carries over.
        QVERIFY(g.deal("Gras"));
        QVERIFY(g.deal("T"));
        const QFont font = w.pctCarte->font();
        QCOMPARE(font.bold(), bold);
        QCOMPARE(font.italic(), italic);
        QCOMPARE(font.underline(), underline);
        const auto pairs = g.pairs();
        const QString element = pairs.firstKey();
        QCOMPARE(g.faceOf(pairs.first().first), g.expectedFace(element, QColor(0, 0, 0)));

        // The face a plain font gives differs from the styled one.
        if (bold || italic || underline) {
            // For styled rows, the same text drawn with the style removed must give other pixels,
            // so the face check above really depends on the style.
            QFont plain = font;
            plain.setBold(false);
            plain.setItalic(false);
            plain.setUnderline(false);
            platform::PictureBox box;
            box.setFont(plain);
            decks::DrawTextCard(*w.imgDefautFace, box, element);
            QVERIFY(g.faceOf(pairs.first().first) != box.picture().toImage());
        }
    }

    void emptyFontNameOrSizeKeepsTheLastGamesFont() {
        ThemeGame g;
        QVERIFY(g.writeThemes({"Serif=DejaVu Serif;;30;0,0,0;[1-10];",
                               "SansTaille=DejaVu Sans;;0;0,0,0;[1-10];",
                               "Autre=Arial;;12;0,0,0;[a-j];"}));
        auto& w = g.load();
        QVERIFY(g.deal("Serif"));
        QCOMPARE(w.pctCarte->font().family(), QStringLiteral("DejaVu Serif"));
        // After this deal the card font is DejaVu Serif 30, the starting point for the two themes
        // below.
        QCOMPARE(w.pctCarte->font().pointSizeF(), 30.0);

        // Size 0: the name changes, the size stays.
        QVERIFY(g.deal("SansTaille"));
        QCOMPARE(w.pctCarte->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(w.pctCarte->font().pointSizeF(), 30.0);

        // An empty name (as the editor may leave it in the table) and no size:
        // the card font stays as the last game left it.
        themes::aThemes[2].sFontName.clear();
        themes::aThemes[2].sngFontSize = 0;
        // The table is edited after load, so this deal sees an empty font name and size 0 for
        // Autre even though the file gave Arial 12.
        QVERIFY(g.deal("Autre"));
        QCOMPARE(w.pctCarte->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(w.pctCarte->font().pointSizeF(), 30.0);
    }

    void themeFontNamedTheWindowsWayDrawsWithItsSubstitute() {
        ThemeGame g;
        QVERIFY(g.writeThemes({"Comic=comic sans ms;;20;0,0,0;[1-10];"}));
        auto& w = g.load();
        // The size field is read as a float, so "20" becomes 20.0f.
        QCOMPARE(themes::aThemes[0].sngFontSize, 20.0f);
        QVERIFY(g.deal("Comic"));
        QCOMPARE(w.pctCarte->font().pointSizeF(), 20.0);
        // The drawn family is checked only where Comic Neue is installed, since the substitution
        // can only resolve to a family that exists.
        if (QFontDatabase::hasFamily(QStringLiteral("Comic Neue")))
            QCOMPARE(QFontInfo(w.pctCarte->font()).family(), QStringLiteral("Comic Neue"));
    }

    // One triple without a slash colours both cards; a piece with only two numbers or with words
    // gives black, a value above 255 is taken as 255, and a negative value makes the whole colour
    // black.
    void coloursWithoutSlashOrUnreadable_data() {
        QTest::addColumn<QByteArray>("colours");
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::newRow("no slash: both cards alike")
            << QByteArray("0,128,0") << QColor(0, 128, 0) << QColor(0, 128, 0);
        QTest::newRow("two pieces: black")
            << QByteArray("255,0/0,0,255") << QColor(0, 0, 0) << QColor(0, 0, 255);
        QTest::newRow("not numbers: black")
            << QByteArray("0,0,255/rouge,vert,bleu") << QColor(0, 0, 255) << QColor(0, 0, 0);
        QTest::newRow("above 255: 255")
            << QByteArray("300,0,0/0,0,0") << QColor(255, 0, 0) << QColor(0, 0, 0);
        QTest::newRow("negative: black")
            << QByteArray("-5,0,0/0,0,0") << QColor(0, 0, 0) << QColor(0, 0, 0);
        QTest::newRow("empty: black") << QByteArray("") << QColor(0, 0, 0) << QColor(0, 0, 0);
    }

    void coloursWithoutSlashOrUnreadable() {
        QFETCH(QByteArray, colours);
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        ThemeGame g;
        QVERIFY(g.writeThemes({"T=Arial;;40;" + colours + ";[a-j];[A-J]"}));
        auto& w = g.load();
        // Script 0.0, 0.0, 0.05 puts element "a" on cells 0 and 1, so cell 0 holds the list-1 text
        // in the first colour and cell 1 its partner in the second.
        g.platform.random.script = {0.0, 0.0, 0.05};
        QVERIFY(g.deal("T"));
        QCOMPARE(w.imgCase[0]->tag, QStringLiteral("a"));
        QCOMPARE(g.faceOf(0), g.expectedFace("a", first));
        QCOMPARE(g.faceOf(1), g.expectedFace("A", second));
    }

    void list2ShorterThanList1StillDeals() {
        ThemeGame g;
        QVERIFY(g.writeThemes({"Court=Arial;;40;0,0,0/0,0,255;[a-l];A,B,C"}));
        auto& w = g.load();
        // Element 11 ("l", beyond list 2) on cells 0 and 1, element 1 ("b") on 2 and 3.
        g.platform.random.script = {0.99, 0.0, 0.05, 1.0 / 12 + 0.01, 0.1, 0.15};
        QVERIFY(g.deal("Court"));
        QCOMPARE(w.imgCase[0]->tag, QStringLiteral("l"));
        QCOMPARE(w.imgCase[1]->tag, QStringLiteral("l"));
        // No partner: the element itself, in the second colour.
        QCOMPARE(g.faceOf(0), g.expectedFace("l", QColor(0, 0, 0)));
        QCOMPARE(g.faceOf(1), g.expectedFace("l", QColor(0, 0, 255)));
        QCOMPARE(w.imgCase[2]->tag, QStringLiteral("b"));
        QCOMPARE(g.faceOf(3), g.expectedFace("B", QColor(0, 0, 255)));
        QCOMPARE(g.pairs().size(), 10);
    }

    void tooFewDifferentElementsGoesBackToTheChoice() {
        ThemeGame g;
        // Eleven elements but nine different texts: offered, yet no deal can end.
        QVERIFY(g.writeThemes(
            {"Pauvre=Arial;;50;0,0,0;a,b,c,d,e,f,g,h,a,b,;", "Chiffres=Arial;;50;0,0,0;[1-10];"}));
        auto& w = g.load();
        QVERIFY(g.lineOf("Pauvre") >= 0);
        // The draw count is taken before the deal; an equal count after it shows that the shortage
        // is caught before any random draw.
        const int drawsBefore = g.platform.random.draws;

        QVERIFY(!g.deal("Pauvre"));
        QCOMPARE(g.platform.random.draws, drawsBefore);
        // The line says it short, the box names the theme.
        QCOMPARE(w.lblMessage->text(), QStringLiteral("Pas assez de paires dans ce thème."));
        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        QCOMPARE(
            g.platform.dialogs.messages[0].text,
            QStringLiteral("Pas assez d'éléments différents dans « Pauvre » pour dix paires."));
        QCOMPARE(g.platform.dialogs.messages[0].title, QStringLiteral("Attention !"));
        QCOMPARE(g.platform.dialogs.messages[0].style, platform::kOkOnly | platform::kExclamation);
        // After the refusal the window is idle again: idle caption, empty board, flashing start
        // button, player choice enabled, Start unchecked and no deal in progress; a following deal
        // of Chiffres still succeeds.
        QCOMPARE(w.windowTitle(), kIdleCaption);
        for (int i = 0; i < 20; ++i) {
            QVERIFY(g.showsDefaultBack(i));
            QVERIFY(w.imgCase[i]->tag.isEmpty());
        }
        QVERIFY(!w.fraJeu->isEnabled());
        QVERIFY(w.fraJoueurs->isEnabled());
        QVERIFY(w.tmrFlash->isEnabled());
        QVERIFY(!w.chkStart->isChecked());
        QVERIFY(!w.isDealing());

        QVERIFY(g.deal("Chiffres"));
    }

    void randomChoiceLandsOnATheme() {
        ThemeGame g;
        QVERIFY(g.writeThemes({"Chiffres=Arial;;50;0,0,0;[1-20];"}));
        QVERIFY(g.addPlainFolder("Images"));
        auto& w = g.load();
        // Entries: (Au hasard), Chiffres, Images. The first draw lands on the
        // random entry and is drawn again.
        g.platform.random.script = {0.1, 0.5};
        // With three entries, 0.1 × 3 = 0.3 picks entry 0, the random entry, which is drawn again;
        // 0.5 × 3 = 1.5 picks entry 1, Chiffres.
        QVERIFY(g.deal("(Au hasard)"));
        QCOMPARE(w.state().lDeckKind, 1);
        QCOMPARE(themes::iCurrentTheme, std::int16_t(0));
        QCOMPARE(w.state().sDeckName, QStringLiteral("Chiffres"));
        for (const QString& tag : g.pairs().keys())
            QVERIFY(numbers(1, 20).contains(tag));
    }

    void themeAndFolderOfTheSameName() {
        ThemeGame g;
        QVERIFY(g.writeThemes({"Animaux=Arial;;30;0,0,0;chat,chien,loup,ours,lion,rat,pie,coq,"
                               "oie,cerf;"}));
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();
        QCOMPARE(g.gameListNames(), QStringList({"(Au hasard)", "Animaux", "Animaux"}));
        const int themeLine = w.lstDossiers->lineData(1) == 1 ? 1 : 2;
        const int folderLine = 3 - themeLine;

        // Deals through the list with the mouse: open it, hover the line and release on it, then
        // report whether a deal took place.
        const auto dealLine = [&](int line) {
            g.openList();
            const QPoint point = g.linePoint(line);
            g.hover(point);
            g.release(point);
            return g.isDealt();
        };
        QVERIFY(dealLine(themeLine));
        QCOMPARE(w.state().lDeckKind, 1);
        QVERIFY(g.pairs().contains(QStringLiteral("chat")));
        QVERIFY(dealLine(folderLine));
        QCOMPARE(w.state().lDeckKind, 2);
        // The folder deal's tags begin with "image", unlike the theme's animal words, showing that
        // the folder line dealt pictures.
        QVERIFY(g.pairs().firstKey().startsWith(QStringLiteral("image")));
    }

    void noSecondGameStartsInsideAThemeDeal() {
        ThemeGame g;
        QVERIFY(
            g.writeThemes({"Chiffres=Arial;;50;0,0,0;[1-20];", "Lettres=Arial;;50;0,0,0;[a-j];"}));
        auto& w = g.load();
        g.openList();
        const QPoint point = g.linePoint(g.lineOf("Chiffres"));
        g.hover(point);
        // While the deal lets events run, a press and release on the list try
        // to start the other theme.
        bool tried = false;
        bool dealing = false;
        // A zero-delay single shot runs only when events are next processed, which first happens
        // inside the deal started by the release below, so it sees isDealing() true and makes its
        // press and release during that deal.
        QTimer::singleShot(0, &w, [&] {
            tried = true;
            dealing = w.isDealing();
            w.chkStart_MouseDown();
            w.lstDossiers_MouseUp(Qt::LeftButton);
        });
        g.release(point);
        // The deal finishes with Chiffres' numbers only, so the press and release made during it
        // started no other game.
        QVERIFY(g.isDealt());
        QVERIFY(dealing);
        QVERIFY(tried);
        QCOMPARE(w.state().sDeckName, QStringLiteral("Chiffres"));
        for (const QString& tag : g.pairs().keys())
            QVERIFY(numbers(1, 20).contains(tag));
    }

    void themeGamePlayedToTheEnd() {
        ThemeGame g;
        QVERIFY(g.writeThemes({"Traduction=Arial;;20;0,0,0/255,0,0;[1-10];un,deux,trois,quatre,"
                               "cinq,six,sept,huit,neuf,dix"}));
        auto& w = g.load();
        QVERIFY(g.deal("Traduction"));
        const auto pairs = g.pairList();
        QCOMPARE(pairs.size(), 10);
        // Each pair is clicked in turn and both its faces stay shown; after the first nine pairs
        // tmrCache_Timer ends the delay by hand before the next clicks, while the tenth pair ends
        // the game with no delay left to close.
        for (int k = 0; k < 10; ++k) {
            g.click(pairs[k].first);
            g.click(pairs[k].second);
            QVERIFY(g.showsFace(pairs[k].first));
            QVERIFY(g.showsFace(pairs[k].second));
            if (k < 9)
                w.tmrCache_Timer();
        }
        QCOMPARE(w.lblMessage->text(), QString("Bravo ! Tu as trouvé toutes les paires !"));
        // optJoueur[0] shows the single player's score, ten pairs found.
        QCOMPARE(w.optJoueur[0]->text(), QString("10"));
        QCOMPARE(w.chkStart->text(), QString("Rejouer"));
        QVERIFY(!w.fraJeu->isEnabled());
    }
};

QTEST_MAIN(TestGameThemes)
#include "tst_game_themes.moc"
