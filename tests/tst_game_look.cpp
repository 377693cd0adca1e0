// The main window as a player sees it: its controls where the form puts them,
// in their fonts and colours; the board in its own colours when it is
// disabled; the label borders; the window centred on the screen.

#include "GameFixture.h"
#include "game/Colours.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/Timer.h"
#include "platform/Twips.h"

#include <QScreen>
#include <QTest>

using fixture::Game;
using platform::twipsRect;

namespace {

// Unused below: fonts() checks family, points and bold from its own data columns instead.
struct FontSpec {
    QString family;
    double points = 0;
    bool bold = false;
};

// Builds the failure text for fonts(): family, point size, then " bold" only when bold, e.g.
// "Comic Sans MS 11.25 bold" or "Courier New 14.25".
QString describe(const QFont& font) {
    return QStringLiteral("%1 %2%3")
        .arg(font.family())
        .arg(font.pointSizeF())
        .arg(font.bold() ? " bold" : "");
}

// Plays a whole one-player game: every pair at once, each delay resolved.
void playWholeGame(Game& g) {
    // Each pair from the fixture is clicked card after card, so every attempt succeeds and the
    // game reaches its last pair.
    auto& w = g.window();
    for (const auto& [first, second] : g.pairList()) {
        g.click(first);
        g.click(second);
        // A running tmrCache means a delay is pending; calling its handler directly ends it at
        // once, without waiting for the timer, so the next click starts a fresh attempt.
        if (w.tmrCache->isEnabled())
            w.tmrCache_Timer();
    }
}

// The colour of a widget's pixel as drawn on the screen.
QColor pixel(QWidget* widget, QPoint at) {
    // grab() renders the widget into a pixmap, so `at` is in the widget's own coordinates, not the
    // screen's.
    return widget->grab().toImage().pixelColor(at);
}

// Dark means all three channels are at most 80: (60, 60, 60) passes, but lblChrono's back (0, 128,
// 0) fails on green.
bool isDark(const QColor& colour) {
    return colour.red() <= 80 && colour.green() <= 80 && colour.blue() <= 80;
}

} // namespace

