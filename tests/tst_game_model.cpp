// The rules of play on the game alone, without a window: each row plays a
// sequence of turns on a small deal and reads back the cards, the counts,
// whose turn it is, the phase and what the game told on the way.

#include "game/MemoryGame.h"

#include <QSignalSpy>
#include <QTest>

using game::MemoryGame;
using Phase = MemoryGame::Phase;
using Side = MemoryGame::Side;

namespace {

// Three pairs, in the order the cells hold them: A at 0 and 1, B at 2 and 3, C at 4 and 5.
const QString kThreePairs = QStringLiteral("A A B B C C");

// Each key becomes one card: its key, a face text "face " plus the key, the language "fr" and the
// side Up; the deal then lays every card face down, as aDealStartsAfresh checks.
QList<MemoryGame::Card> cardsOf(const QString& keys) {
    QList<MemoryGame::Card> cards;
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts))
        cards.append({key, QStringLiteral("face ") + key, QStringLiteral("fr"), Side::Up});
    return cards;
}

// A game of `players` dealt with `keys`, `first` to play.
void dealGame(MemoryGame& game, int players, const QString& keys, int first = 0) {
    // Calls go in this order: player count, new game, begin the deal, deal, then the player to
    // start.
    game.setPlayerCount(players);
    game.newGame();
    game.beginDeal();
    const auto cards = cardsOf(keys);
    // The pair count is half the cards: kThreePairs has six cards, so three pairs.
    game.deal(cards, int(cards.size()) / 2);
    game.setCurrentPlayer(first);
}

// What the game tells, one short line per signal, in order.
struct Log {
    QStringList lines;
    // Each signal gets one lambda with the game as context. The Log is built after dealGame, so
    // nothing the deal tells is recorded; that is why each row's told column starts at the first
    // turn.
    explicit Log(MemoryGame& game) {
        QObject::connect(&game, &MemoryGame::cardTurned, &game,
                         [this](int cell) { lines << QStringLiteral("up %1").arg(cell); });
        QObject::connect(&game, &MemoryGame::missShown, &game, [this](int first, int second) {
            lines << QStringLiteral("miss %1 %2").arg(first).arg(second);
        });
        QObject::connect(&game, &MemoryGame::missResolved, &game, [this](int first, int second) {
            lines << QStringLiteral("down %1 %2").arg(first).arg(second);
        });
        QObject::connect(
            &game, &MemoryGame::pairFound, &game, [this](int first, int second, int player) {
                lines << QStringLiteral("pair %1 %2 %3").arg(first).arg(second).arg(player);
            });
        QObject::connect(&game, &MemoryGame::turnPassed, &game,
                         [this](int player) { lines << QStringLiteral("pass %1").arg(player); });
        QObject::connect(&game, &MemoryGame::chronometerChanged, &game, [this](bool running) {
            lines << (running ? QStringLiteral("chrono on") : QStringLiteral("chrono off"));
        });
        QObject::connect(&game, &MemoryGame::gameOver, &game,
                         [this] { lines << QStringLiteral("over"); });
    }
    // Lines joined with '|', e.g. "chrono on|up 3".
    QString text() const { return lines.join('|'); }
};

// "t4" turns card 4, "r" ends the delay, "s" is a stop asked by the player,
// "a" sets the board aside (a new game list).
void play(MemoryGame& game, const QString& moves) {
    for (const QString& move : moves.split(' ', Qt::SkipEmptyParts)) {
        // The cell follows the "t"; "t-1" gives mid(1) = "-1" and so cell -1.
        if (move.startsWith('t'))
            game.turnCard(move.mid(1).toInt());
        else if (move == QLatin1String("r"))
            game.resolveAttempt();
        else if (move == QLatin1String("s"))
            game.stop(true);
        else if (move == QLatin1String("a"))
            game.setAside();
        else
            QFAIL(qPrintable(QStringLiteral("unknown move ") + move));
    }
}

// One letter per card: D face down, U up, F found.
QString sides(const MemoryGame& game) {
    // E.g. after "t0 t1" on kThreePairs the text is "FFDDDD".
    QString text;
    for (int cell = 0; cell < game.cellCount(); ++cell) {
        switch (game.card(cell).side) {
        case Side::Down:
            text += 'D';
            break;
        case Side::Up:
            text += 'U';
            break;
        case Side::Found:
            text += 'F';
            break;
        }
    }
    return text;
}

} // namespace

class TestGameModel : public QObject {
    Q_OBJECT

private slots:
    // Every row starts from kThreePairs. score1 and score2 read player 0 and player 1 even in a
    // one-player game, where player 1 stays at 0.
    void turnSequences_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("sides");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("score1");
        QTest::addColumn<int>("score2");
        QTest::addColumn<int>("current");
        QTest::addColumn<Phase>("phase");

