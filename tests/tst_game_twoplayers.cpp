// The main window in two-player mode: the names, the turn marker and its
// blinking, and whole two-player games played through card clicks.
#include "decks/Folder.h"
#include "decks/FolderDeal.h"
#include "game/Colours.h"
#include "game/Messages.h"
#include "game/frmMemory.h"
#include "platform/Colour.h"
#include "platform/Timer.h"
#include "support/Fakes.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using game::backColour;
using game::foreColour;
using platform::rgb;

namespace {

// Background the message line takes for each player's turn, indexed like the players (0 is player
// 1, 1 is player 2); the blinking, game and stop checks compare against it.
constexpr std::int32_t kMarker[2] = {rgb(33, 138, 189), rgb(222, 158, 24)};
// Background of a player's mode button while that player's outline is shown; when the blink hides
// the outline, the button goes back to the button face colour.
constexpr std::int32_t kShown[2] = {rgb(97, 202, 253), rgb(254, 190, 56)};
// Background the message line is expected to take once a two-player game is stopped with Esc and
// OK.
constexpr std::int32_t kGrey = rgb(128, 128, 128);
// Name of the single picture folder made for each test; the game list line is found by this
// suffix, and during a game the window title starts with it.
const QString kDeck = QStringLiteral("Animaux");
// Suffix every window title is expected to end with, after the mode or deck part.
const QString kTitle = QStringLiteral("Cartapareil 1.91");

// Answers of the name boxes as the tables write them.
QString answer(const QString& written) {
    // "<ok>" becomes the fake dialog's take-the-default answer, so the box accepts whatever
    // default it offered; any other string, the empty one included, is passed on unchanged as the
    // typed answer.
    return written == "<ok>" ? fakes::Dialogs::kTakeDefault : written;
}

// The two cells that show the same picture tag; -1 means no cell with that tag has been seen yet.
struct Pair {
    int first = -1;
    int second = -1;
};

} // namespace

// Each slot runs on a fresh fake platform, a fresh temporary program directory and a fresh window,
// all built in init and destroyed in cleanup, so scripted answers and draw counts never carry over
// between tests.
class TestGameTwoPlayers : public QObject {
    Q_OBJECT

private:
    // Owns the temporary directory, so the pictures are deleted when the pointer is reset in
    // cleanup.
    std::unique_ptr<QTemporaryDir> programDir;
    // Fake platform whose dialogs take scripted answers and record each box shown, and whose
    // random source takes scripted values and counts its draws.
    std::unique_ptr<fakes::Platform> fake;
    // The window under test; it is built from the fake's services, so it is destroyed before the
    // fake.
    std::unique_ptr<game::frmMemory> window;

    game::GameState& state() { return window->state(); }
    // Player index 0 is player 1 and index 1 is player 2; the name is read straight from the game
    // state.
    const QString& name(int player) { return state().aPlayers[player].sPlayerName; }

