// Switch access in the main window, with its timers and clock scripted: a
// whole game played with one key only (the deck chosen in the game list,
// every card through the board's rows, then "Rejouer"), the outline around
// what is offered, and the settings dialog, whose choice is kept for the player.

#include "GameFixture.h"
#include "game/EarPlay.h"
#include "game/ScanOutline.h"
#include "game/SwitchAccess.h"
#include "game/SwitchSettings.h"
#include "platform/Timer.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSettings>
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
        window().earPlay()->setScreenReaderCheck([] { return false; });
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