        // One player.
        QTest::newRow("the first card starts the chronometer")
            << 1 << 0 << "t3"
            << "chrono on|up 3"
            << "DDDUDD" << 0 << 0 << 0 << 0 << Phase::Playing;
        QTest::newRow("a pair stays up and is on show")
            << 1 << 0 << "t0 t1"
            << "chrono on|up 0|up 1|pair 0 1 0"
            << "FFDDDD" << 1 << 1 << 0 << 0 << Phase::ShowingPair;
        QTest::newRow("a miss is on show") << 1 << 0 << "t0 t2"
                                           << "chrono on|up 0|up 2|miss 0 2"
                                           << "UDUDDD" << 1 << 0 << 0 << 0 << Phase::ShowingMiss;
        QTest::newRow("the delay's end turns a miss back")
            << 1 << 0 << "t0 t2 r"
            << "chrono on|up 0|up 2|miss 0 2|down 0 2"
            << "DDDDDD" << 1 << 0 << 0 << 0 << Phase::Playing;
        // The resolution is told before the new card: "down 0 2" then "up 4"; the miss still
        // counts as one attempt.
        QTest::newRow("a card during a miss resolves it at once, then turns")
            << 1 << 0 << "t0 t2 t4"
            << "chrono on|up 0|up 2|miss 0 2|down 0 2|up 4"
            << "DDDDUD" << 1 << 0 << 0 << 0 << Phase::Playing;
        QTest::newRow("a missed card turned again at once is the new first card")
            << 1 << 0 << "t0 t2 t2"
            << "chrono on|up 0|up 2|miss 0 2|down 0 2|up 2"
            << "DDUDDD" << 1 << 0 << 0 << 0 << Phase::Playing;
        // Turning a found card during the pair's show tells nothing and only moves the phase back
        // to Playing.
        QTest::newRow("a found card during the pair's show only ends the show")
            << 1 << 0 << "t0 t1 t0"
            << "chrono on|up 0|up 1|pair 0 1 0"
            << "FFDDDD" << 1 << 1 << 0 << 0 << Phase::Playing;
        QTest::newRow("the card already up waits for a second card")
            << 1 << 0 << "t0 t0"
            << "chrono on|up 0"
            << "UDDDDD" << 0 << 0 << 0 << 0 << Phase::Playing;
        // Cells 6 and -1 lie outside the six cards; only "chrono on" is told.
        QTest::newRow("a cell without a card turns nothing")
            << 1 << 0 << "t6 t-1"
            << "chrono on"
            << "DDDDDD" << 0 << 0 << 0 << 0 << Phase::Playing;
        // The chronometer stops before the last pair is told, and "over" comes last; three pairs
        // make three attempts.
        QTest::newRow("the last pair ends the game")
            << 1 << 0 << "t0 t1 t2 t3 t4 t5"
            << "chrono on|up 0|up 1|pair 0 1 0|up 2|up 3|pair 2 3 0|up 4|up 5|chrono off|"
               "pair 4 5 0|over"
            << "FFFFFF" << 3 << 3 << 0 << 0 << Phase::Over;
        QTest::newRow("after the last pair no card turns")
            << 1 << 0 << "t0 t1 t2 t3 t4 t5 t0"
            << "chrono on|up 0|up 1|pair 0 1 0|up 2|up 3|pair 2 3 0|up 4|up 5|chrono off|"
               "pair 4 5 0|over"
            << "FFFFFF" << 3 << 3 << 0 << 0 << Phase::Over;
        // With stop(true) the missed cards stay up with no "down", and the attempts go back to 0.
        QTest::newRow("a stop during a miss resolves nothing")
            << 1 << 0 << "t0 t2 s"
            << "chrono on|up 0|up 2|miss 0 2|chrono off"
            << "UDUDDD" << 0 << 0 << 0 << 0 << Phase::Idle;
        // After setAside even the first card tells nothing, not even "chrono on".
        QTest::newRow("a board set aside takes no turn")
            << 1 << 0 << "a t0"
            << ""
            << "DDDDDD" << 0 << 0 << 0 << 0 << Phase::Idle;