    // A program directory with one picture folder of ten pictures.
    void makeProgramDirectory() {
        // A fresh directory each time, so no folder or picture from an earlier test is seen.
        programDir = std::make_unique<QTemporaryDir>();
        QVERIFY(programDir->isValid());
        QDir root(programDir->path());
        QVERIFY(root.mkdir(kDeck));
        // Ten differently coloured pictures (hues 0, 36, ... 324) give ten pairs, which fill the
        // 20 cells the board helpers walk over.
        for (int i = 0; i < 10; ++i) {
            QImage picture(16, 16, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 36, 200, 200));
            // For example, i = 3 writes Animaux/image3.bmp inside the program directory.
            QVERIFY(picture.save(root.filePath(kDeck + QString("/image%1.bmp").arg(i))));
        }
    }

    void openWindow() {
        // Form_Load is called by hand after construction; the window must come up in one-player
        // mode before any test changes the mode.
        window = std::make_unique<game::frmMemory>(programDir->path(), fake->services());
        window->Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(state().iPlayerCount, 1);
    }

    // Index 0 is the one-player button and index 1 the two-player button; clicking index 1 is what
    // makes the window ask for the names.
    void clickMode(int index) { QTest::mouseClick(window->optJoueur[index], Qt::LeftButton); }

    void clickCell(int cell) { QTest::mouseClick(window->imgCase[cell], Qt::LeftButton); }

    // A cell counts as face down only when it shows the very picture object held by imgDos, not
    // merely an equal-looking image.
    bool faceDown(int cell) {
        return window->imgCase[cell]->showsSameObject(window->imgDos->picture());
    }

    void chooseTwoPlayers(const QString& first, const QString& second) {
        // One scripted answer per name box; a test that expects boxes to be asked again must queue
        // more answers itself.
        fake->dialogs.inputAnswers = {first, second};
        clickMode(1);
        QCOMPARE(state().iPlayerCount, 2);
    }

    // The draws the folder deal takes on a fresh fake generator: the window's
    // fake, fresh too, gives the deal the same values, and the scripted values
    // that follow them are the first draws after the deal.
    QList<double> dealDraws() {
        // A throw-away deal on its own fresh generator, used only to count how many draws a deal
        // of this folder takes.
        fakes::Random probe;
        const QString folder = programDir->path() + "/" + kDeck;
        // The deal is given the folder, its picture list, the probe generator and a do-nothing
        // callback.
        const auto deal = decks::DealFolder(folder, decks::PictureFiles(folder), probe, [] {});
        // An incomplete deal gives an empty list, and callers stop on QVERIFY(!draws.isEmpty()).
        if (!deal.complete)
            return {};
        // A second fresh generator replays the same number of draws, so the values match what the
        // window's own fresh fake would give the deal; scripting them first keeps the deal
        // unchanged while the values after them drive the game.
        fakes::Random replay;
        QList<double> values;
        for (int i = 0; i < probe.draws; ++i)
            values.append(replay.next());
        return values;
    }

    // Opens the game list with the start button and releases the mouse on the
    // deck's line, as a player does.
    void dealThroughGameList() {
        // A press without a release opens the game list, as the QVERIFY below requires.
        QTest::mousePress(window->chkStart, Qt::LeftButton);
        QVERIFY(window->lstDossiers->isVisible());
        int line = -1;
        // The last line whose text ends with the deck name is used; the QVERIFY below fails if
        // none does.
        for (int i = 0; i < window->lstDossiers->lineCount(); ++i) {
            if (window->lstDossiers->lineText(i).endsWith(kDeck))
                line = i;
        }
        QVERIFY(line >= 0);
        // The line's centre is taken in the list viewport and mapped through global coordinates
        // into chkStart's coordinates, because the pressed button keeps receiving the mouse
        // events.
        const QRect box = window->lstDossiers->visualItemRect(window->lstDossiers->item(line));
        const QPoint onLine = window->chkStart->mapFromGlobal(
            window->lstDossiers->viewport()->mapToGlobal(box.center()));
        // Moving the pointer over the line selects it; the row check makes sure the release will
        // land on the deck's line.
        QTest::mouseMove(window->chkStart, onLine);
        QCOMPARE(window->lstDossiers->currentRow(), line);
        // Releasing on the selected line deals the deck: the list closes and the board frame
        // becomes enabled.
        QTest::mouseRelease(window->chkStart, Qt::LeftButton, {}, onLine);
        QVERIFY(!window->lstDossiers->isVisible());
        QVERIFY(window->fraJeu->isEnabled());
    }

    // The cells are grouped by picture tag; QMap returns its values sorted by tag, so pairs[k]
    // follows tag order, not board order.
    QList<Pair> pairsOnBoard() {
        QMap<QString, Pair> byTag;
        for (int cell = 0; cell < 20; ++cell) {
            Pair& pair = byTag[window->imgCase[cell]->tag];
            (pair.first < 0 ? pair.first : pair.second) = cell;
        }
        return byTag.values();
    }

    // Runs one step with its draws scripted, and checks that it took exactly those.
    template <typename Step> void withDraws(const QList<double>& draws, Step step) {
        // The whole list replaces the fake's script, so the step draws these values in order.
        fake->random.script.assign(draws.begin(), draws.end());
        const int before = fake->random.draws;
        step();
        // The step must take exactly as many draws as were scripted; one more or one fewer fails
        // the test, which pins the number of random calls each action makes.
        QCOMPARE(fake->random.draws - before, int(draws.size()));
    }

    void checkMarkerOn(int player) {
        // The marker is on a player when that player's outline is visible within the players'
        // frame and their button has its shown colour, while the other outline is hidden and the
        // other button keeps the button face colour.
        const int other = 1 - player;
        QVERIFY(window->shpJoueur[player]->isVisibleTo(window->fraJoueurs));
        QVERIFY(!window->shpJoueur[other]->isVisibleTo(window->fraJoueurs));
        QCOMPARE(backColour(window->optJoueur[player]), kShown[player]);
        QCOMPARE(backColour(window->optJoueur[other]), game::buttonFaceColour());
    }

