// The main window from its Load event to its close: the idle board, the
// start-button flashing, the default backs, font smoothing and shutdown.

#include "GameFixture.h"
#include "game/Colours.h"
#include "platform/Artwork.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/Timer.h"
#include "themes/frmEditeur.h"

#include <QComboBox>
#include <QTest>

using fixture::Game;

namespace {
// Colours packed by platform::rgb into the integer form that game::foreColour and game::backColour
// return, so the checks below compare plain integers: orange is the flash colour, white and grey
// the idle message label's text and background.
constexpr std::int32_t kOrange = platform::rgb(255, 192, 96);
constexpr std::int32_t kWhite = platform::rgb(255, 255, 255);
constexpr std::int32_t kGrey = platform::rgb(128, 128, 128);
} // namespace

// Each slot builds its own fixture::Game and loads a window from it, so no window or recorded
// dialog is shared between slots; timers are driven only by calling the window's _Timer handlers
// directly.
class TestGameStartup : public QObject {
    Q_OBJECT

private slots:
    // Manual timer mode is set before any window loads, so timers only report whether they are
    // enabled and a tick happens only where a test calls its handler; the font substitutions let
    // Windows font names resolve to installed families.
    void initTestCase() {
        platform::Timer::setManualMode(true);
        platform::installFontSubstitutions();
    }

    // The window straight after load, before any click: one player, clocks and score at zero, the
    // deck list closed and the board waiting.
    void idleStateAfterLoad() {
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();

        QCOMPARE(w.windowTitle(), QString("[1 joueur] - Cartapareil 1.91"));
        QCOMPARE(w.lblMessage->text(), QString("Clique sur le bouton « Jouer »..."));
        QCOMPARE(game::foreColour(w.lblMessage), kWhite);
        QCOMPARE(game::backColour(w.lblMessage), kGrey);
        QCOMPARE(w.chkStart->text(), QString("Jouer"));
        QVERIFY(!w.chkStart->isChecked());
        QVERIFY(!w.lstDossiers->isVisible());
        QCOMPARE(w.lblChrono->text(), QString("00:00"));
        QCOMPARE(w.lblScore->text(), QString("00"));
        QVERIFY(w.optJoueur[0]->isChecked());
        QCOMPARE(w.state().iPlayerCount, std::int16_t(1));
        QVERIFY(w.fraJoueurs->isEnabled());

        // Twenty cells, one picture object: the default back.
        QVERIFY(!w.imgDefautDos->picture().isNull());
        // Every cell shows the default-back picture at load, the one held by imgDefautDos.
        for (int i = 0; i < 20; ++i)
            QVERIFY2(g.showsDefaultBack(i), qPrintable(QString("cell %1").arg(i)));

        // The board waits disabled: a click on a card turns nothing and starts no clock.
        QVERIFY(!w.fraJeu->isEnabled());
        // Cell 7 is one card among the twenty; because fraJeu is disabled the click must leave its
        // back, start no chrono and keep bChronoStarted at game::kFalse.
        g.click(7);
        QVERIFY(g.showsDefaultBack(7));
        QVERIFY(!w.tmrChrono->isEnabled());
        QCOMPARE(w.state().bChronoStarted, game::kFalse);
    }

    void startButtonFlashesSixtyTicks() {
        Game g;
        auto& w = g.load();
        // The platform's button face colour must differ from orange, or odd and even ticks could
        // not be told apart.
        const std::int32_t face = game::buttonFaceColour();
        QVERIFY(face != kOrange);

        QVERIFY(w.tmrFlash->isEnabled());
        QCOMPARE(game::backColour(w.chkStart), face);
        // Odd ticks paint orange and even ticks restore the face colour, so tick 1 is orange, tick
        // 2 face and tick 60 face; the timer is still enabled after ticks 1 to 59 and turns itself
        // off on the 60th, leaving the button in its face colour.
        for (int tick = 1; tick <= 60; ++tick) {
            w.tmrFlash_Timer();
            QCOMPARE(game::backColour(w.chkStart), tick % 2 == 1 ? kOrange : face);
            QCOMPARE(w.tmrFlash->isEnabled(), tick < 60);
        }
        // Stopping the flashing never opens the board.
        QVERIFY(!w.fraJeu->isEnabled());
    }