        // Two players.
        QTest::newRow("two players: a miss passes the turn")
            << 2 << 0 << "t0 t2 r"
            << "chrono on|up 0|up 2|miss 0 2|down 0 2|pass 1"
            << "DDDDDD" << 1 << 0 << 0 << 1 << Phase::Playing;
        // The "r" after a pair tells nothing: no pass, the same player keeps the turn.
        QTest::newRow("two players: a pair keeps the turn")
            << 2 << 1 << "t0 t1 r"
            << "chrono on|up 0|up 1|pair 0 1 1"
            << "FFDDDD" << 1 << 0 << 1 << 1 << Phase::Playing;
        QTest::newRow("two players: a card during a miss passes the turn first")
            << 2 << 0 << "t0 t2 t4"
            << "chrono on|up 0|up 2|miss 0 2|down 0 2|pass 1|up 4"
            << "DDDDUD" << 1 << 0 << 0 << 1 << Phase::Playing;
        // Player 0 finds A, then misses 2 and 4; turning 2 during the miss passes the turn first,
        // and player 1 finds B and C. Four attempts, scores 1 and 2.
        QTest::newRow("two players: the pair is scored to whose turn it is")
            << 2 << 0 << "t0 t1 t2 t4 t2 t3 t4 t5"
            << "chrono on|up 0|up 1|pair 0 1 0|up 2|up 4|miss 2 4|down 2 4|pass 1|up 2|up 3|"
               "pair 2 3 1|up 4|up 5|chrono off|pair 4 5 1|over"
            << "FFFFFF" << 4 << 1 << 2 << 1 << Phase::Over;
        // The stop leaves player 1 current, though player 0 had the turn.
        QTest::newRow("two players: a stop gives the turn back to the mode")
            << 2 << 0 << "t0 t1 s"
            << "chrono on|up 0|up 1|pair 0 1 0|chrono off"
            << "FFDDDD" << 0 << 1 << 0 << 1 << Phase::Idle;
    }

    // QTEST compares each value with the data column of the same name.
    void turnSequences() {
        QFETCH(int, players);
        QFETCH(int, first);
        QFETCH(QString, moves);
        MemoryGame game;
        dealGame(game, players, kThreePairs, first);
        Log log(game);
        play(game, moves);
        QTEST(log.text(), "told");
        QTEST(sides(game), "sides");
        QTEST(game.attempts(), "attempts");
        QTEST(int(game.player(0).iScore), "score1");
        QTEST(int(game.player(1).iScore), "score2");
        QTEST(game.currentPlayer(), "current");
        QTEST(game.phase(), "phase");
    }

    // The cards a player may choose: those face down, and during a miss's
    // show its two cards, which the next turn puts face down first.
    void cardsToTurn_data() {
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("toTurn");
        QTest::newRow("a fresh board") << ""
                                       << "0 1 2 3 4 5";
        QTest::newRow("one card up") << "t0"
                                     << "1 2 3 4 5";
        QTest::newRow("a miss on show") << "t0 t2"
                                        << "0 1 2 3 4 5";
        QTest::newRow("a pair on show") << "t0 t1"
                                        << "2 3 4 5";
        QTest::newRow("a miss resolved, one card up") << "t0 t2 t4"
                                                      << "0 1 2 3 5";
        QTest::newRow("a stopped game") << "t0 t2 s"
                                        << "";
        QTest::newRow("a game over") << "t0 t1 t2 t3 t4 t5"
                                     << "";
    }
    void cardsToTurn() {
        QFETCH(QString, moves);
        MemoryGame game;
        dealGame(game, 1, kThreePairs);
        play(game, moves);
        QStringList cells;
        // The loop runs from -1 to cellCount inclusive, so both cells just outside the board are
        // asked too; no row ever expects them.
        for (int cell = -1; cell <= game.cellCount(); ++cell) {
            if (game.isToTurn(cell))
                cells << QString::number(cell);
        }
        QTEST(cells.join(' '), "toTurn");
    }

    // The phases of a miss and of its resolution, each told once.
    void phasesAreToldAsTheyChange() {
        MemoryGame game;
        game.setPlayerCount(1);
        // The spy is made before newGame, so the Dealing phase of the deal is captured as well.
        QSignalSpy phases(&game, &MemoryGame::phaseChanged);
        game.newGame();
        game.beginDeal();
        game.deal(cardsOf(kThreePairs), 3);
        // t0 t2 shows a miss, r ends it, t0 t1 shows a pair, and t2 ends the pair's show before
        // turning its card; six changes, each once.
        play(game, "t0 t2 r t0 t1 t2");
        QList<Phase> told;
        for (const auto& args : phases)
            told << args.at(0).value<Phase>();
        QCOMPARE(told, (QList<Phase>{Phase::Dealing, Phase::Playing, Phase::ShowingMiss,
                                     Phase::Playing, Phase::ShowingPair, Phase::Playing}));
    }

    // Pairs are matched by their keys exactly, upper and lower case apart.
    void keysAreComparedExactly() {
        MemoryGame game;
        // Cells 0 and 2 hold "chat", 1 and 3 "Chat".
        dealGame(game, 1, QStringLiteral("chat Chat chat Chat"));
        play(game, "t0 t1");
        QVERIFY(game.isMissShown());
        // t0 resolves the miss and turns 0 again, so t2 completes the "chat" pair.
        play(game, "t0 t2");
        QCOMPARE(game.phase(), Phase::ShowingPair);
        QCOMPARE(game.pairsFound(), 1);
    }

    // A deal starts every count again, whatever the game before left.
    void aDealStartsAfresh() {
        MemoryGame game;
        dealGame(game, 2, kThreePairs);
        // Leaves a pair for player 0, a miss on show and, after the ticks below, a running count
        // of seconds.
        play(game, "t0 t1 t2 t4");
        for (int tick = 0; tick < 5; ++tick)
            game.tickChronometer();
        // Spies made after the old game, so each count of 1 below covers newGame, beginDeal and
        // deal together.
        QSignalSpy attempts(&game, &MemoryGame::attemptsChanged);
        QSignalSpy seconds(&game, &MemoryGame::secondsChanged);
        game.newGame();
        game.beginDeal();
        QCOMPARE(game.phase(), Phase::Dealing);
        QVERIFY(!game.isChronometerRunning());
        QVERIFY(!game.isChronometerStarted());
        // During the deal, before the cards arrive, cell 0 is not a face-down card.
        QVERIFY(!game.isFaceDown(0));
        game.deal(cardsOf(kThreePairs), 3);
        QCOMPARE(game.phase(), Phase::Playing);
        QCOMPARE(sides(game), QString("DDDDDD"));
        QCOMPARE(game.attempts(), 0);
        QCOMPARE(game.seconds(), 0);
        QCOMPARE(game.pairsFound(), 0);
        QCOMPARE(game.cardsUpInAttempt(), 0);
        QCOMPARE(game.player(0).iScore, std::int16_t(0));
        QCOMPARE(game.player(1).iScore, std::int16_t(0));
        QCOMPARE(attempts.count(), 1);
        QCOMPARE(seconds.count(), 1);
    }

    // A deck that could not be dealt leaves no board and the marker on the mode.
    void anAbandonedDealLeavesNoBoard() {
        MemoryGame game;
        game.setPlayerCount(2);
        game.newGame();
        game.beginDeal();
        // Abandoned between beginDeal and deal, so no cards were ever laid.
        game.abandonDeal();
        QCOMPARE(game.phase(), Phase::Idle);
        QCOMPARE(game.currentPlayer(), 1);
        // turnCard returns false when it turns nothing.
        QVERIFY(!game.turnCard(0));
    }

    // A stop asked by the player zeroes the attempts and leaves no card to
    // turn; the end of a game keeps them.
    void aStopKeepsOrClearsTheBoard_data() {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<int>("attempts");
        QTest::newRow("stopped by the player") << true << 0;
        QTest::newRow("stopped at the end") << false << 1;
    }
    void aStopKeepsOrClearsTheBoard() {
        QFETCH(bool, reset);
        MemoryGame game;
        dealGame(game, 1, kThreePairs);
        // t0 t2 leaves a miss on show with one attempt counted.
        play(game, "t0 t2");
        game.stop(reset);
        QTEST(game.attempts(), "attempts");
        // Card 4 was never turned: it is still a face-down card after the end of a game, but not
        // after a stop asked by the player.
        QCOMPARE(game.isFaceDown(4), !reset);
        QVERIFY(!game.isAttemptShown());
        QVERIFY(!game.isChronometerRunning());
    }

    // The hundredth attempt counts as 100; the chronometer holds at its last second.
    void countsRunOnAndTheChronometerHolds() {
        MemoryGame game;
        dealGame(game, 1, kThreePairs);
        // Each round is a miss and its resolution, one attempt each, so 100 rounds count 100.
        for (int attempt = 0; attempt < 100; ++attempt)
            play(game, "t0 t2 r");
        QCOMPARE(game.attempts(), 100);
        // Two ticks past kLastSecond, since the first turn already started the chronometer;
        // seconds must stop at kLastSecond.
        for (int tick = 0; tick < MemoryGame::kLastSecond + 2; ++tick)
            game.tickChronometer();
        QCOMPARE(game.seconds(), int(MemoryGame::kLastSecond));
    }
};

// QTEST_MAIN builds the application and runs every private slot in turn; the .moc include is
// needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestGameModel)
#include "tst_game_model.moc"
