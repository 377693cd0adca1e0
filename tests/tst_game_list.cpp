// The game list of the main window and the start of a game: the folder scan,
// the numbered drop-down list and its hover, the choice (also at random), and
// what the folder deal puts on the board.

#include "GameFixture.h"
#include "about/frmMessageBox.h"
#include "game/Colours.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/Timer.h"
#include "platform/Twips.h"
#include "themes/frmEditeur.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using fixture::Game;

namespace {

// Colours compared against the message label: a fresh or failed deal leaves it grey with white
// text, and a matched pair turns its background dark green.
constexpr std::int32_t kGrey = platform::rgb(128, 128, 128);
constexpr std::int32_t kWhite = platform::rgb(255, 255, 255);
constexpr std::int32_t kDarkGreen = platform::rgb(0, 128, 0);
// Window title while no deck is dealt. captionFor puts the deck name in front of it, so "Animaux"
// gives "Animaux - [1 joueur] - Cartapareil 1.91".
const QString kIdleCaption = QStringLiteral("[1 joueur] - Cartapareil 1.91");
const QString kStartPrompt = QStringLiteral("Clique sur le bouton « Jouer »...");

QString captionFor(const QString& deck) {
    return deck + " - " + kIdleCaption;
}

// Builds count picture names from a stem and a two-digit, zero-padded number. For example,
// names("image", 3) gives image01.bmp, image02.bmp and image03.bmp, which makes them plain
// pictures with no partner.
QStringList names(const QString& stem, int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("%1%2.bmp").arg(stem).arg(i, 2, 10, QLatin1Char('0'));
    return list;
}

} // namespace

