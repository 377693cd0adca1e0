// The computer opponent's memory and choices, without a window: what it takes
// from what it was shown, what it never turns, the answers of player 2's box
// that choose it, and every message that names a player read with its name.
#include "game/AccessibleTexts.h"
#include "game/ComputerOpponent.h"
#include "game/ComputerPlayer.h"
#include "game/Messages.h"
#include "platform/Timer.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <array>
#include <functional>

using game::ComputerLevel;
using game::ComputerMemory;
using game::MemoryModel;

// A message composed with a name, and the generator it draws from.
using Compose = std::function<QString(platform::IRandom&, const QString&)>;
// Registers the Compose function type with Qt's meta-type system, so it can be a data column that
// messagesWithTheComputersName_data fills and QFETCH reads back.
Q_DECLARE_METATYPE(Compose)

namespace {

// The twenty cells of the board, 0 to 19 in order, for use as the cells in play in choice rows and
// the opponent's board.
QList<int> allCells() {
    QList<int> cells;
    for (int cell = 0; cell < 20; ++cell)
        cells << cell;
    return cells;
}

// A board of twenty cells where it is the computer's turn: the cells pressed
// are turned face up.
struct Board {
    // The generator handed to the opponent. Its script starts empty, so the opponent tests script
    // no draws.
    fakes::Random random;
    QList<int> faceDown = allCells();
    QList<int> pressed;

    // The table's callbacks capture this Board by pointer. The Board must outlive whatever holds
    // the table, and a copy of the Board would leave them pointing at the original.
    game::ComputerTable table() {
        game::ComputerTable t;
        t.itsTurn = [] { return true; };
        t.resolving = [] { return false; };
        // One card is up after an odd number of presses and none after an even one, since every
        // two presses make an attempt.
        t.cardsUpInAttempt = [this] { return int(pressed.size() % 2); };
        t.listOpen = [] { return false; };
        t.cellsFaceDown = [this] { return faceDown; };
        t.press = [this](int cell) {
            pressed << cell;
            faceDown.removeAll(cell);
        };
        return t;
    }
};

// The twenty cells without those in out. In choice rows it gives the cells still in play, leaving
// out found cards or the first card of an open attempt.
QList<int> allCellsBut(const QList<int>& out) {
    QList<int> cells;
    for (int cell = 0; cell < 20; ++cell) {
        if (!out.contains(cell))
            cells << cell;
    }
    return cells;
}

// "cell=face" for each card shown, in order; every two make an attempt.
void show(ComputerMemory& memory, const QStringList& history) {
    for (const QString& shown : history) {
        // The text before '=' is the cell and the text after it is the face. Order matters,
        // because the memory pairs shown cards two by two into attempts.
        const QStringList parts = shown.split('=');
        memory.cardShown(parts.at(0).toInt(), parts.at(1));
    }
}

} // namespace

class TestComputer : public QObject {
    Q_OBJECT

private slots:
    // Set before any test runs. The opponent tests move its timer only by emitting tick
    // themselves.
    void initTestCase() { platform::Timer::setManualMode(true); }

