// Switch access in the main window, with its timers and clock scripted: a
// whole game played with one key only (the deck chosen in the game list,
// every card through the board's rows, then "Rejouer"), the players' name
// boxes answered with the same key, the computer waiting while a choice is
// in progress, the outline around what is offered, and the settings dialog,
// whose choice is kept for the player.

#include "GameFixture.h"
#include "decks/Folder.h"
#include "decks/FolderDeal.h"
#include "game/EarPlay.h"
#include "game/ScanOutline.h"
#include "game/SwitchAccess.h"
#include "game/SwitchSettings.h"
#include "platform/Timer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using fixture::Game;
using game::SwitchAccess;

namespace {

// The contrast ratio of two colours, as accessibility guidelines define it.
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct SwitchGame : Game {
    bool ready = false;
    qint64 now = 100000;

    SwitchGame() {
        ready = addPlainFolder("Images") && addPlainFolder("Autres", 12);
        if (!ready)
            return;
        load();
        window().activateWindow();
        ready = QTest::qWaitForWindowActive(&window());
    }

    void switchOn(const game::ScanSettings& settings = {}) {
        game::SwitchChoice choice;
        choice.on = true;
        choice.settings = settings;
        window().applySwitchChoice(choice);
        access()->scan()->setClock([this] { return now; });
    }
    SwitchAccess* access() { return window().switchAccess(); }

    // The one switch: Space, pressed on whatever has the keyboard, a second after the last.
    void press() {
        now += 1000;
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != &window())
            target = &window();
        QTest::keyClick(target, Qt::Key_Space);
    }
    // The switch pressed on a box open over the window, this long after the last press.
    void pressOn(QWidget* box, qint64 afterMs = 1000) {
        now += afterMs;
        QTest::keyClick(box, Qt::Key_Space);
    }
    // The next deal of the deck drawn so that the given player starts: the
    // deal's own draws scripted with the values a fresh generator gives it.
    bool scriptStarter(const QString& deck, int starter) {
        fakes::Random probe;
        const QString folder = programDir() + "/" + deck;
        if (!decks::DealFolder(folder, decks::PictureFiles(folder), probe, [] {}).complete)
            return false;
        fakes::Random replay;
        platform.random.script.clear();
        for (int i = 0; i < probe.draws; ++i)
            platform.random.script.push_back(replay.next());
        platform.random.script.push_back(starter == 0 ? 0.2 : 0.7);
        return true;
    }
    // The scan's step timer ticks.
    void step() {
        now += 1000;
        QVERIFY(access()->scan()->stepTimer()->isEnabled());
        access()->scan()->step();
    }

    // Waits, step by step, for the item wanted, then presses.
    bool chooseWhen(const std::function<bool()>& offered) {
        for (int steps = 0; steps < 60; ++steps) {
            if (offered()) {
                press();
                return true;
            }
            step();
        }
        return false;
    }

    // A card chosen through its row, then itself.
    bool chooseCell(int cell) {
        auto* a = access();
        if (a->level() == SwitchAccess::Level::Rows) {
            const bool rowChosen = chooseWhen([&] {
                const auto cells = a->offeredCells();
                return std::find(cells.begin(), cells.end(), cell) != cells.end();
            });
            if (!rowChosen)
                return false;
        }
        return a->level() == SwitchAccess::Level::Cards &&
               chooseWhen([&] { return a->offeredCell() == cell; });
    }

    bool chooseDeck(const QString& deck) {
        auto* a = access();
        if (!chooseWhen([&] {
                return a->level() == SwitchAccess::Level::Controls &&
                       QApplication::focusWidget() == window().chkStart;
            }))
            return false;
        if (!window().lstDossiers->isVisible() || a->level() != SwitchAccess::Level::GameList)
            return false;
        const int line = lineOf(deck);
        if (!chooseWhen([&] { return a->scan()->current() == line; }))
            return false;
        settleFaces();
        return isDealt();
    }
};

} // namespace

class TestSwitchAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::Timer::setManualMode(true);
        QVERIFY(m_config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    }

    // A whole game with one key only, then "Rejouer" and a second deal.
    void wholeGameWithOneSwitch() {
        SwitchGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.switchOn();
        QCOMPARE(g.access()->level(), SwitchAccess::Level::Controls);
        // The start button first, offered longer, then the mode buttons.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.chkStart));
        QCOMPARE(g.access()->scan()->stepTimer()->interval(), 2000);
        g.step();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.optJoueur[0]));
        QVERIFY(g.chooseDeck("Images"));
        QCOMPARE(w.state().sDeckName, QStringLiteral("Images"));
        QCOMPARE(g.access()->level(), SwitchAccess::Level::Rows);

        // A miss first, through the same click handler as a person's.
        const auto [a, b] = g.missPair();
        QVERIFY(g.chooseCell(a));
        QVERIFY(g.showsFace(a));
        QVERIFY(g.chooseCell(b));
        QCOMPARE(w.lblScore->text(), QStringLiteral("01"));
        for (const auto& [first, second] : g.pairList()) {
            QVERIFY(g.chooseCell(first));
            QVERIFY(g.chooseCell(second));
            QVERIFY(g.showsFace(first) && g.showsFace(second));
        }
        QCOMPARE(w.lblScore->text(), QStringLiteral("11"));
        QCOMPARE(w.lblMessage->text(), QStringLiteral("Bravo ! Tu as trouvé toutes les paires !"));
        QVERIFY(!w.fraJeu->isEnabled());

        // "Rejouer": the scan is back on the controls, and deals again.
        QCOMPARE(g.access()->level(), SwitchAccess::Level::Controls);
        QCOMPARE(w.chkStart->text(), QStringLiteral("Rejouer"));
        QVERIFY(g.chooseDeck("Autres"));
        QCOMPARE(w.state().sDeckName, QStringLiteral("Autres"));
        QCOMPARE(w.lblScore->text(), QStringLiteral("00"));
    }

    // A row left without a choice goes back to the rows; the rows rest
    // after their passes, and the switch wakes them.
    void rowsRestAndWake() {
        SwitchGame g;
        QVERIFY(g.ready);
        g.switchOn();
        QVERIFY(g.chooseDeck("Images"));
        g.press();
        QCOMPARE(g.access()->level(), SwitchAccess::Level::Cards);
        QCOMPARE(g.access()->rowCells().size(), std::size_t(5));
        for (int i = 0; i < 3 * 5; ++i)
            g.step();
        QCOMPARE(g.access()->level(), SwitchAccess::Level::Rows);
        for (int i = 0; i < 3 * 4; ++i)
            g.step();
        QVERIFY(g.access()->scan()->isResting());
        QVERIFY(!g.access()->outline()->isVisible());
        g.press();
        QVERIFY(g.access()->scan()->isScanning());
        QCOMPARE(g.access()->level(), SwitchAccess::Level::Rows);
        QCOMPARE(g.faceUpCount(), 0);
    }

    // Two players chosen by switch alone: each name box's answers are offered
    // in turn with the same outline, pause and release delay (the name it
    // proposes first, then its list's choices, then its other button), the
    // switch pressed on the box chooses, and once the boxes are closed the
    // scan is back on the window.
    void nameBoxesAnsweredBySwitch_data() {
        QTest::addColumn<QString>("second"); // the answer chosen in player 2's box
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("player2");
        QTest::addRow("the names proposed") << "<ok>" << 2 << "Joueur 2";
        QTest::addRow("the computer, from the list") << "Robot (moyen)" << 2 << "Robot";
        QTest::addRow("player 2's box cancelled") << "<cancel>" << 1 << "";
    }
    void nameBoxesAnsweredBySwitch() {
        QFETCH(QString, second);
        QFETCH(int, players);
        QFETCH(QString, player2);
        SwitchGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        // Played by ear too: each answer is said as it is offered.
        w.earPlay()->setOn(true);
        g.platform.speech.answer(platform::SpeechStatus::Ready, {"fr"});
        g.switchOn();
        SwitchAccess* a = g.access();
        QStringList prompts;
        QSignalSpy offers(a->scan(), &game::SwitchScan::offered);
        g.platform.dialogs.insideInputBox = [&](QInputDialog& box) {
            prompts.append(box.labelText());
            QCOMPARE(a->level(), SwitchAccess::Level::Box);
            QCOMPARE(a->box(), &box);
            QVERIFY(w.computer().mustWait());
            auto* buttons = box.findChild<QDialogButtonBox*>();
            QVERIFY(buttons);
            QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
            QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
            QVERIFY(ok && cancel);
            // The name proposed first, offered longer, the outline around its button.
            QCOMPARE(a->offeredAnswer(), ok->text().remove('&'));
            QCOMPARE(a->scan()->stepTimer()->interval(), 2000);
            auto* outline = box.findChild<game::ScanOutline*>();
            QVERIFY(outline && outline->isVisible());
            QCOMPARE(outline->target(), QRect(ok->mapTo(&box, QPoint()), ok->size()));
            QVERIFY(!g.access()->outline()->isVisible());
            QVERIFY(!g.platform.speech.said.isEmpty());
            QCOMPARE(g.platform.speech.said.last().text,
                     a->offeredAnswer() + ", " + box.textValue());
            if (prompts.size() == 1) {
                // The press that opened the box, bounced: still one press.
                g.pressOn(&box, 100);
                QVERIFY(box.isVisible());
                g.pressOn(&box);
                QVERIFY(!box.isVisible());
                return;
            }
            const QString wanted = second == "<ok>"       ? ok->text().remove('&')
                                   : second == "<cancel>" ? cancel->text().remove('&')
                                                          : second;
            for (int steps = 0; steps < 10 && a->offeredAnswer() != wanted; ++steps) {
                g.step();
                // A choice of the list shows in the box as it is offered; a
                // button answers with the name proposed.
                const bool choice = box.comboBoxItems().contains(a->offeredAnswer());
                QCOMPARE(box.textValue(), choice ? a->offeredAnswer() : QStringLiteral("Joueur 2"));
                QVERIFY(g.platform.speech.said.last().text.startsWith(a->offeredAnswer()));
            }
            QCOMPARE(a->offeredAnswer(), wanted);
            offers.clear();
            g.pressOn(&box);
            QVERIFY(!box.isVisible());
        };
        QVERIFY(g.chooseWhen([&] { return QApplication::focusWidget() == w.optJoueur[1]; }));
        g.platform.dialogs.insideInputBox = nullptr;
        QCOMPARE(prompts, (QStringList{QStringLiteral("Qui est le joueur 1 ?"),
                                       QStringLiteral("Qui est le joueur 2 ?")}));
        QCOMPARE(int(w.state().iPlayerCount), players);
        QCOMPARE(w.state().aPlayers[0].sPlayerName, QStringLiteral("Joueur 1"));
        if (players == 2)
            QCOMPARE(w.state().aPlayers[1].sPlayerName, player2);
        QCOMPARE(w.computer().level().has_value(), second.startsWith("Robot"));

        // Back on the window, its first control offered once, and the same
        // switch deals.
        QCoreApplication::processEvents();
        QCOMPARE(offers.count(), 1);
        QCOMPARE(offers.first().first().toInt(), 0);
        QVERIFY(!a->box());
        QCOMPARE(a->level(), SwitchAccess::Level::Controls);
        QVERIFY(a->scan()->isScanning());
        QVERIFY(a->outline()->isVisible());
        QVERIFY(g.chooseDeck("Images"));
    }

    // Against the computer: the child misses, then chooses a row while the
    // miss is shown. The delay ends by itself and the turn passes, but no card
    // of the computer turns while the row's cards are still offered; once the
    // scan has stopped for the computer's turn, its wait starts again in full.
    void computerWaitsForAChoiceInProgress() {
        SwitchGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.platform.dialogs.inputAnswers = {"paul", "Robot (moyen)"};
        QTest::mouseClick(w.optJoueur[1], Qt::LeftButton);
        QVERIFY(w.computer().level().has_value());
        g.switchOn();
        QVERIFY(g.scriptStarter("Images", 0));
        QVERIFY(g.chooseDeck("Images"));
        QCOMPARE(int(w.state().iCurrentPlayer), 0);
        const auto [first, second] = g.missPair();
        QVERIFY(g.chooseCell(first));
        QVERIFY(g.chooseCell(second));
        QVERIFY(w.tmrCache->isEnabled());
        QCOMPARE(g.access()->level(), SwitchAccess::Level::Rows);
        g.press();
        QCOMPARE(g.access()->level(), SwitchAccess::Level::Cards);
        QVERIFY(g.access()->isChoosing());

        emit w.tmrCache->tick();
        QVERIFY(w.computer().isToPlay());
        QCOMPARE(g.faceUpCount(), 0);
        QVERIFY(!w.computer().tmrRobot->isEnabled());
        emit w.computer().tmrRobot->tick();
        QCOMPARE(g.faceUpCount(), 0);
        QCOMPARE(w.computer().pendingCards(), 2);

        // The scan follows the game: the child's turn is over.
        QCoreApplication::processEvents();
        QVERIFY(!g.access()->isChoosing());
        QVERIFY(!g.access()->scan()->isScanning());
        QVERIFY(w.computer().tmrRobot->isEnabled());
        QCOMPARE(w.computer().tmrRobot->interval(), 1000);
        emit w.computer().tmrRobot->tick();
        QCOMPARE(g.faceUpCount(), 1);
    }

    // A window of the program that is not a question (here the About
    // window) is a person's: nothing is scanned while it is open, and the
    // scan of the game comes back when it closes, without a press.
    void otherWindowsWaitForAPerson() {
        SwitchGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.switchOn();
        g.step();
        bool opened = false;
        g.platform.dialogs.insideModalLoop = [&] {
            opened = true;
            QVERIFY(!g.access()->scan()->isScanning());
            QVERIFY(!g.access()->scan()->stepTimer()->isEnabled());
            QVERIFY(!g.access()->outline()->isVisible());
            QVERIFY(!g.access()->box());
        };
        g.pressKey(Qt::Key_F1);
        g.platform.dialogs.insideModalLoop = nullptr;
        QVERIFY(opened);
        QCoreApplication::processEvents();
        QVERIFY(g.access()->scan()->isScanning());
        QCOMPARE(g.access()->level(), SwitchAccess::Level::Controls);
        QCOMPARE(g.access()->scan()->current(), 0);
        QVERIFY(g.access()->outline()->isVisible());
        QCOMPARE(g.access()->outline()->target().size(), w.chkStart->size());
    }

    // The outline: thick, around what is offered, and standing out against
    // the board and the card.
    void outlineStandsOut() {
        SwitchGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.switchOn();
        QVERIFY(g.chooseDeck("Images"));
        g.press();
        g.step();
        const int cell = g.access()->offeredCell();
        QCOMPARE(cell, 1);
        game::ScanOutline* outline = g.access()->outline();
        QVERIFY(outline->isVisible());
        QVERIFY(game::ScanOutline::kBlack >= 3 && game::ScanOutline::kYellow >= 3);
        const QRect card(w.fraJeu->mapTo(&w, w.imgCase[cell]->pos()), w.imgCase[cell]->size());
        QCOMPARE(outline->geometry(),
                 card.adjusted(-game::ScanOutline::kWidth, -game::ScanOutline::kWidth,
                               game::ScanOutline::kWidth, game::ScanOutline::kWidth));
        const QImage shot = w.grab().toImage();
        // Kept for a person to look at when asked for.
        if (const QString folder = qEnvironmentVariable("CARTAPAREIL_SHOTS"); !folder.isEmpty())
            shot.save(folder + QStringLiteral("/scan-outline.png"));
        const qreal ratio = shot.devicePixelRatio();
        const auto at = [&](QPoint p) { return QColor(shot.pixel(p * ratio)); };
        const int y = card.center().y();
        const QColor outer = at({card.left() - game::ScanOutline::kWidth + 1, y});
        const QColor inner = at({card.left() - 2, y});
        const QColor board = at({card.left() - game::ScanOutline::kWidth - 3, y});
        const QColor back = at(card.center());
        QCOMPARE(outer, QColor(Qt::black));
        QCOMPARE(inner, game::ScanOutline::yellow());
        QVERIFY2(std::max(contrast(outer, board), contrast(inner, board)) >= 3.0,
                 qPrintable(board.name()));
        QVERIFY2(std::max(contrast(outer, back), contrast(inner, back)) >= 3.0,
                 qPrintable(back.name()));
        // The card itself stays whole under it.
        QCOMPARE(w.childAt(card.center()), static_cast<QWidget*>(w.imgCase[cell]));
    }

    // The settings dialog: two switches with keys of the player's own, kept
    // for the next start.
    void settingsKeptForThePlayer() {
        {
            SwitchGame g;
            QVERIFY(g.ready);
            auto& w = g.window();
            QVERIFY(!w.switchAccess());
            g.platform.dialogs.modalActions.push_back([](QDialog& dialog) {
                auto& d = static_cast<game::frmContacteur&>(dialog);
                QCOMPARE(d.windowTitle(), QStringLiteral("Accès par contacteur"));
                QVERIFY(!d.chkActif->isChecked());
                QVERIFY(d.optUn->isChecked());
                QCOMPARE(d.txtPas->value(), 1.0);
                QCOMPARE(d.txtPassages->value(), 3);
                QCOMPARE(d.txtRelache->value(), 0.5);
                QCOMPARE(d.cmdTouche1->text(), QStringLiteral("Espace"));
                d.chkActif->setChecked(true);
                d.optDeux->setChecked(true);
                d.cmdTouche1->click();
                QTest::keyClick(d.cmdTouche1, Qt::Key_1);
                d.cmdTouche2->click();
                QTest::keyClick(d.cmdTouche2, Qt::Key_Tab);
                d.txtPas->setValue(2.5);
                d.accept();
            });
            w.switchAccessAction()->trigger();
            QVERIFY(w.switchAccess());
            QVERIFY(w.switchAccess()->isOn());
            QCOMPARE(w.switchAccess()->settings().firstKey, int(Qt::Key_1));
            QCOMPARE(w.switchAccess()->settings().secondKey, int(Qt::Key_Tab));
            QCOMPARE(w.switchAccess()->settings().stepMs, 2500);
            QVERIFY(w.switchAccess()->settings().twoSwitches);
        }
        SwitchGame again;
        QVERIFY(again.ready);
        QVERIFY(QTest::qWaitFor([&] { return again.window().switchAccess() != nullptr; }, 5000));
        QVERIFY(again.access()->isOn());
        QCOMPARE(again.access()->settings().firstKey, int(Qt::Key_1));
        QCOMPARE(again.access()->settings().stepMs, 2500);
        // Tab chooses now: the start button opens the list.
        again.access()->scan()->setClock([&] { return again.now; });
        QTest::keyClick(&again.window(), Qt::Key_Tab);
        QVERIFY(again.window().lstDossiers->isVisible());
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Cartapareil"),
                  QStringLiteral("Cartapareil"))
            .remove(QStringLiteral("Contacteur"));
    }

    // Switches off: the keys are the keyboard's again, and nothing is scanned.
    void offLeavesTheKeyboardAlone() {
        SwitchGame g;
        QVERIFY(g.ready);
        g.switchOn();
        game::SwitchChoice off;
        g.window().applySwitchChoice(off);
        QVERIFY(!g.access()->scan()->stepTimer()->isEnabled());
        QVERIFY(!g.access()->outline()->isVisible());
        g.window().chkStart->setFocus();
        g.press();
        QVERIFY(g.window().lstDossiers->isVisible());
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestSwitchAccess)
#include "tst_switch_access.moc"
