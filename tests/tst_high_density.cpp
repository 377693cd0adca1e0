// Everything the program draws itself is drawn in device pixels on a
// high-density screen. The offscreen platform takes its density from
// QT_SCALE_FACTOR, read when the application starts: this test runs at 2
// unless the environment sets another (CTest runs it at 1.5 as well).

#include "GameFixture.h"
#include "decks/Faces.h"
#include "decks/TextCard.h"
#include "platform/Artwork.h"
#include "platform/Fonts.h"
#include "platform/ImageCell.h"
#include "platform/PictureBox.h"
#include "platform/Timer.h"
#include "themes/frmEditeur.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using fixture::Game;

namespace {

qreal screenRatio() {
    return qApp->devicePixelRatio();
}

QSize deviceSquare(int side, qreal ratio) {
    return QSize(platform::devicePixels(side, ratio), platform::devicePixels(side, ratio));
}

// The sum of the squared differences between neighbouring pixels, across and
// down: how sharp the edges of a picture are. A step spread over two pixels
// counts half a step over one.
qint64 edgeEnergy(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_Grayscale8);
    qint64 sum = 0;
    for (int y = 0; y + 1 < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        const uchar* next = image.constScanLine(y + 1);
        for (int x = 0; x + 1 < image.width(); ++x) {
            const int across = line[x] - line[x + 1];
            const int down = line[x] - next[x];
            sum += across * across + down * down;
        }
    }
    return sum;
}

// The ink of a card (against its white paper), in logical pixels.
QRectF inkBounds(const QImage& image) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).green() >= 128)
                continue;
            left = qMin(left, x), right = qMax(right, x);
            top = qMin(top, y), bottom = qMax(bottom, y);
        }
    }
    const qreal r = image.devicePixelRatio();
    return right < 0 ? QRectF()
                     : QRectF(left / r, top / r, (right + 1 - left) / r, (bottom + 1 - top) / r);
}

struct Card {
    platform::ImageCell face;
    platform::PictureBox box;
    Card() {
        QPixmap paper(109, 109);
        paper.fill(Qt::white);
        face.setPicture(paper);
        box.setFont(platform::windowsFont("Tahoma", 20, true));
        box.setForeColor(Qt::black);
    }
};

// At the screen's ratio unless told another.
void checkPicture(const QPixmap& picture, QSize logical, const char* what, qreal ratio = 0) {
    if (ratio <= 0)
        ratio = screenRatio();
    QVERIFY2(!picture.isNull(), what);
    QVERIFY2(qFuzzyCompare(picture.devicePixelRatio(), ratio),
             qPrintable(QString("%1: ratio %2").arg(what).arg(picture.devicePixelRatio())));
    QCOMPARE(picture.size(), QSize(platform::devicePixels(logical.width(), ratio),
                                   platform::devicePixels(logical.height(), ratio)));
}

} // namespace