    // Each row: the memory's numbers, the cards shown, the cells face down
    // when it chooses, every draw of the generator (remembering, forgetting,
    // choosing, in that order), and the card it must turn.
    void choice_data() {
        // In every row a draw below remember keeps a shown card and a draw below forget drops a
        // kept one. The rows with no draw show that a probability of exactly 1.0 or 0.0 spends no
        // draw. A choice among n cells takes the index floor(draw × n).
        QTest::addColumn<double>("remember");
        QTest::addColumn<double>("forget");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QList<int>>("inPlay");
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<int>("expected");

        // Cells 3 and 12 both show a, and both are remembered. The memory answers 3 with no draw,
        // so the script stays empty.
        QTest::newRow("a pair remembered whole is taken first, without a draw")
            << 1.0 << 0.0 << QStringList{"3=a", "7=b", "12=a", "15=c"} << allCells()
            << QList<double>{} << 3;
        // With 3 and 7 remembered but unmatched, the pool is the 18 cells never shown, and a draw
        // of 0.0 takes its first cell, 0.
        QTest::newRow("no pair remembered: a card never shown, the first")
            << 1.0 << 0.0 << QStringList{"3=a", "7=b"} << allCells() << QList<double>{0.0} << 0;
        // floor(0.99 × 18) = 17, the last index of the 18 unshown cells, which is cell 19.
        QTest::newRow("no pair remembered: a card never shown, the last")
            << 1.0 << 0.0 << QStringList{"3=a", "7=b"} << allCells() << QList<double>{0.99} << 19;
        // The third card opens an attempt with 10 = b. Cell 7 is remembered as b, so it is
        // answered without a draw.
        QTest::newRow("the first card's remembered partner")
            << 1.0 << 0.0 << QStringList{"3=a", "7=b", "10=b"} << allCellsBut({10})
            << QList<double>{} << 7;
        QTest::newRow("partner unknown: another card never shown")
            << 1.0 << 0.0 << QStringList{"3=a", "7=b", "10=c"} << allCellsBut({10})
            << QList<double>{0.0} << 0;
        // The draw lands on the first card's place in a list that would hold it.
        QTest::newRow("never the first card again, even offered as in play")
            << 1.0 << 0.0 << QStringList{"3=a", "7=b", "10=c"} << allCells() << QList<double>{0.5}
            << 11;
        // Cells 0 and 1 are found and left out of play. A draw of 0.0 then gives 2, the first
        // unshown cell still in play.
        QTest::newRow("never a found card, though remembered")
            << 1.0 << 0.0 << QStringList{"0=a", "1=a"} << allCellsBut({0, 1}) << QList<double>{0.0}
            << 2;
        // Unshown cells: 0 1 2 4 ...; a draw among all twenty would give 3.
        QTest::newRow("nothing remembered: only cards never shown")
            << 0.0 << 0.0 << QStringList{"3=a", "7=b", "12=a", "15=b"} << allCells()
            << QList<double>{0.15} << 2;
        // Sixteen cells are unshown. floor(0.99 × 16) = 15 is the last of them, 18, never the
        // shown 19.
        QTest::newRow("nothing remembered: never a shown card at the end")
            << 0.0 << 0.0 << QStringList{"3=a", "7=b", "12=a", "19=b"} << allCells()
            << QList<double>{0.99} << 18;
        // All three cells in play are shown and remembered, with no pair among them. floor(0.99 ×
        // 3) = 2 gives 12.
        QTest::newRow("every card shown: a remembered one first")
            << 1.0 << 0.0 << QStringList{"3=a", "7=b", "12=c", "13=d"} << QList<int>{3, 7, 12}
            << QList<double>{0.99} << 12;
        // 3 and 12 remembered, 7 and 15 forgotten; 9 is open and its partner 7 forgotten.
        QTest::newRow("every card shown, partner forgotten: a guess among the forgotten")
            << 0.5 << 0.0 << QStringList{"3=a", "7=b", "12=c", "15=d", "9=b"}
            << QList<int>{3, 7, 12, 15} << QList<double>{0.1, 0.9, 0.1, 0.9, 0.1, 0.0} << 7;
        // Same memory as the row above. floor(0.99 × 2) = 1 over the forgotten 7 and 15 gives 15,
        // never the remembered 3 or 12.
        QTest::newRow("every card shown, partner forgotten: never a remembered one")
            << 0.5 << 0.0 << QStringList{"3=a", "7=b", "12=c", "15=d", "9=b"}
            << QList<int>{3, 7, 12, 15} << QList<double>{0.1, 0.9, 0.1, 0.9, 0.1, 0.99} << 15;
        // The second attempt starts with a draw per card remembered: 3 then 7.
        QTest::newRow("kept through an attempt, a pair is taken")
            << 1.0 << 0.5 << QStringList{"3=a", "7=b", "10=c", "11=a"} << allCells()
            << QList<double>{0.9, 0.1} << 3;
        // A draw of 0.1, below forget 0.5, drops 3 and 0.9 keeps 7. With the pair with 11 lost, a
        // draw of 0.0 picks 0 among the unshown cells.
        QTest::newRow("forgotten as an attempt passes, the pair is lost")
            << 1.0 << 0.5 << QStringList{"3=a", "7=b", "10=c", "11=a"} << allCells()
            << QList<double>{0.1, 0.9, 0.0} << 0;
    }
    // Each row runs on a fresh memory and generator, so no state carries over from one row to the
    // next.
    void choice() {
        QFETCH(double, remember);
        QFETCH(double, forget);
        QFETCH(QStringList, history);
        QFETCH(QList<int>, inPlay);
        QFETCH(QList<double>, draws);
        QFETCH(int, expected);
        fakes::Random random;
        // The fake yields these values in order. Running out, or leaving some unused, fails the
        // checks below.
        random.script.assign(draws.begin(), draws.end());
        ComputerMemory memory(MemoryModel{remember, forget}, random);
        show(memory, history);
        QCOMPARE(memory.chooseCard(inPlay), expected);
        // Every draw scripted was taken, and no other.
        QVERIFY(random.script.empty());
        // The count of draws taken must equal the scripted list, which catches extra draws that
        // happen to reuse a value.
        QCOMPARE(random.draws, int(draws.size()));
    }

