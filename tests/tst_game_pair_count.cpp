// Games of fewer pairs in the main window: the choice in the window menu,
// the cards shown and in play, the keys and the screen reader over them, the
// end with the last pair, and a whole game against the computer.
#include "GameFixture.h"
#include "game/BoardLayout.h"
#include "platform/Timer.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTest>

using fixture::Game;

namespace {

const QString kDeck = QStringLiteral("Animaux");

QAction* choiceOf(game::frmMemory& w, int pairs) {
    for (QAction* action : w.pairCount().menu()->actions()) {
        if (action->text() == QString::number(pairs))
            return action;
    }
    return nullptr;
}

struct SmallGame : Game {
    bool ready = false;
    explicit SmallGame(int pairs) {
        ready = addPlainFolder(kDeck, 10);
        if (!ready)
            return;
        load();
        window().activateWindow();
        ready = QTest::qWaitForWindowActive(&window()) && choiceOf(window(), pairs);
        if (ready)
            choiceOf(window(), pairs)->trigger();
        ready = ready && window().pairCount().pairs() == pairs;
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != &window())
            target = &window();
        QTest::keyClick(target, k, modifiers);
    }

    // Turns every pair, one after the other, with the delay closed by hand.
    void playAllPairs() {
        for (const auto& [a, b] : pairList()) {
            if (!window().fraJeu->isEnabled())
                return;
            if (window().tmrCache->isEnabled())
                window().tmrCache_Timer();
            click(a);
            click(b);
        }
    }
};

QSettings preferences() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Cartapareil"),
                     QStringLiteral("Cartapareil"));
}

} // namespace