    // Six rows: each of the two default pictures with no file, with a decodable 20x20 picture, or
    // with bytes that do not decode; only the decodable file is taken from the program directory.
    void defaultPictures_data() {
        QTest::addColumn<QString>("name"); // the default picture's file
        QTest::addColumn<QString>("file"); // what it holds
        QTest::addColumn<bool>("fromProgramDir");
        for (const QString& name :
             {QStringLiteral("dos_defaut.jpg"), QStringLiteral("face_defaut.jpg")}) {
            const QByteArray n = name.toUtf8();
            QTest::newRow(n + ", no file: built-in picture") << name << QString() << false;
            QTest::newRow(n + ", a picture") << name << QString("picture") << true;
            QTest::newRow(n + ", undecodable: built-in picture")
                << name << QString("garbage") << false;
        }
    }
    void defaultPictures() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(bool, fromProgramDir);
        Game g;
        const QColor colour(200, 40, 40);
        // The file is written before load(), because the window reads its default pictures while
        // loading.
        const QString path = g.programDir() + "/" + name;
        if (file == "picture")
            QVERIFY(fixture::writePicture(path, colour, QSize(20, 20)));
        else if (file == "garbage")
            QVERIFY(fixture::writeBytes(path, "not a picture at all"));
        auto& w = g.load();