    // An empty list of cells in play gives -1, both before anything is known and with a card
    // remembered.
    void nothingInPlay() {
        fakes::Random random;
        ComputerMemory memory(game::ModelOf(ComputerLevel::Strong), random);
        QCOMPARE(memory.chooseCard({}), -1);
        memory.cardShown(4, "a");
        QCOMPARE(memory.chooseCard({}), -1);
    }

    // newGame must clear the open attempt, what was shown and what was kept, and leave nothing
    // that affects the next choice.
    void newGameForgetsAll() {
        fakes::Random random;
        ComputerMemory memory(MemoryModel{1.0, 0.0}, random);
        show(memory, {"3=a", "7=a", "9=b"});
        // Three cards shown leave the second attempt with one card up.
        QVERIFY(memory.attemptOpen());
        memory.newGame();
        QVERIFY(!memory.attemptOpen());
        QVERIFY(!memory.wasShown(3));
        QCOMPARE(memory.rememberedCount(), 0);
        // With 3 forgotten, a draw of 0.0 falls on cell 0 of the full unshown pool.
        random.script = {0.0};
        QCOMPARE(memory.chooseCard(allCells()), 0);
    }

    // Many games of each level against a player who remembers half, on boards
    // dealt at random: before each card, what the memory knows says what it
    // may turn; the game's own rules end every game.
    void everyCardNeverShownOrRemembered_data() {
        QTest::addColumn<int>("level");
        QTest::newRow("facile") << int(ComputerLevel::Easy);
        QTest::newRow("moyen") << int(ComputerLevel::Medium);
        QTest::newRow("fort") << int(ComputerLevel::Strong);
    }
    // Robot, person and the shuffle share one generator, so every draw shifts the next. The checks
    // read only the robot's memory.
    void everyCardNeverShownOrRemembered() {
        QFETCH(int, level);
        fakes::Random random;
        ComputerMemory robot(game::ModelOf(static_cast<ComputerLevel>(level)), random);
        // A second player who remembers half of what is shown, so the robot sees boards that
        // another player has partly cleared.
        ComputerMemory person(MemoryModel{0.5, 0.0}, random);
        int robotCards = 0;
        int guesses = 0;
        for (int gameNumber = 0; gameNumber < 300; ++gameNumber) {
            // Faces 0 to 9, each on two cells, give ten pairs per game.
            std::array<QString, 20> faces;
            for (int cell = 0; cell < 20; ++cell)
                faces[cell] = QString::number(cell / 2);
            // A Fisher–Yates shuffle. Each cell from 19 down swaps with an index drawn among cell
            // + 1, so any order can come out.
            for (int cell = 19; cell > 0; --cell)
                std::swap(faces[cell], faces[platform::drawIndex(random, cell + 1)]);
            std::array<bool, 20> found{};
            robot.newGame();
            person.newGame();
            // Alternates which player starts, so the robot also plays games in which the person
            // opened.
            int current = gameNumber % 2;
            int pairs = 0;
            // A game ends when all ten pairs are found. The 1000-attempt bound turns a game that
            // never ends into a failure instead of a hang.
            for (int attempts = 0; pairs < 10; ++attempts) {
                QVERIFY2(attempts < 1000, "a game did not end");
                std::array<int, 2> turned{-1, -1};
                for (int card = 0; card < 2; ++card) {
                    // The cells in play are those not found, minus the first card when the second
                    // is chosen. The robot must pick within them.
                    QList<int> inPlay;
                    for (int cell = 0; cell < 20; ++cell) {
                        if (!found[cell] && cell != turned[0])
                            inPlay << cell;
                    }
                    // The robot's state is computed for every card, but it is only checked on the
                    // robot's own turns.
                    ComputerMemory& player = current == 0 ? robot : person;
                    // What the robot knows before it chooses.
                    bool unshownLeft = false;
                    bool knownLeft = false;
                    int rememberedPartner = -1;
                    QList<int> wholePair;
                    for (const int cell : inPlay) {
                        unshownLeft = unshownLeft || !robot.wasShown(cell);
                        knownLeft = knownLeft || robot.remembers(cell);
                        // The partner counts only if the robot remembers it. A partner that was
                        // shown and then forgotten leaves rememberedPartner at -1.
                        if (card == 1 && robot.remembers(cell) && faces[cell] == faces[turned[0]])
                            rememberedPartner = cell;
                        // wholePair collects each remembered cell whose matching face is also
                        // remembered and in play, so either cell of such a pair is accepted.
                        if (card == 0 && robot.remembers(cell)) {
                            for (const int other : inPlay) {
                                if (other != cell && robot.remembers(other) &&
                                    faces[other] == faces[cell])
                                    wholePair << cell;
                            }
                        }
                    }
                    const int chosen = player.chooseCard(inPlay);
                    QVERIFY2(inPlay.contains(chosen), "a found card or the same card twice");
                    if (current == 0) {
                        ++robotCards;
                        // Fair means the robot chose a card it never saw, or one it still
                        // remembers, so it did not use a card it forgot.
                        const bool fair = !robot.wasShown(chosen) || robot.remembers(chosen);
                        if (card == 0) {
                            if (!wholePair.isEmpty())
                                QVERIFY(wholePair.contains(chosen));
                            // The first card is checked for fairness only when an unshown or
                            // remembered card was in play to offer.
                            if (unshownLeft || knownLeft)
                                QVERIFY2(fair, "a first card shown and forgotten");
                        } else if (rememberedPartner >= 0) {
                            QCOMPARE(chosen, rememberedPartner);
                        } else if (unshownLeft) {
                            QVERIFY2(!robot.wasShown(chosen), "a shown card while some are not");
                        } else {
                            // Nothing unshown and the partner forgotten: a guess,
                            // never a card known not to match.
                            QVERIFY(!robot.remembers(chosen));
                            ++guesses;
                        }
                    }
                    turned[card] = chosen;
                    // Both memories see every card turned, by either player, as it would be shown
                    // on screen.
                    robot.cardShown(chosen, faces[chosen]);
                    person.cardShown(chosen, faces[chosen]);
                }
                // A match keeps the same player on turn, while a miss passes the turn.
                if (faces[turned[0]] == faces[turned[1]]) {
                    found[turned[0]] = found[turned[1]] = true;
                    ++pairs;
                } else {
                    current = 1 - current;
                }
            }
        }
        // The games reached every branch above, guesses included.
        QVERIFY(robotCards > 1000);
        // Guesses happen only when every card in play was shown and the partner was forgotten. A
        // count above zero proves the last branch ran.
        QVERIFY(guesses > 0);
    }