private slots:
    void initTestCase() {
        // In manual mode timers never fire by themselves; tests call the timer handlers directly
        // and only read isEnabled and interval.
        platform::Timer::setManualMode(true);
        // The outlines' colours must differ from the button face for the checks to mean anything.
        QVERIFY(game::buttonFaceColour() != kShown[0]);
        QVERIFY(game::buttonFaceColour() != kShown[1]);
    }

    void init() {
        // The fake is made first because openWindow hands its services to the window.
        fake = std::make_unique<fakes::Platform>();
        makeProgramDirectory();
        openWindow();
    }

    void cleanup() {
        // Destroyed in the reverse order of construction: the window first, since it uses the
        // fake's services and the program directory.
        window.reset();
        fake.reset();
        programDir.reset();
    }

    // --- Mode change and names --------------------------------------------------

    void bothDefaultsConfirmed() {
        // A red message foreground is set beforehand so that the check below shows the mode change
        // resets it to white.
        game::setForeColour(window->lblMessage, rgb(255, 0, 0));
        chooseTwoPlayers(fakes::Dialogs::kTakeDefault, fakes::Dialogs::kTakeDefault);

        // Exactly two boxes, player 1's first, each offering "Joueur N" as its default.
        QCOMPARE(fake->dialogs.inputs.size(), 2);
        QCOMPARE(fake->dialogs.inputs[0].prompt, QString("Qui est le joueur 1 ?"));
        QCOMPARE(fake->dialogs.inputs[0].title, QString("Joueur 1"));
        QCOMPARE(fake->dialogs.inputs[0].defaultAnswer, QString("Joueur 1"));
        QCOMPARE(fake->dialogs.inputs[1].prompt, QString("Qui est le joueur 2 ?"));
        QCOMPARE(fake->dialogs.inputs[1].title, QString("Joueur 2"));
        QCOMPARE(fake->dialogs.inputs[1].defaultAnswer, QString("Joueur 2"));

        QCOMPARE(name(0), QString("Joueur 1"));
        QCOMPARE(name(1), QString("Joueur 2"));
        // The two-player button's tooltip lists both names joined by "et"; the one-player button
        // keeps "1 joueur".
        QCOMPARE(window->optJoueur[1]->toolTip(), QString("Joueur 1 et Joueur 2"));
        QCOMPARE(window->optJoueur[0]->toolTip(), QString("1 joueur"));
        QCOMPARE(window->windowTitle(), "[Joueur 1 et Joueur 2] - " + kTitle);
        QCOMPARE(window->lblMessage->text(), QString("Cliquez sur le bouton « Jouer »..."));
        QCOMPARE(foreColour(window->lblMessage), rgb(255, 255, 255));
        QVERIFY(window->optJoueur[1]->isChecked());
        QVERIFY(!window->optJoueur[0]->isChecked());
        // Outside a game the current player index follows the chosen mode, so the marker moves
        // onto the two-player button.
        QCOMPARE(state().iCurrentPlayer, 1);
        checkMarkerOn(1);
        // Focus ends on pctDummy rather than on the mode button that was clicked.
        QVERIFY(window->pctDummy->hasFocus());
    }

    void namesAsked_data() {
        QTest::addColumn<QStringList>("answers");
        // "defaultsOffered" also fixes how many boxes are expected, including the boxes asked
        // again.
        QTest::addColumn<QStringList>("defaultsOffered"); // one per box shown
        QTest::addColumn<QString>("player1");
        QTest::addColumn<QString>("player2");
        // Each word is capitalised and the rest lowered: "anne marie" gives "Anne Marie" and
        // "jEAN" gives "Jean".
        QTest::newRow("proper case") << QStringList{"anne marie", "jEAN"}
                                     << QStringList{"Joueur 1", "Joueur 2"} << "Anne Marie"
                                     << "Jean";
        // Only space separates words here: "marie-claire" becomes "Marie-claire", and the double
        // space is kept.
        QTest::newRow("white space kept, hyphen is no separator")
            << QStringList{"marie-claire  dupont", "<ok>"} << QStringList{"Joueur 1", "Joueur 2"}
            << "Marie-claire  Dupont"
            << "Joueur 2";
        // Player 2's box is asked again, offering the refused name.
        QTest::newRow("same name in other case asked again")
            << QStringList{"paul", "PAUL", "marie"} << QStringList{"Joueur 1", "Joueur 2", "Paul"}
            << "Paul"
            << "Marie";
        // "paul" is refused as player 1's name, then "Paul" is refused again, so player 2 is asked
        // three times, each repeat offering "Paul".
        QTest::newRow("same name twice asked twice")
            << QStringList{"paul", "paul", "Paul", "marie"}
            << QStringList{"Joueur 1", "Joueur 2", "Paul", "Paul"} << "Paul"
            << "Marie";
        // An empty answer for player 1 falls back to "Joueur 1".
        QTest::newRow("cancel for player 1 gives Joueur 1")
            << QStringList{"", "marie"} << QStringList{"Joueur 1", "Joueur 2"} << "Joueur 1"
            << "Marie";
        QTest::newRow("blank answer for player 1 gives Joueur 1")
            << QStringList{"", "<ok>"} << QStringList{"Joueur 1", "Joueur 2"} << "Joueur 1"
            << "Joueur 2";
        // "joueur 1" proper-cased equals player 1's fallback name, so player 2's box is asked
        // again, offering "Joueur 1".
        QTest::newRow("player 2 typing the fallback name of player 1")
            << QStringList{"", "joueur 1", "zoé"} << QStringList{"Joueur 1", "Joueur 2", "Joueur 1"}
            << "Joueur 1"
            << "Zoé";
    }
    void namesAsked() {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, defaultsOffered);
        QFETCH(QString, player1);
        QFETCH(QString, player2);
        // Answers are consumed in the order the boxes appear; "<ok>" is turned into the
        // take-default answer.
        for (const QString& written : answers)
            fake->dialogs.inputAnswers.push_back(answer(written));
        clickMode(1);

        // Only the first box is player 1's; every later one, repeats included, is player 2's.
        QCOMPARE(fake->dialogs.inputs.size(), defaultsOffered.size());
        for (int i = 0; i < defaultsOffered.size(); ++i) {
            const int player = i == 0 ? 1 : 2;
            QCOMPARE(fake->dialogs.inputs[i].prompt, QString("Qui est le joueur %1 ?").arg(player));
            QCOMPARE(fake->dialogs.inputs[i].title, QString("Joueur %1").arg(player));
            QCOMPARE(fake->dialogs.inputs[i].defaultAnswer, defaultsOffered[i]);
        }
        // Each scripted answer must have been used, so no box was skipped.
        QVERIFY(fake->dialogs.inputAnswers.empty());
        QCOMPARE(name(0), player1);
        QCOMPARE(name(1), player2);
        QCOMPARE(state().iPlayerCount, 2);
        QCOMPARE(window->optJoueur[1]->toolTip(), player1 + " et " + player2);
        QCOMPARE(window->windowTitle(), "[" + player1 + " et " + player2 + "] - " + kTitle);
    }

    void cancelForPlayer2ReturnsToOnePlayer() {
        const QString startPrompt = window->lblMessage->text();
        // Player 1 is named, then player 2's box is cancelled.
        fake->dialogs.inputAnswers = {"paul", QString()}; // QString() is Cancel
        clickMode(1);
        QCOMPARE(fake->dialogs.inputs.size(), 2);

        // Cancelling player 2 switches the mode back to one player and puts the marker back on
        // player 1.
        QVERIFY(window->optJoueur[0]->isChecked());
        QVERIFY(!window->optJoueur[1]->isChecked());
        QCOMPARE(state().iPlayerCount, 1);
        QCOMPARE(state().iCurrentPlayer, 0);
        checkMarkerOn(0);
        QCOMPARE(window->windowTitle(), "[1 joueur] - " + kTitle);
        // Player 1's name is kept, proper-cased, while player 2's name stays empty.
        QCOMPARE(name(0), QString("Paul"));
        QCOMPARE(name(1), QString());
        QCOMPARE(window->optJoueur[1]->toolTip(), QString("2 joueurs"));
        QCOMPARE(window->lblMessage->text(), startPrompt);

        // The next choice of two players asks both again, offering player 1's name.
        chooseTwoPlayers(fakes::Dialogs::kTakeDefault, "marie");
        // Choosing two players again shows both boxes once more; player 1's box offers the kept
        // "Paul".
        QCOMPARE(fake->dialogs.inputs.size(), 4);
        QCOMPARE(fake->dialogs.inputs[2].defaultAnswer, QString("Paul"));
        QCOMPARE(fake->dialogs.inputs[3].defaultAnswer, QString("Joueur 2"));
        QCOMPARE(name(0), QString("Paul"));
        QCOMPARE(name(1), QString("Marie"));
        QCOMPARE(window->windowTitle(), "[Paul et Marie] - " + kTitle);
        checkMarkerOn(1);
    }

    // Once both names are set, leaving two-player mode and coming back asks nothing.
    void backAndForthAsksNothing() {
        chooseTwoPlayers("paul", "marie");
        QCOMPARE(fake->dialogs.inputs.size(), 2);

        clickMode(0);
        QCOMPARE(state().iPlayerCount, 1);
        QCOMPARE(window->windowTitle(), "[1 joueur] - " + kTitle);
        checkMarkerOn(0);

        // Marker values set by hand so the checks below show that returning to two players leaves
        // the message and tooltip untouched.
        window->lblMessage->setText("rien");
        window->optJoueur[1]->setToolTip("inchangé");
        clickMode(1);
        QCOMPARE(fake->dialogs.inputs.size(), 2);
        QCOMPARE(state().iPlayerCount, 2);
        QCOMPARE(name(0), QString("Paul"));
        QCOMPARE(name(1), QString("Marie"));
        QCOMPARE(window->windowTitle(), "[Paul et Marie] - " + kTitle);
        QCOMPARE(window->lblMessage->text(), QString("rien"));
        QCOMPARE(window->optJoueur[1]->toolTip(), QString("inchangé"));
        checkMarkerOn(1);
    }

    // --- Turn marker --------------------------------------------------------------

    void turnColours() {
        // Index [player][1] is the shown colour (equal to kShown) and [player][0] the button face,
        // the two colours the blink switches between.
        QCOMPARE(state().alTurnColours[0][1], rgb(97, 202, 253));
        QCOMPARE(state().alTurnColours[1][1], rgb(254, 190, 56));
        QCOMPARE(state().alTurnColours[0][0], game::buttonFaceColour());
        QCOMPARE(state().alTurnColours[1][0], game::buttonFaceColour());
    }

    void highlightCurrentPlayer_data() {
        QTest::addColumn<int>("player");
        QTest::newRow("player 1") << 0;
        QTest::newRow("player 2") << 1;
    }
    void highlightCurrentPlayer() {
        QFETCH(int, player);
        chooseTwoPlayers("paul", "marie");
        // From the other player's marker, so that both buttons change.
        state().iCurrentPlayer = static_cast<std::int16_t>(1 - player);
        window->HighlightCurrentPlayer();
        checkMarkerOn(1 - player);
        state().iCurrentPlayer = static_cast<std::int16_t>(player);
        window->HighlightCurrentPlayer();
        checkMarkerOn(player);
    }

    void blinking_data() { highlightCurrentPlayer_data(); }
    void blinking() {
        QFETCH(int, player);
        chooseTwoPlayers("paul", "marie");
        const int other = 1 - player;
        state().iCurrentPlayer = static_cast<std::int16_t>(player);
        // A non-zero count shows that starting the blinking resets it to 0.
        state().iBlinkTicks = 7;
        window->SetPlayerBlinking(true);
        QVERIFY(window->tmrJoueur->isEnabled());
        // The blink timer ticks every 500 ms.
        QCOMPARE(window->tmrJoueur->interval(), 500);
        QCOMPARE(state().iBlinkTicks, 0);
        // Starting the blinking also gives the message line the current player's colour.
        QCOMPARE(backColour(window->lblMessage), kMarker[player]);
        checkMarkerOn(player);

        // Odd ticks hide the outline and give the button the face colour, even ticks show it
        // again; tick 1 hides, tick 2 shows, and at tick 30 the timer stops with the outline
        // shown.
        for (int tick = 1; tick <= 30; ++tick) {
            window->tmrJoueur_Timer();
            QCOMPARE(state().iBlinkTicks, tick);
            const bool shown = tick % 2 == 0;
            QCOMPARE(window->shpJoueur[player]->isVisibleTo(window->fraJoueurs), shown);
            QCOMPARE(backColour(window->optJoueur[player]),
                     shown ? kShown[player] : game::buttonFaceColour());
            QVERIFY(!window->shpJoueur[other]->isVisibleTo(window->fraJoueurs));
            QCOMPARE(backColour(window->optJoueur[other]), game::buttonFaceColour());
            QCOMPARE(window->tmrJoueur->isEnabled(), tick < 30);
        }
        checkMarkerOn(player);
        QCOMPARE(backColour(window->lblMessage), kMarker[player]);
    }

    // Stopping the blinking half-way leaves the marker shown.
    void blinkingStoppedWhileHidden() {
        chooseTwoPlayers("paul", "marie");
        state().iCurrentPlayer = 0;
        window->SetPlayerBlinking(true);
        // One tick leaves the outline hidden.
        window->tmrJoueur_Timer();
        QVERIFY(!window->shpJoueur[0]->isVisibleTo(window->fraJoueurs));
        // Stopping the blinking restores the marker even when it is caught in the hidden phase.
        window->SetPlayerBlinking(false);
        QVERIFY(!window->tmrJoueur->isEnabled());
        checkMarkerOn(0);
    }

    // With one player the message line keeps its colour.
    void onePlayerBlinkingLeavesMessageColour() {
        // One-player mode: stopping the blinking must not touch this colour.
        game::setBackColour(window->lblMessage, rgb(1, 2, 3));
        window->SetPlayerBlinking(false);
        QCOMPARE(backColour(window->lblMessage), rgb(1, 2, 3));
        checkMarkerOn(0);
    }

    // --- Whole games ------------------------------------------------------------

    // Paul is player 1, Marie player 2. finders says who finds the pairs, in the
    // order they are found; whenever the next pair belongs to the other player,
    // the current one misses first and the turn passes.
    void twoPlayerGame_data() {
        // Index of the player who starts; openingHeads picks which of the two opening messages is
        // expected.
        QTest::addColumn<int>("starter");
        QTest::addColumn<bool>("openingHeads");
        QTest::addColumn<QList<int>>("finders");
        QTest::addColumn<bool>("missResolvedByClick");
        QTest::addColumn<QString>("endMessage");
        // Marie starts but Paul finds first, so Marie misses at once; Paul finds 7, then misses,
        // and Marie finds the last 3.
        QTest::newRow("7 to 3, the loser finds the last pair")
            << 1 << true << QList<int>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1} << false
            << "Bravo ! Paul gagne !";
        // Marie starts and finds 5, then misses, and Paul finds the other 5.
        QTest::newRow("5 to 5, a tie") << 1 << false << QList<int>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}
                                       << false << "Bravo ! Scores à égalité !";
        // Paul starts but Marie finds first; each turn change is a miss that the next card click
        // resolves instead of the delay timer.
        QTest::newRow("4 to 6, turns alternate, misses closed by the next click")
            << 0 << true << QList<int>{1, 1, 0, 0, 1, 1, 0, 0, 1, 1} << true
            << "Bravo ! Marie gagne !";
        // Paul starts and finds every pair, so no miss ever happens.
        QTest::newRow("10 to 0 without a miss")
            << 0 << false << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << false
            << "Bravo ! Paul gagne !";
    }
    void twoPlayerGame() {
        QFETCH(int, starter);
        QFETCH(bool, openingHeads);
        QFETCH(QList<int>, finders);
        QFETCH(bool, missResolvedByClick);
        QFETCH(QString, endMessage);
        // One finder per pair, ten pairs in all.
        QCOMPARE(finders.size(), 10);
        QCOMPARE(finders[9], finders[8]); // the last two cards always make a pair

        chooseTwoPlayers("paul", "marie");
        const QStringList names{"Paul", "Marie"};

        // The deal, then the starting player, then the opening message.
        QList<double> draws = dealDraws();
        QVERIFY(!draws.isEmpty());
        draws << (starter == 0 ? 0.2 : 0.7);
        const QString opening = openingHeads
                                    ? "Prêts ? " + names[starter] + " commence !"
                                    : "Attention... À " + names[starter] + " de commencer !";
        // Three scripted draws for one opening message and two for the other; withDraws checks
        // that the deal step takes exactly this many.
        draws << (openingHeads ? QList<double>{0.0, 0.0, 0.0} : QList<double>{0.02, 0.999});
        withDraws(draws, [&] { dealThroughGameList(); });
        // Later steps rely on the deal, so a failed deal stops the test here.
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(state().iCurrentPlayer, starter);
        // The delay timer has a 2000 ms interval and is not running before any card is turned.
        QCOMPARE(window->tmrCache->interval(), 2000);
        QVERIFY(!window->tmrCache->isEnabled());
        QCOMPARE(window->lblMessage->text(), opening);
        QCOMPARE(backColour(window->lblMessage), kMarker[starter]);
        QCOMPARE(foreColour(window->lblMessage), rgb(255, 255, 255));
        QVERIFY(window->tmrJoueur->isEnabled());
        QCOMPARE(state().iBlinkTicks, 0);
        checkMarkerOn(starter);
        // The mode buttons are disabled during a game and show the scores, both starting at "0".
        QVERIFY(!window->fraJoueurs->isEnabled());
        QCOMPARE(window->optJoueur[0]->text(), QString("0"));
        QCOMPARE(window->optJoueur[1]->text(), QString("0"));
        QCOMPARE(window->windowTitle(), kDeck + " - [Paul et Marie] - " + kTitle);

        const QList<Pair> pairs = pairsOnBoard();
        QCOMPARE(pairs.size(), 10);
        for (const Pair& pair : pairs)
            QVERIFY(pair.first >= 0 && pair.second >= 0);

        // A few blinking steps before the first card: the click ends them.
        window->tmrJoueur_Timer();
        QVERIFY(!window->shpJoueur[starter]->isVisibleTo(window->fraJoueurs));

        // current, scores and attempts mirror what the window should hold; attempts counts misses
        // and finds alike, and the score label shows it padded to two digits (3 gives "03").
        int current = starter;
        int scores[2] = {0, 0};
        int attempts = 0;
        bool missPending = false; // a miss waits for the next click to be resolved

        // The first card of an attempt: the marker stops blinking and colours the line.
        const auto firstCard = [&](int cell) {
            clickCell(cell);
            QVERIFY(!faceDown(cell));
            QCOMPARE(state().iTurnedInAttempt, 1);
        };
        // After a turn is announced, the message, its colours, a freshly started blink and the
        // marker all belong to current.
        const auto checkTurnAnnounced = [&](const QString& message) {
            QCOMPARE(state().iCurrentPlayer, current);
            QCOMPARE(window->lblMessage->text(), message);
            QCOMPARE(backColour(window->lblMessage), kMarker[current]);
            QCOMPARE(foreColour(window->lblMessage), rgb(255, 255, 255));
            QVERIFY(window->tmrJoueur->isEnabled());
            QCOMPARE(state().iBlinkTicks, 0);
            checkMarkerOn(current);
        };

        // At k = 9 no miss can happen: current is finders[8] by then, and finders[9] equals it.
        for (int k = 0; k < 10; ++k) {
            // A miss with the first cells of pairs k and k+1, whose tags differ; pair k+1 always
            // exists because of the rule above.
            if (finders[k] != current) {
                // The current player misses with the first cards of this pair and the next.
                const int a = pairs[k].first;
                const int b = pairs[k + 1].first;
                // The first card draws nothing, stops the blinking and keeps the player's colour
                // on the message line.
                withDraws({}, [&] { firstCard(a); });
                QVERIFY(!window->tmrJoueur->isEnabled());
                QCOMPARE(backColour(window->lblMessage), kMarker[current]);
                checkMarkerOn(current);

                // The wrong second card draws one value, shows "Eh non !" in red on dark red and
                // starts the delay; the turn does not pass until the miss is resolved.
                withDraws({0.0}, [&] { clickCell(b); });
                ++attempts;
                QCOMPARE(window->lblMessage->text(), QString("Eh non !"));
                QCOMPARE(backColour(window->lblMessage), rgb(128, 0, 0));
                QCOMPARE(foreColour(window->lblMessage), rgb(255, 0, 0));
                QCOMPARE(window->lblScore->text(), QString("%1").arg(attempts, 2, 10, QChar('0')));
                QVERIFY(window->tmrCache->isEnabled());
                QCOMPARE(state().iCurrentPlayer, current);

                // The expected turn passes to the other player.
                current = 1 - current;
                const QString passes = "C'est à " + names[current] + " !";
                if (missResolvedByClick) {
                    // The miss stays open: two draws are scripted for the click that will resolve
                    // it, and that click checks the count itself.
                    missPending = true;
                    fake->random.script.assign({0.0, 0.0});
                } else {
                    // The delay ending takes two draws, turns both cards back and announces the
                    // other player.
                    withDraws({0.0, 0.0}, [&] { window->tmrCache_Timer(); });
                    QVERIFY(!window->tmrCache->isEnabled());
                    QVERIFY(faceDown(a) && faceDown(b));
                    checkTurnAnnounced(passes);
                }
            }

            // The current player finds pair k.
            const Pair pair = pairs[k];
            // Here pair.first is the card a that was just missed, so the click both resolves the
            // miss and turns that card again.
            if (missPending) {
                // The click closes the missed attempt first: the turn passes and
                // the new player's marker blinks, then the card is turned.
                const int before = fake->random.draws;
                firstCard(pair.first);
                // Exactly the two scripted draws are taken, both by the resolution.
                QCOMPARE(fake->random.draws - before, 2);
                missPending = false;
                checkTurnAnnounced("C'est à " + names[current] + " !");
                QVERIFY(!window->tmrCache->isEnabled());
                // The other missed card, the first of pair k+1, is face down again.
                QVERIFY(faceDown(pairs[k + 1].first));
            } else {
                withDraws({}, [&] { firstCard(pair.first); });
                QVERIFY(!window->tmrJoueur->isEnabled());
                QCOMPARE(backColour(window->lblMessage), kMarker[current]);
                checkMarkerOn(current);
            }

            // The find is counted before the second card is clicked, so the score checks below
            // already include it.
            ++scores[current];
            ++attempts;
            if (k < 9) {
                // A matching second card draws one value, shows "Bravo !" in white on green,
                // updates the finder's button score and starts the delay.
                withDraws({0.0}, [&] { clickCell(pair.second); });
                QCOMPARE(window->lblMessage->text(), QString("Bravo !"));
                QCOMPARE(backColour(window->lblMessage), rgb(0, 128, 0));
                QCOMPARE(foreColour(window->lblMessage), rgb(255, 255, 255));
                QCOMPARE(window->optJoueur[current]->text(), QString::number(scores[current]));
                QCOMPARE(window->optJoueur[1 - current]->text(),
                         QString::number(scores[1 - current]));
                QVERIFY(window->tmrCache->isEnabled());

                // The delay after a find takes two draws; the found cards stay face up and the
                // same player is told to play again.
                withDraws({0.02, 0.999}, [&] { window->tmrCache_Timer(); });
                QVERIFY(!faceDown(pair.first) && !faceDown(pair.second));
                checkTurnAnnounced(names[current] + " joue encore...");
            } else {
                // The last pair draws one value and ends the game, with no delay.
                withDraws({0.0}, [&] { clickCell(pair.second); });
            }
            // A failed check stops the loop, so later clicks do not pile up misleading failures.
            if (QTest::currentTestFailed())
                return;
        }

        // The end of the game.
        QCOMPARE(scores[0] + scores[1], 10);
        // The end message is drawn on the colour of the player who found the last pair, which need
        // not be the winner.
        QCOMPARE(window->lblMessage->text(), endMessage);
        QCOMPARE(backColour(window->lblMessage), kMarker[finders[9]]);
        QCOMPARE(foreColour(window->lblMessage), rgb(255, 255, 255));
        QCOMPARE(window->optJoueur[0]->text(), QString::number(scores[0]));
        QCOMPARE(window->optJoueur[1]->text(), QString::number(scores[1]));
        QCOMPARE(window->lblScore->text(), QString("%1").arg(attempts, 2, 10, QChar('0')));
        // At the end every card is face up, every timer stopped, the board disabled and the mode
        // buttons enabled again.
        for (int cell = 0; cell < 20; ++cell)
            QVERIFY(!faceDown(cell));
        QVERIFY(!window->tmrChrono->isEnabled());
        QVERIFY(!window->tmrCache->isEnabled());
        QVERIFY(!window->tmrJoueur->isEnabled());
        QVERIFY(!window->fraJeu->isEnabled());
        QVERIFY(window->fraJoueurs->isEnabled());
        QCOMPARE(window->chkStart->text(), QString("Rejouer"));
        // Outside a game the outline marks the chosen mode again.
        QCOMPARE(state().iCurrentPlayer, 1);
        checkMarkerOn(1);
        QVERIFY(window->optJoueur[1]->isChecked());
        QCOMPARE(window->windowTitle(), kDeck + " - [Paul et Marie] - " + kTitle);
        QCOMPARE(name(0), QString("Paul"));
        QCOMPARE(name(1), QString("Marie"));
    }

    // A click on a found card during the delay after a pair ends the delay at
    // once with the same player, and turns nothing.
    // Esc and OK in a two-player game: the marker stops blinking and goes back
    // to the mode button, the message line turns grey and empty.
    void stoppedWithEscapeAndOk_data() {
        // Stopping during the hidden phase checks that the outline is restored.
        QTest::addColumn<bool>("markerHidden"); // stopped while the blink hides the outline
        QTest::newRow("outline shown") << false;
        QTest::newRow("outline hidden by the blink") << true;
    }
    void stoppedWithEscapeAndOk() {
        QFETCH(bool, markerHidden);
        chooseTwoPlayers("Anne", "Bruno");
        dealThroughGameList();
        const QList<Pair> pairs = pairsOnBoard();
        // A miss, resolved: the turn passes and the new player's outline blinks.
        clickCell(pairs[0].first);
        clickCell(pairs[1].first);
        window->tmrCache_Timer();
        QVERIFY(window->tmrJoueur->isEnabled());
        // Whoever took the turn after the miss; checked before the stop moves the marker back to
        // the mode.
        const int current = state().iCurrentPlayer;
        if (markerHidden) {
            window->tmrJoueur_Timer();
            QVERIFY(!window->shpJoueur[current]->isVisibleTo(window->fraJoueurs));
        }
        QCOMPARE(backColour(window->lblMessage), kMarker[current]);
        // The confirmation box shown for Esc is answered with OK.
        fake->dialogs.messageAnswers = {platform::kAnswerOk};

        QTest::keyClick(window.get(), Qt::Key_Escape);

        // Esc shows exactly one message box.
        QCOMPARE(fake->dialogs.messages.size(), 1);
        QVERIFY(!window->tmrJoueur->isEnabled());
        QVERIFY(!window->tmrChrono->isEnabled());
        // Outside a game the marker shows the selected mode: two players.
        QCOMPARE(state().iCurrentPlayer, 1);
        checkMarkerOn(1);
        QCOMPARE(backColour(window->lblMessage), kGrey);
        QCOMPARE(window->lblMessage->text(), QString());
        QVERIFY(window->fraJoueurs->isEnabled());
        QVERIFY(window->optJoueur[1]->isChecked());
        QCOMPARE(window->chkStart->text(), QString("Rejouer"));
    }

    // A card clicked while the game list is open, with two players: the
    // blinking stops and the message line takes the current player's colour;
    // before the game's first card the click does nothing more, during the game
    // the list closes and the card turns.
    void cardClickWithTheListOpen_data() {
        // Whether the game has already turned cards when the list is opened.
        QTest::addColumn<bool>("running");
        QTest::newRow("before the first card") << false;
        QTest::newRow("during the game") << true;
    }
    void cardClickWithTheListOpen() {
        QFETCH(bool, running);
        chooseTwoPlayers("Anne", "Bruno");
        dealThroughGameList();
        const QList<Pair> pairs = pairsOnBoard();
        // A pair found and its delay ended leave the game running with the clock on and the
        // blinking started.
        if (running) {
            clickCell(pairs[0].first);
            clickCell(pairs[0].second);
            window->tmrCache_Timer();
        }
        QVERIFY(window->tmrJoueur->isEnabled());
        const int current = state().iCurrentPlayer;
        // A press on the start button reopens the game list without releasing.
        QTest::mousePress(window->chkStart, Qt::LeftButton);
        QVERIFY(window->lstDossiers->isVisible());
        const int card = pairs[1].first;

        clickCell(card);

        QVERIFY(!window->tmrJoueur->isEnabled());
        QCOMPARE(state().iCurrentPlayer, current);
        checkMarkerOn(current);
        QCOMPARE(backColour(window->lblMessage), kMarker[current]);
        // Before the first card the list stays open; during the game it closes, and in both cases
        // chkStart stays checked.
        QCOMPARE(window->lstDossiers->isVisible(), !running);
        QVERIFY(window->chkStart->isChecked());
        QCOMPARE(faceDown(card), !running);
        // The clock runs only in a game already under way, and only then does the card count as
        // the first of an attempt.
        QCOMPARE(window->tmrChrono->isEnabled(), running);
        QCOMPARE(state().iTurnedInAttempt, running ? 1 : 0);
    }

    void clickOnFoundCardDuringDelay() {
        chooseTwoPlayers("paul", "marie");
        QList<double> draws = dealDraws();
        // 0.7 makes Marie start; the three zeros are the opening message draws, as in
        // twoPlayerGame.
        draws << 0.7 << 0.0 << 0.0 << 0.0; // Marie starts
        withDraws(draws, [&] { dealThroughGameList(); });
        if (QTest::currentTestFailed())
            return;
        const Pair pair = pairsOnBoard().first();
        withDraws({}, [&] { clickCell(pair.first); });
        // The pair is found with one draw, the delay starts, and Marie's score becomes 1.
        withDraws({0.0}, [&] { clickCell(pair.second); });
        QVERIFY(window->tmrCache->isEnabled());
        QCOMPARE(window->optJoueur[1]->text(), QString("1"));

        // Clicking a card already found, during the delay, takes the delay's two draws and ends it
        // at once.
        withDraws({0.0, 0.0}, [&] { clickCell(pair.first); });
        QVERIFY(!window->tmrCache->isEnabled());
        QCOMPARE(window->lblMessage->text(), QString("C'est encore à Marie !"));
        QCOMPARE(backColour(window->lblMessage), kMarker[1]);
        QCOMPARE(state().iCurrentPlayer, 1);
        // No card was turned and no attempt was added: the score label still reads "01".
        QCOMPARE(state().iTurnedInAttempt, 0);
        QCOMPARE(window->lblScore->text(), QString("01"));
        // The resolution started the blinking again.
        QVERIFY(window->tmrJoueur->isEnabled());
    }
};

// QTEST_MAIN supplies main and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestGameTwoPlayers)
#include "tst_game_twoplayers.moc"
