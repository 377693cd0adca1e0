// The computer as player 2 in the main window: choosing it in player 2's box,
// its name and picture, whole games against each level with the timers driven
// by hand, the child's clicks ignored while it is to play, and what cancels or
// holds its pending moves.
#include "GameFixture.h"
#include "decks/Folder.h"
#include "decks/FolderDeal.h"
#include "platform/Artwork.h"
#include "platform/Dialogs.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QTest>

using fixture::Game;
using game::ComputerLevel;

namespace {

const QString kDeck = QStringLiteral("Animaux");
const QString kTitle = QStringLiteral("Cartapareil 1.91");

QString answer(const QString& written) {
    return written == "<ok>" ? fakes::Dialogs::kTakeDefault : written;
}

QImage asImage(const QPixmap& picture) {
    return picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int pixelsNear(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (fixture::sameColour(image.pixelColor(x, y), colour, 4) &&
                image.pixelColor(x, y).alpha() == 255)
                ++count;
        }
    }
    return count;
}

// The window loaded on a folder of ten pictures, with Paul against the computer.
struct AgainstComputer : Game {
    bool ready = false;
    explicit AgainstComputer(const QString& choice = QStringLiteral("Robot (moyen)")) {
        if (!addPlainFolder(kDeck))
            return;
        load();
        platform.dialogs.inputAnswers = {"paul", choice};
        QTest::mouseClick(window().optJoueur[1], Qt::LeftButton);
        ready = window().computer().level().has_value();
    }

    // Deals the deck with the given player drawn to start: the deal's own
    // draws are scripted with the values a fresh generator gives it.
    bool dealWithStarter(int starter) {
        fakes::Random probe;
        const QString folder = programDir() + "/" + kDeck;
        if (!decks::DealFolder(folder, decks::PictureFiles(folder), probe, [] {}).complete)
            return false;
        fakes::Random replay;
        platform.random.script.clear();
        for (int i = 0; i < probe.draws; ++i)
            platform.random.script.push_back(replay.next());
        platform.random.script.push_back(starter == 0 ? 0.2 : 0.7);
        return deal(kDeck) && window().state().iCurrentPlayer == starter;
    }

    int firstFaceDown() const {
        for (int cell = 0; cell < 20; ++cell) {
            if (faceDown(cell))
                return cell;
        }
        return -1;
    }

    // Two face-down cards of different pairs.
    std::pair<int, int> faceDownMiss() const {
        int first = -1;
        for (const auto& pair : pairList()) {
            if (!faceDown(pair.first))
                continue;
            if (first < 0)
                first = pair.first;
            else
                return {first, pair.first};
        }
        return {-1, -1};
    }

    // The child starts and misses: the chronometer runs, and the turn passes
    // to the computer.
    bool childStartsAndMisses() {
        if (!dealWithStarter(0))
            return false;
        const auto [a, b] = faceDownMiss();
        click(a);
        click(b);
        window().tmrCache_Timer();
        return window().computer().isToPlay();
    }

    int pairsLeft() const {
        int count = 0;
        for (const auto& pair : pairList())
            count += faceDown(pair.first) ? 1 : 0;
        return count;
    }
};

} // namespace