// Each slot builds its own Game fixture and loads a fresh main window, so no folder, scripted draw
// or dialog answer carries over from one test to the next.
class TestGameList : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test in the class. The chronometer moves only where a test calls
    // tmrChrono_Timer, so five calls read 00:05.
    void initTestCase() {
        platform::Timer::setManualMode(true);
        platform::installFontSubstitutions();
    }

    // --- The list and its numbering ------------------------------------------

    void linesAreNumberedInEntryOrder() {
        // The folders are added out of order and with mixed case. The list still shows Animaux,
        // bateaux, Zoo, so the order ignores case and the numbers follow that order, not the order
        // of creation.
        Game g;
        QVERIFY(g.addPlainFolder("Zoo"));
        QVERIFY(g.addPlainFolder("bateaux"));
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();

        const QStringList expected{" 1 : (Au hasard)", " 2 : Animaux", " 3 : bateaux", " 4 : Zoo"};
        QCOMPARE(w.lstDossiers->lineCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(w.lstDossiers->lineText(i), expected[i]);
            // Line data tells the kinds of line apart: 0 marks the random entry and 2 marks a
            // folder.
            QCOMPARE(w.lstDossiers->lineData(i), i == 0 ? 0 : 2);
        }
        // lstTemp holds the same four entries as the visible list, random entry included.
        QCOMPARE(w.lstTemp->lineCount(), 4);
        QVERIFY(!w.lstDossiers->isVisible());
    }

    // The folder names are zero-padded to three digits, so F001 to F108 stay in numeric order as
    // text. Any reordering therefore comes from the line numbers alone.
    void pastNinetyNineEntriesTheOrderFollowsTheText() {
        Game g;
        // 108 folders and the random entry: 109 entries.
        for (int i = 1; i <= 108; ++i)
            QVERIFY(g.addFolder(QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')),
                                Game::plainNames(10), QSize(4, 4)));
        auto& w = g.load();
        QCOMPARE(w.lstDossiers->lineCount(), 109);

        // Entry k (1-based) is folder F(k-1); the lines sort as text.
        const auto line = [](int k) {
            // The number is right-aligned to a width of two, which is a minimum only. So k = 1
            // gives " 1 : (Au hasard)" and k = 100 gives "100 : F099".
            return QStringLiteral("%1 : ").arg(k, 2, 10, QLatin1Char(' ')) +
                   (k == 1 ? QStringLiteral("(Au hasard)")
                           : QStringLiteral("F%1").arg(k - 1, 3, 10, QLatin1Char('0')));
        };
        QStringList expected;
        for (int k = 1; k <= 10; ++k)
            expected << line(k);
        for (int k = 100; k <= 109; ++k)
            expected << line(k);
        expected << line(11) << line(12);
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(w.lstDossiers->lineText(i), expected[i]);
        QCOMPARE(w.lstDossiers->lineText(9), QString("10 : F009"));
        QCOMPARE(w.lstDossiers->lineText(10), QString("100 : F099"));
        // The last row is 99, the highest two-digit number, because every three-digit number sorts
        // before 11.
        QCOMPARE(w.lstDossiers->lineText(108), QString("99 : F098"));
        for (int i = 1; i < 109; ++i)
            QCOMPARE(w.lstDossiers->lineData(i), 2);

        // A line past the hundredth names its folder as any other.
        QVERIFY(g.deal("F099"));
        QCOMPARE(w.windowTitle(), captionFor("F099"));
    }

    // Four ways of closing the open list without choosing, each row run once through
    // openingTheList.
    void openingTheList_data() {
        QTest::addColumn<QString>("closedBy");
        QTest::newRow("press on a free part of the window") << "press";
        QTest::newRow("pointer over the counter") << "lblScore";
        QTest::newRow("pointer over the chronometer") << "lblChrono";
        QTest::newRow("Esc") << "esc";
    }
    void openingTheList() {
        QFETCH(QString, closedBy);
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        QVERIFY(g.addPlainFolder("Bateaux"));
        auto& w = g.load();

        g.openList();
        QVERIFY(w.lstDossiers->isVisible());
        QVERIFY(w.chkStart->isChecked());
        QCOMPARE(w.lstDossiers->currentRow(), -1);
        // The expected height is sngLineHeight * 20 + 120 passed through platform::twips. A line
        // height of 195 gives 4020 before the conversion.
        QCOMPARE(w.lstDossiers->height(), platform::twips(int(w.state().sngLineHeight * 20 + 120)));
        // Opening the list stores a nonzero handle in the game state.
        QVERIFY(w.state().lGameListHwnd != 0);

        g.hover(g.linePoint(1));
        QCOMPARE(w.lstDossiers->currentRow(), 1);

        // The press lands three pixels above the window's bottom edge, a point taken as free of
        // any control.
        if (closedBy == "press")
            QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier,
                              QPoint(w.width() / 2, w.height() - 3));
        else if (closedBy == "lblScore")
            QTest::mouseMove(w.lblScore, w.lblScore->rect().center());
        else if (closedBy == "lblChrono")
            QTest::mouseMove(w.lblChrono, w.lblChrono->rect().center());
        else
            g.pressKey(Qt::Key_Escape);
        QVERIFY(!w.lstDossiers->isVisible());
        QVERIFY(!w.chkStart->isChecked());
        // Closing without a choice deals nothing.
        QVERIFY(!g.isDealt());

        // Every opening starts with no line selected.
        g.openList();
        QVERIFY(w.lstDossiers->isVisible());
        QCOMPARE(w.lstDossiers->currentRow(), -1);
    }

    // Any button pressed on the start button opens the list.
    void anyButtonOpensTheList_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    // The press alone opens the list. The following release must neither close it nor deal,
    // whatever the button.
    void anyButtonOpensTheList() {
        QFETCH(Qt::MouseButton, button);
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();

        QTest::mousePress(w.chkStart, button);

        QVERIFY(w.lstDossiers->isVisible());
        QVERIFY(w.chkStart->isChecked());
        QCOMPARE(w.lstDossiers->currentRow(), -1);
        QCOMPARE(w.lstDossiers->height(), platform::twips(int(w.state().sngLineHeight * 20 + 120)));
        QTest::mouseRelease(w.chkStart, button);
        QVERIFY(w.lstDossiers->isVisible());
        QVERIFY(!g.isDealt());
    }

    void hoverSelectsTheNearestLine() {
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        QVERIFY(g.addPlainFolder("Bateaux"));
        auto& w = g.load();
        g.openList();

        for (int line = 0; line < 3; ++line) {
            g.hover(g.linePoint(line));
            QCOMPARE(w.lstDossiers->currentRow(), line);
        }
        // The real pointer moving over the list does the same.
        QTest::mouseMove(w.lstDossiers->viewport(), g.linePoint(1));
        QCOMPARE(w.lstDossiers->currentRow(), 1);

        // Below the last line: the last line.
        g.hover(g.linePoint(0));
        const QPoint below(g.linePoint(2).x(), w.lstDossiers->viewport()->height() - 2);
        QVERIFY(below.y() > w.lstDossiers->visualItemRect(w.lstDossiers->item(2)).bottom());
        g.hover(below);
        QCOMPARE(w.lstDossiers->currentRow(), 2);

        // And releasing there deals that line's folder.
        g.release(below);
        QVERIFY(g.isDealt());
        QCOMPARE(w.windowTitle(), captionFor("Bateaux"));
    }

    void onlyTheLeftButtonChooses_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void onlyTheLeftButtonChooses() {
        QFETCH(Qt::MouseButton, button);
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();
        g.openList();
        const QPoint point = g.linePoint(g.lineOf("Animaux"));
        g.hover(point);

        // A release with the right or middle button on a selected line must leave everything as it
        // was.
        g.release(point, button);

        QVERIFY(w.lstDossiers->isVisible());
        QVERIFY(w.chkStart->isChecked());
        QVERIFY(!g.isDealt());
        QCOMPARE(w.windowTitle(), kIdleCaption);
        QCOMPARE(w.lblMessage->text(), kStartPrompt);
        QVERIFY(w.tmrFlash->isEnabled());
        // No seeding took place, so the non-left release never reached the deal's random setup.
        QCOMPARE(g.platform.random.seeds, 0);

        // The list stayed open, so a later left release at the same point still chooses.
        g.release(point, Qt::LeftButton);
        QVERIFY(g.isDealt());
    }

    // --- The folder scan ---------------------------------------------------------

    void folderScan_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("offered");
        const QStringList nine = Game::plainNames(9);
        QTest::newRow("ten pictures") << Game::plainNames(10) << true;
        QTest::newRow("nine pictures") << nine << false;
        QTest::newRow("ten with a back") << Game::plainNames(10) + QStringList{"dos.jpg"} << true;
        // A file is taken as the back when the part of its name before the first dot is "dos" in
        // any case. It is not counted, so nine pictures plus dos.jpg, DOS.GIF or Dos.old.bmp fall
        // one short.
        QTest::newRow("nine and dos.jpg") << nine + QStringList{"dos.jpg"} << false;
        QTest::newRow("nine and DOS.GIF") << nine + QStringList{"DOS.GIF"} << false;
        QTest::newRow("nine and Dos.old.bmp") << nine + QStringList{"Dos.old.bmp"} << false;
        // A png counts as a picture here, and "dosage" is not the back's name, so each of these
        // rows reaches ten.
        QTest::newRow("nine and a png") << nine + QStringList{"photo.png"} << true;
        QTest::newRow("nine and a file named dos without dot")
            << nine + QStringList{"dosage.bmp"} << true;
        // bmp, gif, jpg and jpeg are all accepted in upper, lower or mixed case.
        QTest::newRow("every extension, any case")
            << QStringList{"a.bmp", "b.BMP",  "c.gif",  "d.GIF", "e.jpg",
                           "f.JPG", "g.jpeg", "h.JPEG", "i.Jpg", "j.bmp"}
            << true;
    }
    void folderScan() {
        QFETCH(QStringList, files);
        QFETCH(bool, offered);
        Game g;
        QVERIFY(g.addFolder("Dossier", files));
        auto& w = g.load();

        // An offered folder appears both in lstTemp and as a folder line, with data 2. Otherwise
        // the visible list holds the random entry alone.
        QCOMPARE(w.lstTemp->findExact("Dossier") >= 0, offered);
        QCOMPARE(g.lineOf("Dossier") >= 0, offered);
        QCOMPARE(w.lstDossiers->lineCount(), offered ? 2 : 1);
        if (offered)
            QCOMPARE(w.lstDossiers->lineData(g.lineOf("Dossier")), 2);
    }

    void emptyFolderAndLooseFilesAreNotOffered() {
        Game g;
        // An empty folder and twelve pictures placed straight in the program directory both add
        // nothing: only the random entry, with data 0, is listed.
        QVERIFY(QDir(g.programDir()).mkpath("Vide"));
        // Pictures right in the program directory make no deck.
        for (const QString& file : Game::plainNames(12))
            QVERIFY(fixture::writePicture(g.programDir() + "/" + file, Qt::red));
        auto& w = g.load();
        QCOMPARE(w.lstDossiers->lineCount(), 1);
        QCOMPARE(w.lstDossiers->lineText(0), QString(" 1 : (Au hasard)"));
        QCOMPARE(w.lstDossiers->lineData(0), 0);
    }

    // --- The deal ------------------------------------------------------------------

    void partnersAndBackThroughTheWindow() {
        Game g;
        // The deck has twelve files: chat_1 and chat_2 are partners, chien_1 has no partner,
        // dos.bmp is the back, and eight are plain pictures. That gives 1 + 1 + 8 = 10 pairs.
        const QStringList files =
            QStringList{"chat_1.bmp", "chat_2.bmp", "chien_1.bmp", "dos.bmp"} + names("image", 8);
        QVERIFY(g.addFolder("Chats", files));
        auto& w = g.load();
        QVERIFY(g.deal("Chats"));
        QCOMPARE(w.windowTitle(), captionFor("Chats"));
        const auto colour = [&](const QString& file) { return g.colourOfFile("Chats", file); };

        // The folder's back is the deck's back, one object on all twenty cells.
        QVERIFY(fixture::sameColour(fixture::colourOf(w.imgDos->picture()), colour("dos.bmp")));
        for (int i = 0; i < 20; ++i) {
            // Every cell shows the very object held by imgDos, not a copy of the same colour.
            QVERIFY(w.imgCase[i]->showsSameObject(w.imgDos->picture()));
            QVERIFY(!g.showsDefaultBack(i));
        }

        const auto pairs = g.pairs();
        QCOMPARE(pairs.size(), 10);
        QVERIFY(!pairs.contains("dos.bmp"));
        // The two partners make one pair, tagged with whichever was drawn first.
        QVERIFY(pairs.contains("chat_1.bmp") != pairs.contains("chat_2.bmp"));
        QVERIFY(pairs.contains("chien_1.bmp"));
        for (const QString& plain : names("image", 8))
            QVERIFY(pairs.contains(plain));

        // Turned through the window, the partner pair shows its two pictures and matches.
        const QString chatTag = pairs.contains("chat_1.bmp") ? "chat_1.bmp" : "chat_2.bmp";
        const auto [c1, c2] = pairs.value(chatTag);
        g.click(c1);
        g.click(c2);
        // lblScore counts turns of two cards; this first turn makes 01.
        QCOMPARE(w.lblScore->text(), QString("01"));
        QCOMPARE(game::backColour(w.lblMessage), kDarkGreen);
        const QColor shown1 = fixture::colourOf(w.imgCase[c1]->picture());
        const QColor shown2 = fixture::colourOf(w.imgCase[c2]->picture());
        QVERIFY(fixture::sameColour(shown1, colour("chat_1.bmp")) ||
                fixture::sameColour(shown1, colour("chat_2.bmp")));
        QVERIFY(fixture::sameColour(shown2, colour("chat_1.bmp")) ||
                fixture::sameColour(shown2, colour("chat_2.bmp")));
        // Partners match although each card shows its own picture.
        QVERIFY(!fixture::sameColour(shown1, shown2));

        // A partner that does not exist: twice the same picture.
        const auto [d1, d2] = pairs.value("chien_1.bmp");
        g.click(d1);
        g.click(d2);
        // The second turn makes 02. A name with no partner file puts chien_1 on both cards.
        QCOMPARE(w.lblScore->text(), QString("02"));
        QVERIFY(fixture::sameColour(fixture::colourOf(w.imgCase[d1]->picture()),
                                    colour("chien_1.bmp")));
        QVERIFY(fixture::sameColour(fixture::colourOf(w.imgCase[d2]->picture()),
                                    colour("chien_1.bmp")));

        // A plain picture on both cards of its pair.
        const auto [p1, p2] = pairs.value("image05.bmp");
        // The plain pair is checked through the faces kept in the state, without turning the
        // cards.
        QVERIFY(
            fixture::sameColour(fixture::colourOf(w.state().aFaces[p1]), colour("image05.bmp")));
        QVERIFY(
            fixture::sameColour(fixture::colourOf(w.state().aFaces[p2]), colour("image05.bmp")));
    }

    void withoutABackTheDefaultBack() {
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();
        QVERIFY(g.deal("Animaux"));
        // With no back file, imgDos shares the default back's picture object and every cell shows
        // it.
        QVERIFY(w.imgDos->showsSameObject(w.imgDefautDos->picture()));
        for (int i = 0; i < 20; ++i)
            QVERIFY(g.faceDown(i) && g.showsDefaultBack(i));
    }

    // A back file that cannot be decoded: the default back, and the deal goes on.
    void undecodableBackGivesTheDefaultBack() {
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        // The back is 300 bytes of one repeated value, which cannot be decoded as a picture.
        QVERIFY(g.addRawFile("Animaux", "dos.jpg", QByteArray(300, '\x5a')));
        auto& w = g.load();
        QVERIFY(g.deal("Animaux"));
        QVERIFY(w.imgDos->showsSameObject(w.imgDefautDos->picture()));
        for (int i = 0; i < 20; ++i) {
            QVERIFY(g.faceDown(i) && g.showsDefaultBack(i));
            // The undecodable back is never handed to a cell as a tag.
            QVERIFY(w.imgCase[i]->tag != "dos.jpg");
        }
        // A click still turns the card, so the failed back does not stop play.
        g.click(0);
        QVERIFY(g.showsFace(0));
    }

    void undecodablePictureStillGivesAPair() {
        Game g;
        // Nine good pictures plus the undecodable one make exactly ten. The deal succeeds only if
        // the bad file still forms a pair.
        QVERIFY(g.addFolder("Abime", names("image", 9)));
        QVERIFY(g.addRawFile("Abime", "abime.jpg", QByteArray(300, '\x5a')));
        auto& w = g.load();
        QVERIFY(g.deal("Abime"));

        const QList<int> cells = g.cellsTagged("abime.jpg");
        QCOMPARE(cells.size(), 2);
        for (int cell : cells) {
            // The state holds a face for each of the two cells even though the file could not be
            // decoded.
            QVERIFY(!w.state().aFaces[cell].isNull());
            QVERIFY(g.faceDown(cell));
        }
        g.click(cells[0]);
        g.click(cells[1]);
        for (int cell : cells) {
            QVERIFY(g.showsFace(cell));
            QVERIFY(!g.faceDown(cell));
            QVERIFY(w.imgCase[cell]->picture().width() > 0);
        }
        // Both cells show the same image, which has a nonzero width, and they count as a match.
        QCOMPARE(w.imgCase[cells[0]]->picture().toImage(),
                 w.imgCase[cells[1]]->picture().toImage());
        QCOMPARE(w.lblScore->text(), QString("01"));
        QCOMPARE(game::backColour(w.lblMessage), kDarkGreen);
        // The first player's button counts matched pairs, 1 here, while lblScore counts turns.
        QCOMPARE(w.optJoueur[0]->text(), QString("1"));
    }

    void folderThatCannotGiveTenPairs_data() {
        // The failed deal is checked both from the idle window and on top of a running game, whose
        // clock, score and hidden miss must all be cleared.
        QTest::addColumn<bool>("midGame");
        QTest::newRow("from the idle window") << false;
        QTest::newRow("in the middle of a game") << true;
    }
    void folderThatCannotGiveTenPairs() {
        QFETCH(bool, midGame);
        Game g;
        // Ten pictures, but chat_1 and chat_2 make one pair: nine pairs in all.
        QVERIFY(
            g.addFolder("Jumeaux", QStringList{"chat_1.bmp", "chat_2.bmp"} + names("image", 8)));
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();
        // The scan counts ten picture files, so the folder is offered. The shortfall of pairs
        // appears only when it is dealt.
        QVERIFY(g.lineOf("Jumeaux") >= 0);
        if (midGame) {
            QVERIFY(g.deal("Animaux"));
            // Two cells that do not match are turned, then the clock advances one second, so the
            // game is running when the bad deal comes.
            const auto [a, b] = g.missPair();
            g.click(a);
            g.click(b);
            w.tmrChrono_Timer();
        }

        QVERIFY(!g.deal("Jumeaux"));

        // The board stays visible but disabled, with default backs and no tags on any cell.
        QVERIFY(!w.fraJeu->isEnabled());
        QVERIFY(w.fraJeu->isVisible());
        for (int i = 0; i < 20; ++i) {
            QVERIFY(g.showsDefaultBack(i));
            QVERIFY(w.imgCase[i]->tag.isEmpty());
        }
        // Said short on the line; the box names the folder.
        QCOMPARE(w.lblMessage->text(), QString("Pas assez de paires dans ce dossier."));
        // Exactly one box is shown, naming the folder, with OK only and the exclamation style.
        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        QCOMPARE(g.platform.dialogs.messages[0].text,
                 QString("Pas assez d'images dans « Jumeaux » pour dix paires."));
        QCOMPARE(g.platform.dialogs.messages[0].style, platform::kOkOnly | platform::kExclamation);
        QCOMPARE(game::backColour(w.lblMessage), kGrey);
        QCOMPARE(game::foreColour(w.lblMessage), kWhite);
        QCOMPARE(w.windowTitle(), kIdleCaption);
        QVERIFY(w.fraJoueurs->isEnabled());
        QVERIFY(w.tmrFlash->isEnabled());
        QVERIFY(!w.tmrChrono->isEnabled());
        QVERIFY(!w.tmrCache->isEnabled());
        QVERIFY(!w.lstDossiers->isVisible());
        QVERIFY(!w.chkStart->isChecked());
        QCOMPARE(w.lblChrono->text(), QString("00:00"));
        QCOMPARE(w.lblScore->text(), QString("00"));
        // A click on a cell of the disabled board turns nothing.
        QVERIFY(!w.isDealing());
        g.click(3);
        QVERIFY(g.showsDefaultBack(3));

        // The window is free for the next choice.
        QVERIFY(g.deal("Animaux"));
        QCOMPARE(w.windowTitle(), captionFor("Animaux"));
    }

    void newChoiceInTheMiddleOfAGame() {
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        QVERIFY(g.addFolder("Bateaux", names("bateau", 10)));
        auto& w = g.load();
        QVERIFY(g.deal("Animaux"));
        // pairList gives the cells of each pair. Turning the first pair matches, and the first
        // cards of pairs 1 and 2 make a miss.
        const auto pairs = g.pairList();
        g.click(pairs[0].first);
        g.click(pairs[0].second);
        for (int i = 0; i < 5; ++i)
            w.tmrChrono_Timer();
        g.click(pairs[1].first);
        g.click(pairs[2].first); // a miss, left on screen
        // One match plus one miss is two turns, so the score reads 02 while the player's pair
        // count reads 1.
        QCOMPARE(w.lblScore->text(), QString("02"));
        QCOMPARE(w.optJoueur[0]->text(), QString("1"));
        QCOMPARE(w.lblChrono->text(), QString("00:05"));
        // The miss is still shown, with tmrCache running.
        QVERIFY(w.tmrCache->isEnabled());

        // Choosing another folder mid-game needs no confirmation box and resets the counters, the
        // clock, both timers and the message bar.
        QVERIFY(g.deal("Bateaux"));

        QCOMPARE(w.windowTitle(), captionFor("Bateaux"));
        QVERIFY(g.platform.dialogs.messages.isEmpty());
        QCOMPARE(w.optJoueur[0]->text(), QString("0"));
        QCOMPARE(w.lblScore->text(), QString("00"));
        QCOMPARE(w.lblChrono->text(), QString("00:00"));
        QVERIFY(!w.tmrChrono->isEnabled());
        QVERIFY(!w.tmrCache->isEnabled());
        QCOMPARE(w.lblMessage->text(), QString());
        QCOMPARE(game::backColour(w.lblMessage), kGrey);
        QCOMPARE(game::foreColour(w.lblMessage), kWhite);
        for (int i = 0; i < 20; ++i) {
            QVERIFY(g.faceDown(i));
            // Every cell now carries a picture from the new folder.
            QVERIFY(w.imgCase[i]->tag.startsWith("bateau"));
        }
        QCOMPARE(g.pairs().size(), 10);

        // The new game's clock starts with its own first card.
        g.click(0);
        QVERIFY(w.tmrChrono->isEnabled());
        w.tmrChrono_Timer();
        QCOMPARE(w.lblChrono->text(), QString("00:01"));
    }

    // --- The random choice -----------------------------------------------------------

    void randomChoice_data() {
        // Each row scripts the random draws and names the folder that must be dealt. The entries
        // include the random one, so a draw landing on it is drawn again.
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<QString>("dealt");
        // Entries: 0 "(Au hasard)", 1 Alpha, 2 Beta, 3 Gamma.
        QTest::newRow("first draw on a folder") << QList<double>{0.30} << "Alpha";
        // The rows match an entry index of int(draw * 4). For example, 0.6 * 4 = 2.4 gives 2,
        // Beta, and 0.24 * 4 = 0.96 gives 0, a redraw.
        QTest::newRow("the random entry is drawn again") << QList<double>{0.0, 0.6} << "Beta";
        QTest::newRow("twice the random entry, then the last")
            << QList<double>{0.1, 0.24, 0.99} << "Gamma";
    }
    void randomChoice() {
        QFETCH(QList<double>, draws);
        QFETCH(QString, dealt);
        Game g;
        for (const char* folder : {"Alpha", "Beta", "Gamma"})
            QVERIFY(g.addFolder(folder, names(QString(folder).left(1).toLower(), 10)));
        auto& w = g.load();
        QCOMPARE(w.lstDossiers->lineText(0), QString(" 1 : (Au hasard)"));
        g.platform.random.script.assign(draws.cbegin(), draws.cend());

        QVERIFY(g.deal("(Au hasard)"));

        // Every scripted draw went to the choice; the deal drew after them.
        QVERIFY(g.platform.random.script.empty());
        // All scripted values went to the choice of folder. The deal itself then took further
        // draws.
        QVERIFY(g.platform.random.draws > draws.size());
        QCOMPARE(w.windowTitle(), captionFor(dealt));
        QCOMPARE(w.state().sDeckName, dealt);
        for (int i = 0; i < 20; ++i)
            QVERIFY(w.imgCase[i]->tag.startsWith(dealt.left(1).toLower()));
    }

    // The editor key reloads the themes; once the editor is closed the game
    // list must come back whole, folders included, or a random choice would
    // find nothing to deal.
    void editorKeyLeavesTheGameListWhole() {
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();
        QCOMPARE(w.lstTemp->lineCount(), 2);

        // Queued action run on the next modal dialog: Esc closes the editor that F9 opens.
        g.platform.dialogs.modalActions.push_back(
            [](QDialog& editor) { QTest::keyClick(&editor, Qt::Key_Escape); });
        g.pressKey(Qt::Key_F9);
        QCOMPARE(g.platform.dialogs.modalWindows.size(), 1);
        QCOMPARE(g.platform.dialogs.modalWindows[0], static_cast<QDialog*>(w.editorWindow()));
        QVERIFY(!w.editorWindow()->isVisible());

        // After the reload, lstTemp again holds the random entry and the one folder. The random
        // choice thus has a folder to deal and can only pick Animaux.
        QCOMPARE(w.lstTemp->lineCount(), 2);
        QCOMPARE(w.lstDossiers->lineText(1), QString(" 2 : Animaux"));
        QVERIFY(g.deal("(Au hasard)"));
        QCOMPARE(w.windowTitle(), captionFor("Animaux"));
    }

    // F9 in the About dialog hides it and opens the theme editor.
    void editorFromTheAboutDialog() {
        Game g;
        auto& w = g.load();
        // The About dialog gets the only queued action. Its F9 hides it and opens the editor as a
        // second modal window, which is still visible at the end.
        g.platform.dialogs.modalActions.push_back(
            [](QDialog& about) { QTest::keyClick(&about, Qt::Key_F9); });
        g.pressKey(Qt::Key_F1);
        QCOMPARE(g.platform.dialogs.modalWindows.size(), 2);
        QCOMPARE(g.platform.dialogs.modalWindows[0], static_cast<QDialog*>(w.aboutDialog()));
        QCOMPARE(g.platform.dialogs.modalWindows[1], static_cast<QDialog*>(w.editorWindow()));
        QVERIFY(!w.aboutDialog()->isVisible());
        QVERIFY(w.editorWindow()->isVisible());
    }

    // A theme added and saved in the editor is in the game list once it closes.
    void themeSavedInTheEditorIsPlayable() {
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();
        // Answer for the fixture's input dialog; the new theme appears under this name.
        g.platform.dialogs.inputAnswers = {QStringLiteral("Nombres")};
        g.platform.dialogs.modalActions.push_back([](QDialog& window) {
            auto& editor = static_cast<themes::frmEditeur&>(window);
            editor.cmdAjouter_Click();
            editor.txtData1->setText(QStringLiteral("[1-12]"));
            editor.cmdEnregistrer->click();
        });
        g.pressKey(Qt::Key_F9);
        QVERIFY(!w.editorWindow()->isVisible());
        // The saved theme sorts after Animaux, as the third entry, and can be dealt by name.
        QCOMPARE(w.lstTemp->lineCount(), 3);
        QCOMPARE(w.lstDossiers->lineText(2), QString(" 3 : Nombres"));
        QVERIFY(g.deal("Nombres"));
        QCOMPARE(w.windowTitle(), captionFor("Nombres"));
    }

    void randomChoiceWithoutAnyDeck() {
        Game g;
        // Nine pictures are one short, so the scan offers nothing and the list holds the random
        // entry alone.
        QVERIFY(g.addPlainFolder("Petit", 9));
        auto& w = g.load();
        QCOMPARE(w.lstDossiers->lineCount(), 1);

        QVERIFY(!g.deal("(Au hasard)"));

        // With no folder to pick, the random choice fails before taking any draw.
        QCOMPARE(g.platform.random.draws, 0);
        QVERIFY(!w.lstDossiers->isVisible());
        QVERIFY(!w.fraJeu->isEnabled());
        QVERIFY(!w.tmrChrono->isEnabled());
        QVERIFY(!w.isDealing());
        QCOMPARE(w.windowTitle(), kIdleCaption);
        for (int i = 0; i < 20; ++i)
            QVERIFY(g.showsDefaultBack(i));
        // The player can go on: choose a mode, press the start button again.
        QVERIFY(w.fraJoueurs->isEnabled());
        QVERIFY(!w.chkStart->isChecked());
        QVERIFY(w.tmrFlash->isEnabled());
    }
};

QTEST_MAIN(TestGameList)
#include "tst_game_list.moc"