class TestHighDensity : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::Timer::setManualMode(true);
        platform::installFontSubstitutions();
        QVERIFY2(screenRatio() > 1.2, qPrintable(QString::number(screenRatio())));
    }

    void textCardIsDrawnInDevicePixels() {
        Card card;
        decks::DrawTextCard(card.face, card.box, QStringLiteral("Wg"));
        checkPicture(card.box.picture(), QSize(109, 109), "card");
    }

    // The card drawn at the screen's density holds edges that the card of
    // density 1, blown up, cannot: it is not a scaled copy. Its text stands
    // at the same logical place.
    void denseCardIsNotTheScaledCard() {
        Card card;
        const QString text = QStringLiteral("Wagon");
        decks::DrawTextCard(card.face, card.box, text);
        const QImage dense = card.box.picture().toImage();
        decks::DrawTextCard(card.face, card.box, text, 1);
        const QImage plain = card.box.picture().toImage();
        QCOMPARE(plain.size(), QSize(109, 109));

        const QImage blownUp =
            plain.scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const qint64 sharp = edgeEnergy(dense);
        const qint64 blurred = edgeEnergy(blownUp);
        QVERIFY2(sharp > blurred * 5 / 4,
                 qPrintable(QString("%1 against %2").arg(sharp).arg(blurred)));

        const QRectF denseInk = inkBounds(dense);
        const QRectF plainInk = inkBounds(plain);
        QVERIFY(!plainInk.isEmpty());
        QVERIFY2(qAbs(denseInk.center().x() - plainInk.center().x()) < 1.5 &&
                     qAbs(denseInk.center().y() - plainInk.center().y()) < 1.5 &&
                     qAbs(denseInk.width() - plainInk.width()) < 3,
                 qPrintable(QString("%1,%2 %3 against %4,%5 %6")
                                .arg(denseInk.center().x())
                                .arg(denseInk.center().y())
                                .arg(denseInk.width())
                                .arg(plainInk.center().x())
                                .arg(plainInk.center().y())
                                .arg(plainInk.width())));
    }

    void programPictures() {
        checkPicture(platform::builtinCardBack(screenRatio()), QSize(111, 111), "back");
        checkPicture(platform::builtinCardFace(screenRatio()), QSize(109, 109), "face");
        checkPicture(platform::onePlayerPicture(screenRatio()), QSize(24, 22), "one player");
        checkPicture(platform::twoPlayersPicture(screenRatio()), QSize(24, 22), "two players");
        const QPixmap icon = platform::programIcon().pixmap(QSize(32, 32), screenRatio());
        QVERIFY(qFuzzyCompare(icon.devicePixelRatio(), screenRatio()));
        QCOMPARE(icon.size(), deviceSquare(32, screenRatio()));

        // A window's icon: up to a window manager's largest, 64, at the
        // screen's density, and one size above it at most.
        QList<int> sides;
        for (const QSize size : platform::programIcon(screenRatio()).availableSizes())
            sides.append(size.width());
        std::sort(sides.begin(), sides.end());
        QCOMPARE(sides.first(), 16);
        QVERIFY2(sides.last() >= 64 * screenRatio(), qPrintable(QString::number(sides.last())));
        sides.removeLast();
        QVERIFY2(sides.last() < 64 * screenRatio(), qPrintable(QString::number(sides.last())));
    }

    void windowPicturesAndFaces() {
        Game g;
        // Photos far larger than a card at any density tried here, so that one
        // decoded at its full size shows.
        const QSize photo(1200, 900);
        QVERIFY(g.addPlainFolder("Photos", 10, photo));
        auto& w = g.load();
        QVERIFY(qFuzzyCompare(w.faces().ratio(), screenRatio()));
        checkPicture(w.imgDefautDos->picture(), QSize(111, 111), "default back");
        checkPicture(w.imgDefautFace->picture(), QSize(109, 109), "default face");
        for (QPushButton* button : w.optJoueur)
            checkPicture(button->icon().pixmap(QSize(24, 22), screenRatio()), QSize(24, 22),
                         "mode button");

        QVERIFY(g.deal("Photos"));
        checkPicture(w.imgDos->picture(), QSize(111, 111), "back");
        const QSize card = decks::cardDeviceSize(screenRatio());
        QVERIFY(photo.width() > 2 * card.width() && photo.height() > 2 * card.height());
        for (int cell = 0; cell < 20; ++cell) {
            const QPixmap& face = w.state().aFaces[cell];
            QVERIFY(qFuzzyCompare(face.devicePixelRatio(), screenRatio()));
            // At least the card's device size, never the photo's full size.
            QVERIFY(face.width() >= card.width() && face.height() >= card.height());
            QVERIFY2(face.width() <= 2 * card.width() && face.height() <= 2 * card.height(),
                     qPrintable(QString("%1 x %2").arg(face.width()).arg(face.height())));
        }

        // The editor's previews too.
        w.xShowEditor();
        checkPicture(w.editorWindow()->pctCarte1->picture(), QSize(109, 109), "preview 1");
        checkPicture(w.editorWindow()->pctCarte2->picture(), QSize(109, 109), "preview 2");
    }

    // Moved to a screen of another density, the editor draws its face and both
    // previews again there, each with the text, font and colour it showed; the
    // main window keeps its own pictures.
    void editorMovedToAnotherDensity() {
        Game g;
        QByteArray ini("[Th\xe8mes]\r\nChiffres=Arial;G;20;0,0,0/200,0,0;[1-12];[21-32]\r\n");
        QVERIFY(fixture::writeBytes(g.programDir() + "/Cartapareil.ini", ini));
        auto& w = g.load();
        w.xShowEditor();
        themes::frmEditeur& editor = *w.editorWindow();
        QVERIFY(qFuzzyCompare(editor.pictureRatio(), screenRatio()));
        editor.selectThemeLine(0);
        editor.setElementValue(2);
        QCOMPARE(editor.pctCarte1->shownText(), QStringLiteral("3"));
        QCOMPARE(editor.pctCarte2->shownText(), QStringLiteral("23"));
        const QRectF ink1 = inkBounds(editor.pctCarte1->picture().toImage());
        const QRectF ink2 = inkBounds(editor.pctCarte2->picture().toImage());
        QVERIFY(!ink1.isEmpty() && !ink2.isEmpty());

        const qreal other = 3;
        editor.RedrawAtRatio(other);
        QCOMPARE(editor.pictureRatio(), other);
        checkPicture(editor.imgDefautFace->picture(), QSize(109, 109), "editor face", other);
        checkPicture(editor.pctCarte1->picture(), QSize(109, 109), "preview 1", other);
        checkPicture(editor.pctCarte2->picture(), QSize(109, 109), "preview 2", other);
        QCOMPARE(editor.pctCarte1->shownText(), QStringLiteral("3"));
        QCOMPARE(editor.pctCarte2->shownText(), QStringLiteral("23"));
        // The same text at the same place, in the same colours: the second
        // card's red, the first one's black.
        const QImage dense1 = editor.pctCarte1->picture().toImage();
        const QImage dense2 = editor.pctCarte2->picture().toImage();
        for (const auto& [before, after] :
             {std::pair{ink1, inkBounds(dense1)}, std::pair{ink2, inkBounds(dense2)}}) {
            QVERIFY2(qAbs(before.center().x() - after.center().x()) < 1.5 &&
                         qAbs(before.center().y() - after.center().y()) < 1.5 &&
                         qAbs(before.width() - after.width()) < 2,
                     qPrintable(QString("%1,%2 %3 against %4,%5 %6")
                                    .arg(after.center().x())
                                    .arg(after.center().y())
                                    .arg(after.width())
                                    .arg(before.center().x())
                                    .arg(before.center().y())
                                    .arg(before.width())));
        }
        const auto reddest = [](const QImage& image) {
            int red = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    red = qMax(red, c.red() - c.green());
                }
            return red;
        };
        QVERIFY(reddest(dense2) > 150);
        QVERIFY(reddest(dense1) < 60);

        // The same ratio again draws nothing anew.
        const qint64 drawn = editor.pctCarte1->picture().cacheKey();
        editor.RedrawAtRatio(other);
        QCOMPARE(editor.pctCarte1->picture().cacheKey(), drawn);
        checkPicture(w.imgDefautFace->picture(), QSize(109, 109), "main window's face");
    }

    void themeCardsOnTheBoard() {
        Game g;
        QByteArray ini("[Th\xe8mes]\r\nChiffres=Arial;G;20;0,0,0/200,0,0;[1-12];[21-32]\r\n");
        QVERIFY(fixture::writeBytes(g.programDir() + "/Cartapareil.ini", ini));
        auto& w = g.load();
        QVERIFY(g.deal("Chiffres"));
        for (int cell = 0; cell < 20; ++cell)
            checkPicture(w.state().aFaces[cell], QSize(109, 109), "text face");
    }

    // Moved to a screen of another density, the window draws everything again
    // there: cards face down stay face down, turned cards show their faces
    // drawn anew, text and photo alike.
    void movedToAnotherDensity_data() {
        QTest::addColumn<bool>("theme");
        QTest::newRow("photos") << false;
        QTest::newRow("texts") << true;
    }
    void movedToAnotherDensity() {
        QFETCH(bool, theme);
        Game g;
        QVERIFY(g.addPlainFolder("Photos", 10, QSize(400, 300)));
        QByteArray ini("[Th\xe8mes]\r\nChiffres=Arial;;20;0,0,0;[1-12];\r\n");
        QVERIFY(fixture::writeBytes(g.programDir() + "/Cartapareil.ini", ini));
        auto& w = g.load();
        QVERIFY(g.deal(theme ? "Chiffres" : "Photos"));
        const auto [first, second] = g.missPair();
        Q_UNUSED(second);
        const int found = g.pairList().at(3).first;
        g.click(found);
        g.click(g.partnerOf(found));
        w.tmrCache_Timer();
        g.click(first);

        const qreal other = 3;
        w.RedrawAtRatio(other);
        QVERIFY(g.settleFaces());
        QCOMPARE(w.faces().ratio(), other);
        QVERIFY(qFuzzyCompare(w.imgDos->picture().devicePixelRatio(), other));
        QVERIFY(qFuzzyCompare(w.imgDefautDos->picture().devicePixelRatio(), other));
        QVERIFY(qFuzzyCompare(w.imgDefautFace->picture().devicePixelRatio(), other));
        QCOMPARE(g.faceUpCount(), 3);
        for (int cell = 0; cell < 20; ++cell) {
            const QPixmap& face = w.state().aFaces[cell];
            QVERIFY(qFuzzyCompare(face.devicePixelRatio(), other));
            const bool up = cell == first || cell == found || cell == g.partnerOf(found);
            QCOMPARE(g.faceDown(cell), !up);
            if (up)
                QVERIFY(g.showsFace(cell));
        }
        // The pair still shares one picture, and the game plays on.
        QVERIFY(w.imgCase[found]->showsSameObject(w.imgCase[g.partnerOf(found)]->picture()));
        g.click(g.partnerOf(first));
        QCOMPARE(w.lblScore->text(), QString("02"));
        QCOMPARE(w.state().iPairsFound, std::int16_t(1));
    }
};

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough");
    QApplication app(argc, argv);
    TestHighDensity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_high_density.moc"
