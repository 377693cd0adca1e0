// The black curtain: everything a sighted player could read of the game goes
// black (the board, the counters, the message line, the scores), the game
// goes on below it, screen readers meet nothing new, and it is never
// remembered.

#include "GameFixture.h"
#include "game/Curtain.h"
#include "game/EarPlay.h"
#include "platform/Timer.h"
#include "support/AccessibleEvents.h"

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using fixture::Game;
using platform::SpeechStatus;

namespace {

struct CurtainGame : Game {
    bool ready = false;
    CurtainGame() {
        ready = addPlainFolder("Images");
        if (!ready)
            return;
        load();
        window().activateWindow();
        ready = QTest::qWaitForWindowActive(&window());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != &window())
            target = &window();
        QTest::keyClick(target, k, modifiers);
    }
};

// The places of the window a sighted player reads the game from.
QList<std::pair<const char*, QRect>> readablePlaces(game::frmMemory& w) {
    return {{"board", w.fraJeu->geometry()},
            {"time", w.lblChrono->geometry()},
            {"attempts", w.lblScore->geometry()},
            {"message", w.lblMessage->geometry()},
            {"scores", w.fraJoueurs->geometry()}};
}

// Pixels of a place that are not black.
int lightPixels(const QImage& shot, const QRect& place, qreal ratio) {
    int light = 0;
    const QRect inPixels(place.topLeft() * ratio, place.size() * ratio);
    for (int y = inPixels.top(); y <= inPixels.bottom(); ++y) {
        for (int x = inPixels.left(); x <= inPixels.right(); ++x)
            light += QColor(shot.pixel(x, y)).lightness() > 8 ? 1 : 0;
    }
    return light;
}

} // namespace

class TestCurtain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::Timer::setManualMode(true);
        QVERIFY(m_config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    }

    // With a game in play, a card turned and a message shown: all black
    // under the curtain, the start button and the open game list not.
    void hidesEverythingReadable() {
        CurtainGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(g.deal("Images"));
        const auto [a, b] = g.missPair();
        g.click(a);
        g.click(b);
        QVERIFY(!w.lblMessage->text().isEmpty());
        QImage shot = w.grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        for (const auto& [name, place] : readablePlaces(w))
            QVERIFY2(lightPixels(shot, place, ratio) > 0, name);

        g.key(Qt::Key_R, Qt::ControlModifier);
        QVERIFY(w.earGuide().curtainAction()->isChecked());
        shot = w.grab().toImage();
        // Kept for a person to look at when asked for.
        if (const QString folder = qEnvironmentVariable("CARTAPAREIL_SHOTS"); !folder.isEmpty())
            shot.save(folder + QStringLiteral("/curtain.png"));
        for (const auto& [name, place] : readablePlaces(w))
            QVERIFY2(lightPixels(shot, place, ratio) == 0, name);
        QVERIFY(lightPixels(shot, w.chkStart->geometry(), ratio) > 0);

        // The game goes on below: a click lands on the card, not the curtain.
        w.tmrCache_Timer();
        const QPoint middle = w.imgCase[a]->geometry().center();
        QCOMPARE(w.fraJeu->childAt(middle), static_cast<QWidget*>(w.imgCase[a]));
        QCOMPARE(w.childAt(w.fraJeu->mapTo(&w, middle)), static_cast<QWidget*>(w.imgCase[a]));
        for (const auto& [first, second] : g.pairList()) {
            g.click(first);
            g.click(second);
            if (w.tmrCache->isEnabled())
                w.tmrCache_Timer();
        }
        QCOMPARE(w.lblMessage->text(), QStringLiteral("Bravo ! Tu as trouvé toutes les paires !"));
        shot = w.grab().toImage();
        for (const auto& [name, place] : readablePlaces(w))
            QVERIFY2(lightPixels(shot, place, ratio) == 0, name);

        // The game list opens above it, to choose the next game.
        g.openList();
        QVERIFY(w.lstDossiers->isVisible());
        shot = w.grab().toImage();
        QVERIFY(lightPixels(shot, w.lstDossiers->geometry(), ratio) > 0);
        g.key(Qt::Key_Escape);

        // Drawn back: everything shows again.
        g.key(Qt::Key_R, Qt::ControlModifier);
        QVERIFY(!w.earGuide().curtainAction()->isChecked());
        shot = w.grab().toImage();
        for (const auto& [name, place] : readablePlaces(w))
            QVERIFY2(lightPixels(shot, place, ratio) > 0, name);
    }

    // Said aloud on and off, by the game's own voice, whether or not the
    // game is played by ear.
    void saidAloud() {
        CurtainGame g;
        QVERIFY(g.ready);
        g.platform.speech.answer(SpeechStatus::Ready, {"fr"});
        g.key(Qt::Key_R, Qt::ControlModifier);
        g.key(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(g.platform.speech.said.size(), 2);
        QCOMPARE(g.platform.speech.said[0].text, QStringLiteral("Rideau noir : activé"));
        QCOMPARE(g.platform.speech.said[1].text, QStringLiteral("Rideau noir : désactivé"));
    }

    // Screen readers meet nothing of the curtain: the cards keep their names
    // and no black piece is in the accessible tree.
    void screenReadersUnaffected() {
        CurtainGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        fixture::AccessibleEvents heard;
        QVERIFY(g.deal("Images"));
        g.click(4);
        const QString before = w.imgCase[4]->spokenName();
        g.key(Qt::Key_R, Qt::ControlModifier);
        QVERIFY(w.earGuide().curtain());
        QCOMPARE(w.imgCase[4]->spokenName(), before);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
        QVERIFY(window);
        for (const auto& piece : w.earGuide().curtain()->pieces()) {
            QVERIFY(piece);
            QVERIFY(piece->isVisible());
            for (int i = 0; i < window->childCount(); ++i)
                QVERIFY(window->child(i)->object() != piece.data());
        }
        QAccessibleInterface* card = QAccessible::queryAccessibleInterface(w.imgCase[4]);
        QCOMPARE(card->text(QAccessible::Name), before);
    }

    // Never remembered: the next start shows the game.
    void neverRemembered() {
        CurtainGame g;
        QVERIFY(g.ready);
        g.key(Qt::Key_R, Qt::ControlModifier);
        QVERIFY(g.window().earGuide().curtainAction()->isChecked());
        g.unload();
        auto& again = g.load();
        QVERIFY(!again.earGuide().curtainAction()->isChecked());
        QVERIFY(!again.earGuide().curtain());
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestCurtain)
#include "tst_curtain.moc"