class TestGameComputer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::Timer::setManualMode(true); }

    // --- Choosing it ---------------------------------------------------------------

    void choosing_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("defaultsOffered"); // of each box shown
        QTest::addColumn<QString>("player1");
        QTest::addColumn<QString>("player2");
        QTest::addColumn<int>("level"); // -1: a person
        QTest::newRow("facile from the list") << QStringList{"paul", "Robot (facile)"}
                                              << QStringList{"Joueur 1", "Joueur 2"} << "Paul"
                                              << "Robot" << int(ComputerLevel::Easy);
        QTest::newRow("moyen from the list") << QStringList{"<ok>", "Robot (moyen)"}
                                             << QStringList{"Joueur 1", "Joueur 2"} << "Joueur 1"
                                             << "Robot" << int(ComputerLevel::Medium);
        QTest::newRow("fort typed in small letters")
            << QStringList{"paul", "robot (fort)"} << QStringList{"Joueur 1", "Joueur 2"} << "Paul"
            << "Robot" << int(ComputerLevel::Strong);
        QTest::newRow("a person's name, as before")
            << QStringList{"paul", "marie"} << QStringList{"Joueur 1", "Joueur 2"} << "Paul"
            << "Marie" << -1;
        // Player 1 named Robot: the computer has the same name, player 2 is
        // asked again, and the box offers the choice refused.
        QTest::newRow("player 1 named Robot")
            << QStringList{"robot", "Robot (moyen)", "marie"}
            << QStringList{"Joueur 1", "Joueur 2", "Robot (moyen)"} << "Robot"
            << "Marie" << -1;
        QTest::newRow("no person named Robot against Paul")
            << QStringList{"paul", "ROBOT", "Robot (fort)"}
            << QStringList{"Joueur 1", "Joueur 2", "Robot"} << "Paul"
            << "Robot" << int(ComputerLevel::Strong);
    }
    void choosing() {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, defaultsOffered);
        QFETCH(QString, player1);
        QFETCH(QString, player2);
        QFETCH(int, level);
        Game g;
        QVERIFY(g.addPlainFolder(kDeck));
        auto& w = g.load();
        for (const QString& written : answers)
            g.platform.dialogs.inputAnswers.push_back(answer(written));
        QTest::mouseClick(w.optJoueur[1], Qt::LeftButton);

        const auto& inputs = g.platform.dialogs.inputs;
        QCOMPARE(inputs.size(), defaultsOffered.size());
        for (int i = 0; i < inputs.size(); ++i) {
            QCOMPARE(inputs[i].defaultAnswer, defaultsOffered[i]);
            QCOMPARE(inputs[i].title, QString(i == 0 ? "Joueur 1" : "Joueur 2"));
            // Player 2's box offers the three opponents; player 1's none.
            const QStringList offered =
                i == 0 ? QStringList{}
                       : QStringList{"Robot (facile)", "Robot (moyen)", "Robot (fort)"};
            QCOMPARE(inputs[i].choices, offered);
        }
        QCOMPARE(w.state().aPlayers[0].sPlayerName, player1);
        QCOMPARE(w.state().aPlayers[1].sPlayerName, player2);
        QCOMPARE(w.computer().level().has_value(), level >= 0);
        if (level >= 0)
            QCOMPARE(int(*w.computer().level()), level);
        QCOMPARE(w.optJoueur[1]->toolTip(), player1 + " et " + player2);
        QCOMPARE(w.windowTitle(), "[" + player1 + " et " + player2 + "] - " + kTitle);
        QCOMPARE(w.lblMessage->text(), QString("Cliquez sur le bouton « Jouer »..."));

        // The mode button shows a robot in the second person's place.
        const qreal ratio = w.faces().ratio();
        const QPixmap shown = w.optJoueur[1]->icon().pixmap(QSize(24, 22), ratio);
        const QImage expected = asImage(level >= 0 ? platform::playerAndRobotPicture(ratio)
                                                   : platform::twoPlayersPicture(ratio));
        QCOMPARE(asImage(shown), expected);
    }

    void keptForTheRun() {
        AgainstComputer g(QStringLiteral("Robot (fort)"));
        QVERIFY(g.ready);
        auto& w = g.window();
        QTest::mouseClick(w.optJoueur[0], Qt::LeftButton);
        QCOMPARE(w.state().iPlayerCount, 1);
        QTest::mouseClick(w.optJoueur[1], Qt::LeftButton);
        QCOMPARE(g.platform.dialogs.inputs.size(), 2);
        QCOMPARE(w.state().iPlayerCount, 2);
        QVERIFY(w.computer().level() == ComputerLevel::Strong);
        QCOMPARE(w.windowTitle(), "[Paul et Robot] - " + kTitle);
    }

    void cancelledBoxChoosesNoComputer() {
        Game g;
        QVERIFY(g.addPlainFolder(kDeck));
        auto& w = g.load();
        g.platform.dialogs.inputAnswers = {"paul", QString()};
        QTest::mouseClick(w.optJoueur[1], Qt::LeftButton);
        QCOMPARE(w.state().iPlayerCount, 1);
        QVERIFY(!w.computer().level());
        QVERIFY(!w.computer().isToPlay());
    }

    // Drawn by the program at the device pixel ratio, in player 2's colours.
    void robotPicture_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1") << qreal(1);
        QTest::newRow("1.5") << qreal(1.5);
        QTest::newRow("2") << qreal(2);
    }
    void robotPicture() {
        QFETCH(qreal, ratio);
        const QPixmap robot = platform::playerAndRobotPicture(ratio);
        QCOMPARE(robot.devicePixelRatio(), ratio);
        QCOMPARE(robot.size(), QSize(qRound(24 * ratio), qRound(22 * ratio)));
        const QImage image = asImage(robot);
        QVERIFY(image != asImage(platform::twoPlayersPicture(ratio)));
        // The person in player 1's blue, the robot in player 2's orange, on the right.
        QVERIFY(pixelsNear(image.copy(0, 0, image.width() / 2, image.height()),
                           QColor(33, 138, 189)) > 20 * ratio * ratio);
        QVERIFY(pixelsNear(image.copy(image.width() / 2, 0, image.width() / 2, image.height()),
                           QColor(222, 158, 24)) > 40 * ratio * ratio);
    }

    // --- Whole games ----------------------------------------------------------------

    // The child misses every other turn so that the computer plays often;
    // closeByClick: the delays that end the child's turns or the computer's
    // misses are closed by a click rather than by the timer.
    void wholeGame_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("starter");
        QTest::addColumn<bool>("closeByClick");
        QTest::newRow("facile, it starts") << "Robot (facile)" << 1 << false;
        QTest::newRow("moyen, the child starts, delays closed by clicks")
            << "Robot (moyen)" << 0 << true;
        QTest::newRow("fort, it starts, delays closed by clicks") << "Robot (fort)" << 1 << true;
        QTest::newRow("fort, the child starts") << "Robot (fort)" << 0 << false;
    }
    void wholeGame() {
        QFETCH(QString, choice);
        QFETCH(int, starter);
        QFETCH(bool, closeByClick);
        AgainstComputer g(choice);
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(g.dealWithStarter(starter));
        const QStringList names{"Paul", "Robot"};
        QVERIFY(w.lblMessage->text().contains(names[starter]));

        int clicks = 0;
        for (auto* cell : w.imgCase)
            connect(cell, &platform::ImageCell::clicked, this, [&clicks] { ++clicks; });

        int robotCards = 0;
        int ignoredClicks = 0;
        int childTurns = 0;
        for (int step = 0; w.fraJeu->isEnabled(); ++step) {
            QVERIFY2(step < 600, "the game did not end");
            auto& state = w.state();
            if (w.computer().isToPlay()) {
                // The child's click and card key are ignored; nothing is queued.
                const int up = g.faceUpCount();
                const int turned = state.iTurnedInAttempt;
                const bool delay = w.tmrCache->isEnabled();
                const int pending = w.computer().pendingCards();
                const int down = g.firstFaceDown();
                g.click(down);
                w.pressCard(down);
                ++ignoredClicks;
                QCOMPARE(g.faceUpCount(), up);
                QCOMPARE(state.iTurnedInAttempt, turned);
                QCOMPARE(w.tmrCache->isEnabled(), delay);
                QCOMPARE(w.computer().pendingCards(), pending);
                if (delay) {
                    // The delay after its pair runs out by itself; it plays again.
                    QVERIFY(!state.bLastMissed);
                    QVERIFY(!w.computer().tmrRobot->isEnabled());
                    w.tmrCache_Timer();
                    QVERIFY(w.lblMessage->text().contains("Robot"));
                    QCOMPARE(w.computer().pendingCards(), 2);
                    continue;
                }
                QVERIFY(w.computer().tmrRobot->isEnabled());
                QCOMPARE(w.computer().tmrRobot->interval(), 1000);
                QCOMPARE(pending, 2 - turned);
                QWidget* focus = w.focusWidget();
                const int before = clicks;
                w.computer().tmrRobot_Timer();
                // One card, through the cards' click handler.
                QCOMPARE(clicks, before + 1);
                QCOMPARE(g.faceUpCount(), up + 1);
                QCOMPARE(w.focusWidget(), focus);
                ++robotCards;
                continue;
            }
            if (w.tmrCache->isEnabled()) {
                if (!closeByClick) {
                    w.tmrCache_Timer();
                    continue;
                }
                const int cell = g.firstFaceDown();
                const bool afterRobotsMiss = state.iCurrentPlayer == 1;
                g.click(cell);
                if (afterRobotsMiss) {
                    // The turn passes to the child, whose card turns, as after
                    // any click during the delay.
                    QCOMPARE(state.iCurrentPlayer, 0);
                    QVERIFY(!g.faceDown(cell));
                    g.click(g.partnerOf(cell));
                    ++childTurns;
                } else if (state.bLastMissed) {
                    // The child's own miss closed: the turn passes to the computer
                    // and the click turns nothing.
                    QCOMPARE(state.iCurrentPlayer, 1);
                    QVERIFY(g.faceDown(cell));
                    QVERIFY(w.computer().tmrRobot->isEnabled());
                } else {
                    QVERIFY(!g.faceDown(cell)); // after the child's pair: its next card
                    g.click(g.partnerOf(cell));
                    ++childTurns;
                }
                continue;
            }
            QCOMPARE(state.iCurrentPlayer, 0);
            QVERIFY(!w.computer().tmrRobot->isEnabled());
            if (childTurns % 2 == 0 && g.pairsLeft() > 1) {
                const auto [a, b] = g.faceDownMiss();
                g.click(a);
                g.click(b);
                QVERIFY(state.bLastMissed);
            } else {
                const int cell = g.firstFaceDown();
                g.click(cell);
                g.click(g.partnerOf(cell));
            }
            ++childTurns;
        }

        QVERIFY(robotCards > 0);
        QVERIFY(ignoredClicks > 0);
        const int scores[2] = {w.state().aPlayers[0].iScore, w.state().aPlayers[1].iScore};
        QCOMPARE(scores[0] + scores[1], 10);
        QCOMPARE(w.optJoueur[1]->text(), QString::number(scores[1]));
        QStringList endings;
        if (scores[0] == scores[1]) {
            endings = QStringList{"Bravo ! Scores à égalité !", "Bravo ! Égalité parfaite !",
                                  "Bravo ! Ex-aequo !"};
        } else {
            const QString winner = names[scores[1] > scores[0] ? 1 : 0];
            for (const char* verb : {"gagne", "a gagné", "vainqueur"})
                endings << "Bravo ! " + winner + " " + QString::fromUtf8(verb) + " !";
        }
        QVERIFY2(endings.contains(w.lblMessage->text()), qPrintable(w.lblMessage->text()));
        QVERIFY(!w.computer().tmrRobot->isEnabled());
        QCOMPARE(w.computer().pendingCards(), 0);
        QCOMPARE(w.chkStart->text(), QString("Rejouer"));
    }

    // --- What cancels or holds its moves ---------------------------------------------

    void interruptions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("cardsUp"); // of its attempt when the action comes
        QTest::addColumn<bool>("goesOn");
        for (const int up : {0, 1}) {
            const QString when = up == 0 ? " before its first card" : " between its cards";
            QTest::addRow("%s", qPrintable("Esc and OK" + when)) << "esc-ok" << up << false;
            QTest::addRow("%s", qPrintable("Esc and Non" + when)) << "esc-no" << up << true;
            QTest::addRow("%s", qPrintable("new deal" + when)) << "deal" << up << false;
            QTest::addRow("%s", qPrintable("screen density" + when)) << "density" << up << true;
            QTest::addRow("%s", qPrintable("window closed" + when)) << "close" << up << false;
        }
    }
    void interruptions() {
        QFETCH(QString, action);
        QFETCH(int, cardsUp);
        QFETCH(bool, goesOn);
        AgainstComputer g;
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(g.childStartsAndMisses());
        QCOMPARE(w.computer().pendingCards(), 2);
        if (cardsUp == 1)
            w.computer().tmrRobot_Timer();
        QCOMPARE(w.state().iTurnedInAttempt, cardsUp);
        const int pending = w.computer().pendingCards();
        QCOMPARE(pending, 2 - cardsUp);
        const int up = g.faceUpCount();

        if (action == "esc-ok" || action == "esc-no") {
            g.platform.dialogs.messageAnswers = {action == "esc-ok" ? platform::kAnswerOk
                                                                    : platform::kAnswerCancel};
            g.pressKey(Qt::Key_Escape);
            QCOMPARE(g.platform.dialogs.messages.size(), 1);
        } else if (action == "deal") {
            QVERIFY(g.dealWithStarter(0));
            QCOMPARE(g.faceUpCount(), 0);
            QCOMPARE(w.computer().memory()->rememberedCount(), 0);
        } else if (action == "density") {
            w.RedrawAtRatio(2);
            QCOMPARE(w.faces().ratio(), qreal(2));
        } else {
            w.close();
        }

        if (!goesOn) {
            QCOMPARE(w.computer().pendingCards(), 0);
            QVERIFY(!w.computer().tmrRobot->isEnabled());
            // A late tick turns nothing.
            const int now = g.faceUpCount();
            w.computer().tmrRobot_Timer();
            QCOMPARE(g.faceUpCount(), now);
            return;
        }
        // It goes on where it was, after a full wait.
        QCOMPARE(w.computer().pendingCards(), pending);
        QVERIFY(w.computer().tmrRobot->isEnabled());
        QVERIFY(w.computer().isToPlay());
        w.computer().tmrRobot_Timer();
        QCOMPARE(g.faceUpCount(), up + 1);
        QCOMPARE(w.state().iTurnedInAttempt, (cardsUp + 1) % 2);
    }

    // The game list open while it is to play: it waits, and leaves the list alone.
    void waitsWhileTheGameListIsOpen() {
        AgainstComputer g;
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(g.dealWithStarter(1));
        g.openList();
        QVERIFY(w.lstDossiers->isVisible());
        w.computer().tmrRobot_Timer();
        QCOMPARE(g.faceUpCount(), 0);
        QVERIFY(w.lstDossiers->isVisible());
        QCOMPARE(w.computer().pendingCards(), 2);
        w.HideGameList();
        w.computer().tmrRobot_Timer();
        QCOMPARE(g.faceUpCount(), 1);
    }

    // A box or window of the program open while it is to play, in a real
    // modal loop: its timer stops when the box opens, a tick that still comes
    // turns nothing, and it goes on where it was after a full wait.
    void waitsBehindEveryBox_data() {
        QTest::addColumn<QString>("box");
        QTest::addRow("About window, before its first card") << "about";
        QTest::addRow("question of Esc, answered Non") << "esc";
        QTest::addRow("a folder dropped during the game") << "drop";
    }
    void waitsBehindEveryBox() {
        QFETCH(QString, box);
        AgainstComputer g;
        QVERIFY(g.ready);
        auto& w = g.window();
        if (box == "about") {
            // The chronometer is not running yet: F1 is taken.
            QVERIFY(g.dealWithStarter(1));
        } else {
            QVERIFY(g.childStartsAndMisses());
        }
        QVERIFY(w.computer().isToPlay());
        QVERIFY(w.computer().tmrRobot->isEnabled());
        const int up = g.faceUpCount();

        int loops = 0;
        bool stoppedWhileOpen = false;
        g.platform.dialogs.insideModalLoop = [&] {
            ++loops;
            QVERIFY(QApplication::activeModalWidget());
            stoppedWhileOpen = !w.computer().tmrRobot->isEnabled();
            // A tick that comes all the same.
            emit w.computer().tmrRobot->tick();
        };
        if (box == "about")
            g.pressKey(Qt::Key_F1);
        else if (box == "esc")
            g.pressKey(Qt::Key_Escape);
        else
            w.xOpenPaths({g.programDir() + "/" + kDeck});
        g.platform.dialogs.insideModalLoop = nullptr;

        QCOMPARE(loops, 1);
        QVERIFY(stoppedWhileOpen);
        QCOMPARE(g.faceUpCount(), up);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(w.computer().pendingCards(), 2);
        QVERIFY(w.computer().tmrRobot->isEnabled());
        emit w.computer().tmrRobot->tick();
        QCOMPARE(g.faceUpCount(), up + 1);
    }

    // A person as player 2 plays as before: no computer timer runs.
    void noComputerAgainstAPerson() {
        Game g;
        QVERIFY(g.addPlainFolder(kDeck));
        auto& w = g.load();
        g.platform.dialogs.inputAnswers = {"paul", "marie"};
        QTest::mouseClick(w.optJoueur[1], Qt::LeftButton);
        QVERIFY(g.deal(kDeck));
        w.state().iCurrentPlayer = 1;
        QVERIFY(!w.computer().isToPlay());
        const int cell = 0;
        g.click(cell);
        QVERIFY(!g.faceDown(cell));
        QVERIFY(!w.computer().tmrRobot->isEnabled());
    }
};

QTEST_MAIN(TestGameComputer)
#include "tst_game_computer.moc"
