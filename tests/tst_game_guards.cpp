// What a deal relies on: while it runs it lets window events run, and none of
// them may start a second game or act on the old one; and a game list of any
// length gives a choice that ends.

#include "GameFixture.h"
#include "decks/EntryKind.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Timer.h"

#include <QMetaObject>
#include <QTest>
#include <functional>

using fixture::Game;

namespace {

const QString kCaptionEnd = QStringLiteral(" - [1 joueur] - Cartapareil 1.91");

// What a player could see change, and what the platform was asked for.
QString observable(Game& g) {
    auto& w = g.window();
    const auto& s = w.state();
    QStringList parts;
    parts << QString("boxes %1").arg(g.platform.dialogs.messages.size())
          << QString("names asked %1").arg(g.platform.dialogs.inputs.size())
          << QString("windows %1").arg(g.platform.dialogs.modalWindows.size())
          << QString("seeds %1").arg(g.platform.random.seeds)
          << QString("list shown %1").arg(w.lstDossiers->isVisible())
          << QString("entries %1").arg(w.lstTemp->lineCount())
          << QString("start %1 %2").arg(w.chkStart->text()).arg(w.chkStart->isChecked())
          << QString("score %1").arg(w.lblScore->text())
          << QString("message %1").arg(w.lblMessage->text())
          << QString("turned %1").arg(s.iTurnedInAttempt)
          << QString("players %1").arg(s.iPlayerCount)
          << QString("clock %1").arg(w.tmrChrono->isEnabled())
          << QString("mode frame %1").arg(w.fraJoueurs->isEnabled());
    return parts.join("; ");
}

} // namespace