class TestGameLook : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot, so each window built by the tests below is made with
    // these timer and font settings already in place.
    void initTestCase() {
        platform::Timer::setManualMode(true);
        platform::installFontSubstitutions();
    }

    // --- The form's table ---------------------------------------------------

    void windowItself() {
        Game g;
        auto& w = g.load();
        // The expected size is the form's width and height in twips, converted by twipsRect just
        // as every place below is.
        QCOMPARE(w.size(), twipsRect(0, 0, 9360, 8265).size());
        // Equal minimum and maximum sizes keep the window at one fixed size.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w.font().family(), QString("Comic Sans MS"));
        QCOMPARE(w.font().pointSizeF(), 12.0);
        QVERIFY(w.font().bold());
        QVERIFY(!w.windowIcon().isNull());
    }

    // One row per control. Places are in twips relative to the control's parent, which parents()
    // checks: the option buttons and markers sit in fraJoueurs, the cells in fraJeu.
    void placesAndSizes_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("place");
        QTest::newRow("chkStart") << "chkStart" << twipsRect(120, 150, 1395, 405);
        QTest::newRow("lblChrono") << "lblChrono" << twipsRect(1605, 150, 930, 405);
        QTest::newRow("lblScore") << "lblScore" << twipsRect(2640, 150, 495, 405);
        QTest::newRow("lblMessage") << "lblMessage" << twipsRect(3240, 150, 4695, 405);
        QTest::newRow("fraJoueurs") << "fraJoueurs" << twipsRect(8010, 30, 1260, 705);
        QTest::newRow("optJoueur(0)") << "optJoueur0" << twipsRect(45, 45, 555, 615);
        QTest::newRow("optJoueur(1)") << "optJoueur1" << twipsRect(660, 45, 555, 615);
        QTest::newRow("shpJoueur(0)") << "shpJoueur0" << twipsRect(15, 15, 615, 675);
        QTest::newRow("shpJoueur(1)") << "shpJoueur1" << twipsRect(630, 15, 615, 675);
        QTest::newRow("fraJeu") << "fraJeu" << twipsRect(120, 690, 9135, 7455);
        // Twenty cells in 5 columns and 4 rows, 1800 twips apart: cell 7 is column 2, row 1, so
        // left 120 + 3600 = 3720 and top 240 + 1800 = 2040.
        for (int i = 0; i < 20; ++i) {
            QTest::newRow(qPrintable(QString("imgCase(%1)").arg(i)))
                << QString("imgCase%1").arg(i)
                << twipsRect(120 + 1800 * (i % 5), 240 + 1800 * (i / 5), 1695, 1695);
        }
        QTest::newRow("lstDossiers") << "lstDossiers" << twipsRect(120, 540, 5055, 4155);
        QTest::newRow("lstTemp") << "lstTemp" << twipsRect(7080, 330, 1575, 375);
        QTest::newRow("lstFonts") << "lstFonts" << twipsRect(6720, 600, 1335, 270);
        // Its negative left puts this control past the form's left edge.
        QTest::newRow("pctDummy") << "pctDummy" << twipsRect(-720, 690, 375, 375);
        QTest::newRow("imgDefautDos") << "imgDefautDos" << twipsRect(3960, 330, 1695, 1695);
        QTest::newRow("imgDefautFace") << "imgDefautFace" << twipsRect(5280, 330, 1635, 1635);
        QTest::newRow("imgDos") << "imgDos" << twipsRect(0, 660, 1695, 1695);
    }
    void placesAndSizes() {
        QFETCH(QString, control);
        QFETCH(QRect, place);
        Game g;
        // After the Load event, the game list not yet opened: its height is the form's.
        auto& w = g.load();
        // Row names such as "optJoueur(0)" differ from the keys here ("optJoueur0"); the data's
        // `control` column holds the key.
        QHash<QString, QWidget*> controls{{"chkStart", w.chkStart},
                                          {"lblChrono", w.lblChrono},
                                          {"lblScore", w.lblScore},
                                          {"lblMessage", w.lblMessage},
                                          {"fraJoueurs", w.fraJoueurs},
                                          {"optJoueur0", w.optJoueur[0]},
                                          {"optJoueur1", w.optJoueur[1]},
                                          {"shpJoueur0", w.shpJoueur[0]},
                                          {"shpJoueur1", w.shpJoueur[1]},
                                          {"fraJeu", w.fraJeu},
                                          {"lstDossiers", w.lstDossiers},
                                          {"lstTemp", w.lstTemp},
                                          {"lstFonts", w.lstFonts},
                                          {"pctDummy", w.pctDummy},
                                          {"imgDefautDos", w.imgDefautDos},
                                          {"imgDefautFace", w.imgDefautFace},
                                          {"imgDos", w.imgDos}};
        for (int i = 0; i < 20; ++i)
            controls.insert(QString("imgCase%1").arg(i), w.imgCase[i]);
        // QHash::value gives nullptr for a name missing from the table, so a misspelt row fails at
        // QVERIFY instead of crashing on geometry().
        QWidget* widget = controls.value(control);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), place);
    }

    void parents() {
        Game g;
        auto& w = g.load();
        // The cast gives both sides of QCOMPARE the same pointer type, which QCOMPARE needs to
        // compile.
        for (auto* cell : w.imgCase)
            QCOMPARE(cell->parentWidget(), static_cast<QWidget*>(w.fraJeu));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(w.optJoueur[i]->parentWidget(), w.fraJoueurs);
            QCOMPARE(w.shpJoueur[i]->parentWidget(), w.fraJoueurs);
        }
    }

    // Fractional sizes such as 11.25 and 8.25 are compared with qFuzzyCompare below, not with ==.
    void fonts_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::newRow("chkStart") << "chkStart"
                                  << "Comic Sans MS" << 11.25 << true;
        QTest::newRow("lblChrono") << "lblChrono"
                                   << "Courier New" << 14.25 << false;
        QTest::newRow("lblScore") << "lblScore"
                                  << "Courier New" << 14.25 << false;
        QTest::newRow("lblMessage") << "lblMessage"
                                    << "Comic Sans MS" << 12.0 << false;
        QTest::newRow("fraJoueurs") << "fraJoueurs"
                                    << "Comic Sans MS" << 11.25 << true;
        QTest::newRow("optJoueur(0)") << "optJoueur0"
                                      << "Comic Sans MS" << 8.25 << false;
        QTest::newRow("optJoueur(1)") << "optJoueur1"
                                      << "Comic Sans MS" << 8.25 << false;
        QTest::newRow("fraJeu") << "fraJeu"
                                << "Comic Sans MS" << 8.25 << false;
        QTest::newRow("lstDossiers") << "lstDossiers"
                                     << "Comic Sans MS" << 11.25 << true;
        QTest::newRow("lstTemp") << "lstTemp"
                                 << "Comic Sans MS" << 11.25 << true;
        QTest::newRow("lstFonts") << "lstFonts"
                                  << "Tahoma" << 9.0 << false;
    }
    void fonts() {
        QFETCH(QString, control);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(bool, bold);
        Game g;
        auto& w = g.load();
        const QHash<QString, QWidget*> controls{
            {"chkStart", w.chkStart},       {"lblChrono", w.lblChrono},
            {"lblScore", w.lblScore},       {"lblMessage", w.lblMessage},
            {"fraJoueurs", w.fraJoueurs},   {"optJoueur0", w.optJoueur[0]},
            {"optJoueur1", w.optJoueur[1]}, {"fraJeu", w.fraJeu},
            {"lstDossiers", w.lstDossiers}, {"lstTemp", w.lstTemp},
            {"lstFonts", w.lstFonts}};
        const QFont font = controls.value(control)->font();
        // All three properties sit in one check so a failure prints the whole font the control
        // actually has.
        QVERIFY2(font.family() == family && qFuzzyCompare(font.pointSizeF(), points) &&
                     font.bold() == bold,
                 qPrintable(describe(font)));
    }

    // Colours are the platform's int32 values from platform::rgb, compared with what
    // game::backColour and game::foreColour return; lblMessage's expected caption is an empty
    // QString.
    void labels_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<std::int32_t>("back");
        QTest::addColumn<std::int32_t>("fore");
        QTest::newRow("lblChrono")
            << "lblChrono"
            << "00:00" << platform::rgb(0, 128, 0) << platform::rgb(0, 255, 0);
        QTest::newRow("lblScore") << "lblScore"
                                  << "00" << platform::rgb(0, 128, 128)
                                  << platform::rgb(0, 255, 255);
        QTest::newRow("lblMessage") << "lblMessage" << QString() << platform::rgb(128, 128, 128)
                                    << platform::rgb(255, 255, 255);
    }
    void labels() {
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(std::int32_t, back);
        QFETCH(std::int32_t, fore);
        Game g;
        // The window before its Load event shows the form's own captions.
        game::frmMemory w(g.programDir(), g.platform.services());
        const QHash<QString, game::ToldLabel*> labels{
            {"lblChrono", w.lblChrono}, {"lblScore", w.lblScore}, {"lblMessage", w.lblMessage}};
        game::ToldLabel* label = labels.value(control);
        QCOMPARE(label->text(), caption);
        QCOMPARE(game::backColour(label), back);
        QCOMPARE(game::foreColour(label), fore);
        QVERIFY(label->alignment() & Qt::AlignHCenter);
        QVERIFY(label->alignment() & Qt::AlignVCenter);
        // Plain text keeps a caption such as "00:00" from ever being read as rich text.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void markersButtonsAndHiddenControls() {
        Game g;
        auto& w = g.load();
        // Index 0 is the first player's marker border, index 1 the second's.
        const std::array<std::int32_t, 2> borders{platform::rgb(33, 138, 189),
                                                  platform::rgb(222, 158, 24)};
        for (int i = 0; i < 2; ++i) {
            // The marker's frame line is drawn in the palette's WindowText colour; fromQColor
            // turns it into the same int32 form as platform::rgb.
            QCOMPARE(platform::fromQColor(w.shpJoueur[i]->palette().color(QPalette::WindowText)),
                     borders[i]);
            QCOMPARE(w.shpJoueur[i]->lineWidth(), 3);
            QCOMPARE(w.shpJoueur[i]->frameShape(), QFrame::Box);
            QVERIFY(w.optJoueur[i]->isCheckable());
            QVERIFY(!w.optJoueur[i]->icon().isNull());
            QCOMPARE(w.optJoueur[i]->cursor().shape(), Qt::BitmapCursor);
        }
        QCOMPARE(w.optJoueur[0]->toolTip(), QString("1 joueur"));
        QCOMPARE(w.optJoueur[1]->toolTip(), QString("2 joueurs"));
        QCOMPARE(w.optJoueur[0]->text(), QString("0"));
        QCOMPARE(w.optJoueur[1]->text(), QString("0"));
        // Right after load only the first player's marker shows.
        QVERIFY(w.shpJoueur[0]->isVisible());
        QVERIFY(!w.shpJoueur[1]->isVisible());
        QVERIFY(w.chkStart->isCheckable());
        QCOMPARE(w.chkStart->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(w.lstDossiers->cursor().shape(), Qt::BitmapCursor);
        for (auto* cell : w.imgCase) {
            QVERIFY(cell->hasScaledContents());
            QCOMPARE(cell->frameShape(), QFrame::Box);
            QCOMPARE(cell->cursor().shape(), Qt::BitmapCursor);
        }
        // Each pointer is cast to QWidget* so the braced list has one element type for the
        // range-for to deduce.
        for (QWidget* hidden :
             {static_cast<QWidget*>(w.lstDossiers), static_cast<QWidget*>(w.lstTemp),
              static_cast<QWidget*>(w.lstFonts), static_cast<QWidget*>(w.imgDefautDos),
              static_cast<QWidget*>(w.imgDefautFace), static_cast<QWidget*>(w.imgDos)})
            QVERIFY(!hidden->isVisible());
        QCOMPARE(w.imgDefautDos->frameShape(), QFrame::Box);
        QCOMPARE(w.imgDos->frameShape(), QFrame::Box);
        // Intervals are in milliseconds.
        QCOMPARE(w.tmrFlash->interval(), 500);
        QCOMPARE(w.tmrJoueur->interval(), 500);
        QCOMPARE(w.tmrChrono->interval(), 1000);
        QCOMPARE(w.tmrCache->interval(), 2000);
    }

    // --- The board in its own colours ----------------------------------------

    // Once the tenth pair is found the board is disabled; its faces keep their
    // colours all the same.
    void finishedBoardKeepsItsColours() {
        Game g;
        // The board needs a folder of pictures to deal from; the fixture adds one named "Animaux".
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();
        w.show();
        QVERIFY(g.deal("Animaux"));
        playWholeGame(g);
        QCOMPARE(w.chkStart->text(), QString("Rejouer"));
        QVERIFY(!w.fraJeu->isEnabled());

        for (int i = 0; i < 20; ++i) {
            auto* cell = w.imgCase[i];
            QVERIFY(!cell->isEnabled());
            // cell->tag names the picture file the cell holds, so the fixture can say which colour
            // that file is; sameColour allows a tolerance of 2.
            const QColor expected = g.colourOfFile("Animaux", cell->tag);
            const QColor shown = pixel(cell, cell->rect().center());
            QVERIFY2(fixture::sameColour(shown, expected, 2),
                     qPrintable(QString("cell %1 shows %2, its picture is %3")
                                    .arg(i)
                                    .arg(shown.name(), expected.name())));
        }
        // Each card drawn exactly as on the same board enabled, border included.
        QList<QImage> disabled;
        // Every cell is grabbed while disabled, then the board is enabled and grabbed again; any
        // greying or border change in the disabled drawing makes the two images differ.
        for (auto* cell : w.imgCase)
            disabled << cell->grab().toImage();
        w.fraJeu->setEnabled(true);
        for (int i = 0; i < 20; ++i)
            QVERIFY2(w.imgCase[i]->grab().toImage() == disabled[i],
                     qPrintable(QString("cell %1").arg(i)));
    }

    // The idle board at start-up and after a stop shows the default back in its colours.
    void idleBoardShowsTheBackInItsColours() {
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();
        w.show();
        // Before any deal the board is disabled.
        QVERIFY(!w.fraJeu->isEnabled());
        auto* cell = w.imgCase[12];
        const QImage disabled = cell->grab().toImage();
        // The default back is scaled to the cell's contents size with smooth scaling, hence the
        // looser tolerance of 8 below.
        const QImage back = w.imgDefautDos->picture().toImage().scaled(
            cell->contentsRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The scaled picture starts at (0, 0) while the cell's contents start inside its frame, so
        // the cell point is shifted by contentsRect().topLeft(): a contents rect at (1, 1) of 111
        // by 111 has its centre at (56, 56), picture point (55, 55).
        const QPoint centre = cell->contentsRect().center();
        QVERIFY(fixture::sameColour(disabled.pixelColor(centre),
                                    back.pixelColor(centre - cell->contentsRect().topLeft()), 8));
        w.fraJeu->setEnabled(true);
        // Enabling the board must not change a single pixel of the idle cell.
        QCOMPARE(cell->grab().toImage(), disabled);
    }

    // --- Label borders -------------------------------------------------------

    // A single border is a thin dark line, not the label's text colour, and it
    // stays the same whatever the message line shows.
    void labelBordersAreThinDarkLines() {
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();
        w.show();
        QList<QColor> borders;
        // Samples the four edges of a grabbed label: left and right columns at mid height, top and
        // bottom rows at mid width.
        const auto borderOf = [](QWidget* label) {
            const QImage image = label->grab().toImage();
            const int middle = image.height() / 2;
            return QList<QColor>{image.pixelColor(0, middle),
                                 image.pixelColor(image.width() - 1, middle),
                                 image.pixelColor(image.width() / 2, 0),
                                 image.pixelColor(image.width() / 2, image.height() - 1)};
        };
        for (QWidget* label :
             std::initializer_list<QWidget*>{w.lblChrono, w.lblScore, w.lblMessage})
            borders += borderOf(label);
        // Inside the line, the label's own back colour.
        QCOMPARE(platform::fromQColor(
                     w.lblChrono->grab().toImage().pixelColor(1, w.lblChrono->height() / 2)),
                 platform::rgb(0, 128, 0));

        // A miss and a pair change the message line's colours, not its border.
        QVERIFY(g.deal("Animaux"));
        // missPair gives two cells whose cards do not match, so these clicks put a miss on show.
        const auto [a, b] = g.missPair();
        g.click(a);
        g.click(b);
        borders += borderOf(w.lblMessage);
        // Ends the miss's delay before the next attempt; without it the pair's first click would
        // resolve the miss instead.
        w.tmrCache_Timer();
        const auto pair = g.pairList().first();
        g.click(pair.first);
        g.click(pair.second);
        borders += borderOf(w.lblMessage);

        // Twenty samples in all: four for each of the three labels, then four after the miss and
        // four after the pair; each must be dark and equal to the first.
        for (const QColor& colour : borders) {
            QVERIFY2(isDark(colour), qPrintable(colour.name()));
            QCOMPARE(colour, borders.first());
        }
    }

    // --- Centring -------------------------------------------------------------

    // The window is centred as the player sees it, frame and title bar included.
    void windowCentredWithItsFrame() {
        Game g;
        auto& w = g.load();
        // availableGeometry leaves out the parts of the screen the desktop reserves, such as task
        // bars.
        const QRect screen = w.screen()->availableGeometry();
        const QRect frame = w.frameGeometry();
        // Where frame and geometry are equal there is no title bar to account for, and the test
        // fails with this message instead of passing without checking anything.
        QVERIFY2(frame != w.geometry(), "this platform draws no frame: nothing to check");
        // A tolerance of one pixel absorbs the rounding of QRect::center on odd and even sizes.
        QVERIFY2(qAbs(frame.center().x() - screen.center().x()) <= 1 &&
                     qAbs(frame.center().y() - screen.center().y()) <= 1,
                 qPrintable(QString("frame centre %1,%2; screen centre %3,%4")
                                .arg(frame.center().x())
                                .arg(frame.center().y())
                                .arg(screen.center().x())
                                .arg(screen.center().y())));
    }
};

// QTEST_MAIN builds the application and runs every private slot in turn; the .moc include is
// needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestGameLook)
#include "tst_game_look.moc"