        const bool back = name == "dos_defaut.jpg";
        const QPixmap picture = (back ? w.imgDefautDos : w.imgDefautFace)->picture();
        QVERIFY(!picture.isNull());
        // A readable file keeps its own 20x20 size and colour; otherwise the built-in picture is
        // used, 111x111 for the back and 109x109 for the face, and must match it pixel for pixel.
        if (fromProgramDir) {
            QCOMPARE(picture.size(), QSize(20, 20));
            QVERIFY(fixture::sameColour(fixture::colourOf(picture), colour));
        } else {
            QCOMPARE(picture.size(), back ? QSize(111, 111) : QSize(109, 109));
            QCOMPARE(picture.toImage(),
                     (back ? platform::builtinCardBack() : platform::builtinCardFace()).toImage());
        }
        // Whichever back was chosen, every cell shows it at load, even in the rows that only vary
        // the face file.
        for (int i = 0; i < 20; ++i)
            QVERIFY(g.showsDefaultBack(i));
    }

    // The editor shows what start-up read: the face picture of that moment,
    // even when the file is replaced before the first F9, and the installed
    // font names of the hidden list.
    void editorShowsWhatStartUpRead() {
        Game g;
        const QString path = g.programDir() + "/face_defaut.jpg";
        const QColor atStart(200, 40, 40);
        QVERIFY(fixture::writePicture(path, atStart, QSize(20, 20)));
        auto& w = g.load();
        // The file is replaced after load with another colour and size, so the checks below tell
        // the picture read at start-up from the one now on disk.
        QVERIFY(fixture::writePicture(path, QColor(40, 40, 200), QSize(30, 30)));

        QPixmap face;
        QStringList fonts;
        // The queued action runs while the editor is shown modally: it copies the face picture and
        // every font name in cbxPoliceGrille, then closes the editor with Escape so that pressKey
        // returns.
        g.platform.dialogs.modalActions.push_back([&](QDialog& window) {
            auto& editor = static_cast<themes::frmEditeur&>(window);
            face = editor.imgDefautFace->picture();
            for (int i = 0; i < editor.cbxPoliceGrille->count(); ++i)
                fonts << editor.cbxPoliceGrille->itemText(i);
            QTest::keyClick(&editor, Qt::Key_Escape);
        });
        g.pressKey(Qt::Key_F9);
        // Exactly one modal showing is recorded, and it is the window the main window hands out as
        // editorWindow.
        QCOMPARE(g.platform.dialogs.modalWindows.size(), 1);
        QCOMPARE(g.platform.dialogs.modalWindows[0], static_cast<QDialog*>(w.editorWindow()));

        QCOMPARE(face.size(), QSize(20, 20));
        QVERIFY(fixture::sameColour(fixture::colourOf(face), atStart));
        QStringList listed;
        for (int i = 0; i < w.lstFonts->lineCount(); ++i)
            listed << w.lstFonts->lineText(i);
        // Both lists are sorted case-insensitively before comparing, because only their contents
        // must match, not their order.
        QVERIFY(listed.contains(QStringLiteral("Comic Sans MS"), Qt::CaseInsensitive));
        fonts.sort(Qt::CaseInsensitive);
        listed.sort(Qt::CaseInsensitive);
        QCOMPARE(fonts, listed);
    }

    // The editor and the About dialog are each made once: a second F9 or F1
    // shows the same window, with what the first showing left in it.
    void editorAndAboutAreMadeOnce_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("F9, the editor") << int(Qt::Key_F9);
        QTest::newRow("F1, the About dialog") << int(Qt::Key_F1);
    }
    void editorAndAboutAreMadeOnce() {
        QFETCH(int, key);
        Game g;
        g.load();
        // Each press has its own Escape action queued beforehand, so each modal showing closes
        // itself.
        for (int i = 0; i < 2; ++i) {
            g.platform.dialogs.modalActions.push_back(
                [](QDialog& window) { QTest::keyClick(&window, Qt::Key_Escape); });
            g.pressKey(Qt::Key(key));
        }
        QCOMPARE(g.platform.dialogs.modalWindows.size(), 2);
        QVERIFY(g.platform.dialogs.modalWindows[0] != nullptr);
        // The same pointer both times means the dialog was built once and kept; after the second
        // Escape it is hidden but still exists.
        QCOMPARE(g.platform.dialogs.modalWindows[1], g.platform.dialogs.modalWindows[0]);
        QVERIFY(!g.platform.dialogs.modalWindows[0]->isVisible());
    }

    // changes lists what the window set font smoothing to: off at start, load turns it on once and
    // close turns it back off; on at start, it is never touched.
    void closeStopsTimersAndRestoresSmoothing_data() {
        QTest::addColumn<long>("smoothingAtStart");
        QTest::addColumn<bool>("midGame");
        QTest::addColumn<QList<bool>>("changesAtStart");
        QTest::addColumn<QList<bool>>("changesAtClose");
        QTest::newRow("off at start, idle")
            << 0L << false << QList<bool>{true} << QList<bool>{true, false};
        QTest::newRow("off at start, mid-game")
            << 0L << true << QList<bool>{true} << QList<bool>{true, false};
        QTest::newRow("on at start, mid-game: untouched")
            << 1L << true << QList<bool>{} << QList<bool>{};
    }
    void closeStopsTimersAndRestoresSmoothing() {
        QFETCH(long, smoothingAtStart);
        QFETCH(bool, midGame);
        QFETCH(QList<bool>, changesAtStart);
        QFETCH(QList<bool>, changesAtClose);
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        // Set before load(), since the window reads the smoothing state while loading and keeps it
        // in lSmoothingAtStart for the close.
        g.platform.smoothing.value = smoothingAtStart;
        auto& w = g.load();
        QCOMPARE(g.platform.smoothing.changes, changesAtStart);
        QCOMPARE(w.state().lSmoothingAtStart, std::int32_t(smoothingAtStart));

        if (midGame) {
            QVERIFY(g.deal("Animaux"));
            // A missed pair starts the chrono and leaves the hide delay running, so close has two
            // live timers to stop; in the idle row only the flash timer runs.
            const auto [a, b] = g.missPair();
            g.click(a);
            g.click(b);
            QVERIFY(w.tmrChrono->isEnabled());
            QVERIFY(w.tmrCache->isEnabled());
        } else {
            QVERIFY(w.tmrFlash->isEnabled());
        }

        // Close must succeed without any message box and leave all four timers stopped, whatever
        // was running before.
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        QVERIFY(g.platform.dialogs.messages.isEmpty());
        QVERIFY(!w.tmrCache->isEnabled());
        QVERIFY(!w.tmrChrono->isEnabled());
        QVERIFY(!w.tmrFlash->isEnabled());
        QVERIFY(!w.tmrJoueur->isEnabled());
        QCOMPARE(g.platform.smoothing.changes, changesAtClose);
    }
};

QTEST_MAIN(TestGameStartup)
#include "tst_game_startup.moc"