class TestGamePairCount : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::Timer::setManualMode(true);
        QVERIFY(m_config.isValid());
        // The player's preferences go to a folder of the test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    }

    void init() { preferences().clear(); }

    // Ten pairs by default, the six choices checked on the current one, and
    // the choice kept for the next start.
    void menuChoosesAndRemembers() {
        Game g;
        QVERIFY(g.addPlainFolder(kDeck));
        auto& w = g.load();
        QCOMPARE(w.pairCount().pairs(), 10);
        QMenu* menu = w.pairCount().menu();
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("Nombre de paires"));
        QStringList texts;
        for (QAction* action : menu->actions()) {
            texts << action->text();
            QVERIFY(action->isCheckable());
            QCOMPARE(action->isChecked(), action->text() == QStringLiteral("10"));
        }
        QCOMPARE(texts, (QStringList{"3", "4", "5", "6", "8", "10"}));

        // In the window menu, beside the reading switch.
        w.showWindowMenu(w.mapToGlobal(QPoint(10, 10)));
        QVERIFY(w.windowMenu()->actions().contains(menu->menuAction()));
        w.windowMenu()->hide();

        choiceOf(w, 4)->trigger();
        QCOMPARE(w.pairCount().pairs(), 4);
        QVERIFY(choiceOf(w, 4)->isChecked());
        QVERIFY(!choiceOf(w, 10)->isChecked());
        QCOMPARE(preferences().value(QStringLiteral("NombreDePaires")).toInt(), 4);
        QVERIFY(g.platform.dialogs.messages.isEmpty());
        // Never in the game's own settings file.
        QVERIFY(!QFileInfo::exists(g.programDir() + "/Cartapareil.ini"));

        g.unload();
        QCOMPARE(g.load().pairCount().pairs(), 4);
    }

    void unknownPreferenceGivesTen() {
        preferences().setValue(QStringLiteral("NombreDePaires"), 7);
        Game g;
        QVERIFY(g.addPlainFolder(kDeck));
        QCOMPARE(g.load().pairCount().pairs(), 10);
    }

    // During a game the item is greyed and says why; after the game it is free again.
    void greyedDuringAGame() {
        SmallGame g(3);
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(g.deal(kDeck));
        w.showWindowMenu(w.mapToGlobal(QPoint(10, 10)));
        QAction* item = w.pairCount().menu()->menuAction();
        QVERIFY(!item->isEnabled());
        QCOMPARE(item->toolTip(),
                 QStringLiteral("Le nombre de paires se change entre deux parties."));
        w.windowMenu()->hide();
        QVERIFY(!w.pairCount().setPairs(5));
        QCOMPARE(w.pairCount().pairs(), 3);

        g.playAllPairs();
        QVERIFY(!w.fraJeu->isEnabled());
        w.showWindowMenu(w.mapToGlobal(QPoint(10, 10)));
        QVERIFY(item->isEnabled());
        QVERIFY(!item->toolTip().contains(QStringLiteral("entre deux parties")));
        w.windowMenu()->hide();
        QVERIFY(w.pairCount().setPairs(5));
    }

    void board_data() {
        QTest::addColumn<int>("pairs");
        for (int pairs : game::PairCountChoices())
            QTest::addRow("%d", pairs) << pairs;
    }

    // 2N cards dealt and shown at their places, the others hidden and empty;
    // the game ends with the Nth pair.
    void board() {
        QFETCH(int, pairs);
        SmallGame g(pairs);
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(g.deal(kDeck));
        const QList<QRect> places = game::CardPlaces(pairs);
        for (int cell = 0; cell < 20; ++cell) {
            QCOMPARE(w.pairCount().isCellInPlay(cell), cell < 2 * pairs);
            QCOMPARE(w.imgCase[cell]->isVisible(), cell < 2 * pairs);
            if (cell < 2 * pairs) {
                QCOMPARE(w.imgCase[cell]->geometry(), places[cell]);
                QVERIFY(g.faceDown(cell));
            } else {
                QVERIFY(w.imgCase[cell]->tag.isEmpty());
            }
        }
        QCOMPARE(g.pairs().size(), pairs);

        const auto all = g.pairList();
        for (int k = 0; k < all.size(); ++k) {
            QVERIFY2(w.fraJeu->isEnabled(), "the game ended before its last pair");
            if (w.tmrCache->isEnabled())
                w.tmrCache_Timer();
            g.click(all[k].first);
            g.click(all[k].second);
        }
        QVERIFY(!w.fraJeu->isEnabled());
        QCOMPARE(w.lblMessage->text(), QStringLiteral("Bravo ! Tu as trouvé toutes les paires !"));
        QCOMPARE(w.state().aPlayers[0].iScore, pairs);
    }

    // With three pairs only the six cards take the focus: Tab stops on one
    // of them, the arrows stay among them, and the mouse meets no other.
    void onlySixCardsTakeTheFocus() {
        SmallGame g(3);
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(g.deal(kDeck));
        w.pctDummy->setFocus();
        g.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.chkStart);
        g.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.imgCase[0]);

        QSet<QWidget*> reached;
        const QList<Qt::Key> walk{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down,
                                  Qt::Key_Down,  Qt::Key_Left,  Qt::Key_Left,  Qt::Key_Left,
                                  Qt::Key_Up,    Qt::Key_End,   Qt::Key_Right, Qt::Key_Down,
                                  Qt::Key_Home,  Qt::Key_Up};
        for (Qt::Key k : walk) {
            g.key(k);
            reached.insert(QApplication::focusWidget());
            QVERIFY(w.pairCount().isCellInPlay(w.boardFocus()));
        }
        QCOMPARE(reached.size(), 6);
        for (int cell = 0; cell < 6; ++cell)
            QVERIFY(reached.contains(w.imgCase[cell]));
        g.key(Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), w.imgCase[5]);

        // Where the full board's last card lies, the mouse finds no card.
        const QPoint lastOfTen = game::CardPlaces(10).last().center();
        QWidget* under = w.fraJeu->childAt(lastOfTen);
        QVERIFY(!under || !qobject_cast<game::CardCell*>(under));
        QTest::mouseClick(w.fraJeu, Qt::LeftButton, Qt::NoModifier, lastOfTen);
        QCOMPARE(g.faceUpCount(), 0);
        QCOMPARE(w.lblScore->text(), QStringLiteral("00"));
        // Pressing a cell out of play by its number does nothing either.
        w.pressCard(10);
        QVERIFY(w.imgCase[10]->picture().isNull() || !g.showsFace(10));
        QVERIFY(!w.tmrChrono->isEnabled());
    }

    // A screen reader meets the six cards only, numbered 1 to 6 in reading order.
    void screenReaderCountsTheCardsInPlay() {
        SmallGame g(3);
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(g.deal(kDeck));
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w.fraJeu);
        QStringList names;
        for (int i = 0; i < board->childCount(); ++i) {
            QAccessibleInterface* child = board->child(i);
            QCOMPARE(child->role(), QAccessible::Button);
            QVERIFY(!child->state().invisible);
            names << child->text(QAccessible::Name);
        }
        QCOMPARE(names, (QStringList{"Carte 1, face cachée", "Carte 2, face cachée",
                                     "Carte 3, face cachée", "Carte 4, face cachée",
                                     "Carte 5, face cachée", "Carte 6, face cachée"}));
    }

    // A whole game of three pairs against the computer: the scores add up to three.
    void againstTheComputer() {
        SmallGame g(3);
        QVERIFY(g.ready);
        auto& w = g.window();
        g.platform.dialogs.inputAnswers = {"paul", "Robot (fort)"};
        QTest::mouseClick(w.optJoueur[1], Qt::LeftButton);
        QVERIFY(w.computer().level().has_value());
        QVERIFY(g.deal(kDeck));
        for (int step = 0; w.fraJeu->isEnabled(); ++step) {
            QVERIFY2(step < 200, "the game did not end");
            if (w.tmrCache->isEnabled()) {
                w.tmrCache_Timer();
                continue;
            }
            if (w.computer().isToPlay()) {
                QVERIFY(w.computer().tmrRobot->isEnabled());
                w.computer().tmrRobot_Timer();
                for (int cell = 0; cell < 20; ++cell)
                    QVERIFY(w.pairCount().isCellInPlay(cell) || w.imgCase[cell]->isHidden());
                continue;
            }
            // The child turns the first face-down pair it knows.
            for (const auto& [a, b] : g.pairList()) {
                if (g.faceDown(a)) {
                    g.click(a);
                    g.click(b);
                    break;
                }
            }
        }
        const auto& players = w.state().aPlayers;
        QCOMPARE(players[0].iScore + players[1].iScore, 3);
        for (int cell = 6; cell < 20; ++cell)
            QVERIFY(!w.imgCase[cell]->isVisible());
    }

    // A folder too small for the count is refused, and the box says how many pairs.
    void tooFewPicturesSaysTheCount() {
        Game g;
        QVERIFY(g.addPlainFolder(kDeck, 10));
        auto& w = g.load();
        QVERIFY(w.pairCount().setPairs(4));
        // Seven of the ten pictures gone after the list was built.
        for (int i = 1; i <= 7; ++i)
            QVERIFY(QFile::remove(g.programDir() + "/" + kDeck + "/" + Game::plainNames(10)[i]));
        QVERIFY(!g.deal(kDeck));
        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        QCOMPARE(g.platform.dialogs.messages[0].text,
                 QStringLiteral("Pas assez d'images dans « Animaux » pour quatre paires."));
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestGamePairCount)
#include "tst_game_pair_count.moc"