    // Only the three exact answers pick a level. The rows with -1 show that case, spacing, a bare
    // name or an empty answer match none.
    void choices_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("level"); // -1: a person's name
        QTest::newRow("facile") << "Robot (facile)" << int(ComputerLevel::Easy);
        QTest::newRow("moyen") << "Robot (moyen)" << int(ComputerLevel::Medium);
        QTest::newRow("fort") << "Robot (fort)" << int(ComputerLevel::Strong);
        QTest::newRow("the name alone") << "Robot" << -1;
        QTest::newRow("another case") << "Robot (Moyen)" << -1;
        QTest::newRow("a space more") << "Robot  (fort)" << -1;
        QTest::newRow("a person") << "Marie" << -1;
        QTest::newRow("nothing") << "" << -1;
    }
    // The list of answers and the name are checked again in every row, independent of the answer
    // being parsed.
    void choices() {
        QFETCH(QString, answer);
        QFETCH(int, level);
        QCOMPARE(game::ComputerChoices(),
                 (QStringList{"Robot (facile)", "Robot (moyen)", "Robot (fort)"}));
        const auto chosen = game::ComputerLevelOfChoice(answer);
        QCOMPARE(chosen.has_value(), level >= 0);
        if (chosen)
            QCOMPARE(int(*chosen), level);
        QCOMPARE(game::ComputerName(), QString("Robot"));
    }

    // Every message composed with a name, read with the computer's: the
    // scripted draws pick each form in turn.
    void messagesWithTheComputersName_data() {
        // Each Compose takes the generator and a name, so forms that draw and forms that don't
        // share one column.
        QTest::addColumn<Compose>("compose");
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<QString>("expected");
        const Compose opening = [](platform::IRandom& r, const QString& n) {
            return game::MsgOpening(r, n);
        };
        const Compose winner = [](platform::IRandom& r, const QString& n) {
            return game::MsgWinner(r, n);
        };
        const Compose passes = [](platform::IRandom& r, const QString& n) {
            return game::MsgTurnPasses(r, n);
        };
        const Compose again = [](platform::IRandom& r, const QString& n) {
            return game::MsgPlaysAgain(r, n);
        };
        // The caption and the score take no draws, so their rows script none and the count check
        // proves none was taken.
        const Compose caption = [](platform::IRandom&, const QString& n) {
            return game::WindowCaption("Animaux", 2, "Paul", n);
        };
        const Compose score = [](platform::IRandom&, const QString& n) {
            return game::PlayerScoreText(1, n, 3);
        };
        // The first draw picks the opening's shape. At 0.0 two more draws follow, while at 0.02
        // one does, so the scripts differ in length.
        QTest::newRow("opening, commence")
            << opening << QList<double>{0.0, 0.0, 0.0} << "Prêts ? Robot commence !";
        QTest::newRow("opening, démarre")
            << opening << QList<double>{0.0, 0.5, 0.5} << "Attention : Robot démarre !";
        QTest::newRow("opening, joue")
            << opening << QList<double>{0.0, 0.99, 0.99} << "Attention... Robot joue !";
        QTest::newRow("opening, de commencer")
            << opening << QList<double>{0.02, 0.0} << "Prêts ? À Robot de commencer !";
        QTest::newRow("opening, à Robot")
            << opening << QList<double>{0.02, 0.5} << "Attention : à Robot de commencer !";
        QTest::newRow("opening, Attention... À")
            << opening << QList<double>{0.02, 0.99} << "Attention... À Robot de commencer !";
        QTest::newRow("winner, gagne") << winner << QList<double>{0.0} << "Bravo ! Robot gagne !";
        QTest::newRow("winner, a gagné")
            << winner << QList<double>{0.5} << "Bravo ! Robot a gagné !";
        QTest::newRow("winner, vainqueur")
            << winner << QList<double>{0.99} << "Bravo ! Robot vainqueur !";
        QTest::newRow("turn passes, C'est à")
            << passes << QList<double>{0.0, 0.0} << "C'est à Robot !";
        QTest::newRow("turn passes, À ... de jouer")
            << passes << QList<double>{0.02, 0.5} << "À Robot de jouer.";
        QTest::newRow("plays again, C'est encore à")
            << again << QList<double>{0.0, 0.99} << "C'est encore à Robot...";
        QTest::newRow("plays again, joue encore")
            << again << QList<double>{0.02, 0.0} << "Robot joue encore !";
        QTest::newRow("caption") << caption << QList<double>{}
                                 << "Animaux - [Paul et Robot] - Cartapareil 1.91";
        QTest::newRow("score read aloud") << score << QList<double>{} << "Score de Robot : 3";
    }
    // The computer's name is passed where a player's name goes, and the exact text and draw count
    // must match.
    void messagesWithTheComputersName() {
        QFETCH(Compose, compose);
        QFETCH(QList<double>, draws);
        QFETCH(QString, expected);
        fakes::Random random;
        random.script.assign(draws.begin(), draws.end());
        QCOMPARE(compose(random, game::ComputerName()), expected);
        QCOMPARE(random.draws, int(draws.size()));
    }

    // --- The opponent, on a board of its own -----------------------------------------

    // It plays through the press it is given, one card a tick, only cards face down.
    void opponentPlaysThroughThePress() {
        Board board;
        // A null window means no window is watched for modal boxes.
        game::ComputerOpponent opponent(board.random, board.table(), nullptr);
        opponent.setLevel(ComputerLevel::Strong);
        opponent.takeTurnIfDue();
        // At the strong level, one due turn queues two cards, pressed later by ticks, not at once.
        QCOMPARE(opponent.pendingCards(), 2);
        QVERIFY(opponent.tmrRobot->isEnabled());
        // Each tick presses one card through the table's press. Board removes it from faceDown, so
        // the second tick cannot press it again.
        emit opponent.tmrRobot->tick();
        emit opponent.tmrRobot->tick();
        QCOMPARE(board.pressed.size(), 2);
        QVERIFY(board.pressed[0] != board.pressed[1]);
        QCOMPARE(opponent.pendingCards(), 0);
        // The timer is off once no card is pending.
        QVERIFY(!opponent.tmrRobot->isEnabled());
        // Without a level it is never to play.
        opponent.setLevel(std::nullopt);
        opponent.takeTurnIfDue();
        QCOMPARE(opponent.pendingCards(), 0);
    }

    // A modal box open, in a real modal loop, over its window or over none:
    // its wait stops when the box blocks the window, no tick plays behind the
    // box, and its wait starts again in full once the box is closed.
    void opponentWaitsBehindAModalBox_data() {
        // The third row gives the opponent no window, and the box no parent.
        QTest::addColumn<bool>("overItsWindow");
        QTest::addColumn<int>("modality");
        QTest::addRow("application-modal box over its window") << true << int(Qt::ApplicationModal);
        QTest::addRow("window-modal box over its window") << true << int(Qt::WindowModal);
        QTest::addRow("box with no window to block") << false << int(Qt::ApplicationModal);
    }
    // QTEST_MAIN provides the application object that the real window and modal loop need.
    void opponentWaitsBehindAModalBox() {
        QFETCH(bool, overItsWindow);
        QFETCH(int, modality);
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Board board;
        game::ComputerOpponent opponent(board.random, board.table(),
                                        overItsWindow ? &window : nullptr);
        opponent.setLevel(ComputerLevel::Medium);
        opponent.takeTurnIfDue();
        QVERIFY(opponent.tmrRobot->isEnabled());

        // The box's parent is the window only in the rows where the opponent watches that window.
        QDialog box(overItsWindow ? &window : nullptr);
        box.setWindowModality(Qt::WindowModality(modality));
        bool ranInside = false;
        bool stopped = false;
        // A queued call runs only once box.exec() has started its event loop, so the lambda checks
        // the state from inside the modal loop.
        QMetaObject::invokeMethod(
            &box,
            [&] {
                // Proves the lambda ran while this box was the active modal widget, not before
                // exec or after it closed.
                ranInside = QApplication::activeModalWidget() == &box;
                stopped = !opponent.tmrRobot->isEnabled();
                // A tick while the box is open must press nothing, whether or not the timer was
                // stopped.
                emit opponent.tmrRobot->tick();
                box.reject();
            },
            Qt::QueuedConnection);
        box.exec();

        QVERIFY(ranInside);
        QVERIFY(board.pressed.isEmpty());
        // Both cards are still due after the box closes, since none was played or dropped behind
        // it.
        QCOMPARE(opponent.pendingCards(), 2);
        // Only a window it plays in tells it that the box opened.
        QCOMPARE(stopped, overItsWindow);
        // With the box closed, the timer runs again and the next tick plays.
        QVERIFY(opponent.tmrRobot->isEnabled());
        emit opponent.tmrRobot->tick();
        // Exactly one card per tick, as in the plain game.
        QCOMPARE(board.pressed.size(), 1);
    }
};

// Creates a QApplication before running the tests, which the widget test needs.
QTEST_MAIN(TestComputer)
#include "tst_computer.moc"