class TestGameGuards : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::Timer::setManualMode(true);
        platform::installFontSubstitutions();
    }

    // Each event is injected from inside the deal's event pump, while the
    // chosen line is being resolved ("(Au hasard)") or the folder dealt, with
    // a game running on the old board.
    void nothingActsInsideADeal_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("chosen");
        for (const QString& chosen : {QStringLiteral("(Au hasard)"), QStringLiteral("Fleurs")}) {
            for (const QString& event :
                 {QStringLiteral("press on Jouer"), QStringLiteral("release on the list"),
                  QStringLiteral("F1"), QStringLiteral("F9"), QStringLiteral("Esc"),
                  QStringLiteral("card click"), QStringLiteral("mode-button click")})
                QTest::newRow(qPrintable(event + ", choosing " + chosen)) << event << chosen;
        }
    }
    void nothingActsInsideADeal() {
        QFETCH(QString, event);
        QFETCH(QString, chosen);
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        QVERIFY(g.addFolder("Fleurs", Game::plainNames(10, ".gif")));
        auto& w = g.load();

        // A game runs: one card is up and the clock ticks.
        QVERIFY(g.deal("Animaux"));
        g.click(0);
        QVERIFY(w.tmrChrono->isEnabled());
        const int oldCard = g.faceDown(1) ? 1 : 2;
        const int seedsBefore = g.platform.random.seeds;

        // Whatever the question, the answer would stop the game; no name is given.
        g.platform.dialogs.messageAnswers = {platform::kAnswerOk};
        g.platform.dialogs.inputAnswers = {fixture::Game::plainNames(1).first()};
        // "(Au hasard)": the first draw lands on the random entry, the second on Fleurs.
        if (chosen == "(Au hasard)")
            g.platform.random.script = {0.0, 0.99};

        const std::function<void()> inject = [&] {
            if (event == "press on Jouer") {
                g.openList();
            } else if (event == "release on the list") {
                g.release(g.linePoint(g.lineOf("Animaux")));
            } else if (event == "F1") {
                g.pressKey(Qt::Key_F1);
            } else if (event == "F9") {
                g.pressKey(Qt::Key_F9);
            } else if (event == "Esc") {
                g.pressKey(Qt::Key_Escape);
            } else if (event == "card click") {
                g.click(oldCard);
            } else {
                QTest::mouseClick(w.optJoueur[1], Qt::LeftButton);
            }
        };
        bool ranInsideTheDeal = false;
        QString before;
        QString after;
        const int firstDraw = g.platform.random.draws + 1;
        g.platform.random.onDraw = [&](int draw) {
            if (draw != firstDraw)
                return;
            // Posted, so that it runs in the deal's own event pump.
            QMetaObject::invokeMethod(
                &w,
                [&] {
                    ranInsideTheDeal = w.isDealing();
                    before = observable(g);
                    inject();
                    after = observable(g);
                },
                Qt::QueuedConnection);
        };

        g.openList();
        const QPoint line = g.linePoint(g.lineOf(chosen));
        g.hover(line);
        g.release(line);
        g.platform.random.onDraw = nullptr;

        QVERIFY(ranInsideTheDeal);
        QCOMPARE(after, before);
        // One start, one deal: the new board is Fleurs, ready for its first card.
        QVERIFY(g.isDealt());
        QCOMPARE(w.windowTitle(), "Fleurs" + kCaptionEnd);
        QCOMPARE(g.platform.random.seeds, seedsBefore + 2);
        QVERIFY(g.platform.dialogs.messages.isEmpty());
        QVERIFY(g.platform.dialogs.inputs.isEmpty());
        QVERIFY(g.platform.dialogs.modalWindows.isEmpty());
        QCOMPARE(w.state().iTurnedInAttempt, std::int16_t(0));
        QCOMPARE(w.state().iPlayerCount, std::int16_t(1));
        QVERIFY(!w.tmrChrono->isEnabled());
        QVERIFY(!w.fraJoueurs->isEnabled());
        QVERIFY(!w.lstDossiers->isVisible());
        QCOMPARE(w.chkStart->text(), QString("Jouer"));
        QCOMPARE(w.lblScore->text(), QString("00"));
        for (int i = 0; i < 20; ++i)
            QVERIFY(g.faceDown(i));
        // The window listens again once the board is dealt.
        g.click(3);
        QVERIFY(!g.faceDown(3));
    }

    // --- A game list longer than a 16-bit count ---------------------------------

    // The hidden list holds 40000 more entries, every one of them the same
    // folder: no 32768 folders on disk. The visible list is left as it is.
    void randomChoiceInAVeryLongList_data() {
        QTest::addColumn<double>("draw");
        QTest::newRow("first half") << 0.25;
        QTest::newRow("last draw possible") << 0.999999;
    }
    void randomChoiceInAVeryLongList() {
        QFETCH(double, draw);
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();
        for (int i = 0; i < 40000; ++i)
            w.xTempAddItem(QStringLiteral("Animaux"), kFolderEntry);
        QCOMPARE(w.lstTemp->lineCount(), 40002);

        g.platform.random.script = {0.0, draw};
        g.platform.random.drawLimit = 1000;
        QVERIFY(g.deal("(Au hasard)"));
        QCOMPARE(w.windowTitle(), "Animaux" + kCaptionEnd);
        QCOMPARE(w.state().iEntryCount, std::int16_t(32767));
    }

    // A visible line past the 32768th is dealt as itself.
    void choiceOfALinePastA16BitIndex() {
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();
        // Lines that sort in the order they are added, each naming the folder.
        for (int i = 0; i < 40000; ++i) {
            const int line =
                w.lstDossiers->addLine(QStringLiteral("~%1 : Animaux").arg(i, 5, 10, QChar('0')));
            w.lstDossiers->setLineData(line, kFolderEntry);
        }
        const int last = w.lstDossiers->lineCount() - 1;
        QVERIFY(last > 32767);

        g.openList();
        const QPoint point = g.linePoint(last);
        g.hover(point);
        QCOMPARE(w.lstDossiers->currentRow(), last);
        g.release(point);

        QVERIFY(g.isDealt());
        QCOMPARE(w.windowTitle(), "Animaux" + kCaptionEnd);
        QCOMPARE(w.state().iChosenIndex, std::int16_t(32767));
    }
};

QTEST_MAIN(TestGameGuards)
#include "tst_game_guards.moc"
