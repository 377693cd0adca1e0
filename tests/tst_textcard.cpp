// The text card renderer, checked on its pixels.
#include "decks/TextCard.h"
#include "platform/Artwork.h"
#include "platform/Fonts.h"
#include "platform/ImageCell.h"
#include "platform/PictureBox.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtTest>

namespace {

const QColor kPaper(255, 255, 255);
const QColor kInk(200, 0, 0);

QPixmap plainPicture(QSize size, const QColor& colour) {
    QPixmap picture(size);
    picture.fill(colour);
    return picture;
}

QImage asImage(const QPixmap& picture) {
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

// A pixel that the ink has touched, against the white paper.
bool inked(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return c.green() < 200;
}

// The columns and rows that hold ink: left, right, top, bottom; -1 when none.
QRect inkBounds(const QImage& image) {
    int left = -1, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!inked(image, x, y))
                continue;
            if (left < 0 || x < left)
                left = x;
            if (x > right)
                right = x;
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return left < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The largest difference of one colour channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = qMax(largest, qAbs(p.red() - q.red()));
            largest = qMax(largest, qAbs(p.green() - q.green()));
            largest = qMax(largest, qAbs(p.blue() - q.blue()));
        }
    }
    return largest;
}

// The text written on a white canvas larger than the card by `margin` on every
// side, at the place that centres it there, then the card-sized middle cut out:
// what a card centred and cut equally on both sides must show.
QImage centredOnLargerCanvas(const QString& text, const QFont& box, int margin) {
    const int side = decks::kTextCardSize + 2 * margin;
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(kPaper);
    QPainter painter(&canvas);
    QFont font = box;
    font.setStyleStrategy(QFont::PreferAntialias);
    painter.setFont(font);
    painter.setPen(kInk);
    const QFontMetricsF metrics(font, &canvas);
    const qreal x = (side - metrics.horizontalAdvance(text)) * 0.5;
    const qreal y = (side - metrics.height()) * 0.5;
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
    painter.end();
    return canvas.copy(margin, margin, decks::kTextCardSize, decks::kTextCardSize)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class tst_TextCard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::installFontSubstitutions(); }
    void init();
    void cleanup();

    void emptyTextGivesTheBareFace();
    void textIsCentredInTheBoxColour();
    void wideTextIsCutEquallyOnBothSides();
    void tallTextIsCutEquallyAtTopAndBottom();
    void earlierFaceNeverChanges();
    void textFollowsTheBoxFont();
    void textIsAntialiased();
    void faceOfAnotherSizeFillsTheCard();
    void boxShowsItsPicture();

private:
    platform::ImageCell* face = nullptr;
    platform::PictureBox* box = nullptr;
};

void tst_TextCard::init() {
    face = new platform::ImageCell;
    face->setPicture(plainPicture(QSize(109, 109), kPaper));
    box = new platform::PictureBox;
    box->resize(109, 109);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    box->setFont(font);
    box->setForeColor(kInk);
}

void tst_TextCard::cleanup() {
    delete face;
    delete box;
}

void tst_TextCard::emptyTextGivesTheBareFace() {
    face->setPicture(platform::builtinCardFace());
    decks::DrawTextCard(*face, *box, QString());
    QCOMPARE(box->picture().size(), QSize(109, 109));
    QCOMPARE(asImage(box->picture()), asImage(platform::builtinCardFace()));
}

void tst_TextCard::textIsCentredInTheBoxColour() {
    decks::DrawTextCard(*face, *box, QStringLiteral("HH"));
    const QImage image = asImage(box->picture());
    QCOMPARE(image.size(), QSize(109, 109));
    const QRect ink = inkBounds(image);
    QVERIFY(ink.isValid());
    // H has nearly no side bearing difference, so its ink sits in the middle.
    QVERIFY2(qAbs(ink.left() - (108 - ink.right())) <= 2,
             qPrintable(QStringLiteral("left %1 right %2").arg(ink.left()).arg(ink.right())));
    // The line (ascent and descent) is centred: capitals sit a bit above the middle.
    const int middle = (ink.top() + ink.bottom()) / 2;
    QVERIFY(middle >= 44 && middle <= 56);
    // The darkest pixel is the box's text colour.
    QColor darkest = kPaper;
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            if (image.pixelColor(x, y).green() < darkest.green())
                darkest = image.pixelColor(x, y);
        }
    }
    QCOMPARE(darkest, kInk);
}

void tst_TextCard::wideTextIsCutEquallyOnBothSides() {
    const QString text = QStringLiteral("Anticonstitutionnellement");
    // Underlined, so that the line is ink from its first pixel to its last.
    QFont font = box->font();
    font.setUnderline(true);
    box->setFont(font);
    decks::DrawTextCard(*face, *box, text);
    const QImage card = asImage(box->picture());
    QVERIFY(QFontMetricsF(box->font()).horizontalAdvance(text) > 2 * 109);

    // Ink runs into both edges...
    bool leftEdge = false, rightEdge = false;
    for (int y = 0; y < 109; ++y) {
        leftEdge = leftEdge || inked(card, 0, y);
        rightEdge = rightEdge || inked(card, 108, y);
    }
    QVERIFY(leftEdge);
    QVERIFY(rightEdge);
    // ...and the card is the middle of the whole line.
    QCOMPARE(largestDifference(card, centredOnLargerCanvas(text, box->font(), 200)), 0);
}

void tst_TextCard::tallTextIsCutEquallyAtTopAndBottom() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(160);
    box->setFont(font);
    const QString text = QStringLiteral("|");
    QVERIFY(QFontMetricsF(font).height() > 109);
    decks::DrawTextCard(*face, *box, text);
    const QImage card = asImage(box->picture());
    bool top = false, bottom = false;
    for (int x = 0; x < 109; ++x) {
        top = top || inked(card, x, 0);
        bottom = bottom || inked(card, x, 108);
    }
    QVERIFY(top);
    QVERIFY(bottom);
    QCOMPARE(largestDifference(card, centredOnLargerCanvas(text, font, 100)), 0);
}

void tst_TextCard::earlierFaceNeverChanges() {
    decks::DrawTextCard(*face, *box, QStringLiteral("un"));
    const QPixmap first = box->picture();
    const QImage firstPixels = asImage(first);

    box->setForeColor(QColor(0, 0, 255));
    decks::DrawTextCard(*face, *box, QStringLiteral("deux"));
    const QPixmap second = box->picture();

    QVERIFY(first.cacheKey() != second.cacheKey());
    QCOMPARE(asImage(first), firstPixels);
    QVERIFY(asImage(second) != firstPixels);
    // An empty text also leaves a new picture.
    decks::DrawTextCard(*face, *box, QString());
    QVERIFY(box->picture().cacheKey() != second.cacheKey());
    QVERIFY(box->picture().cacheKey() != face->picture().cacheKey());
}

void tst_TextCard::textFollowsTheBoxFont() {
    decks::DrawTextCard(*face, *box, QStringLiteral("ab"));
    const QRect small = inkBounds(asImage(box->picture()));

    QFont large = box->font();
    large.setPixelSize(40);
    box->setFont(large);
    decks::DrawTextCard(*face, *box, QStringLiteral("ab"));
    const QRect big = inkBounds(asImage(box->picture()));
    QVERIFY(big.width() > small.width() * 3 / 2);

    // Underline adds a line of ink below the letters.
    QFont underlined = large;
    underlined.setUnderline(true);
    box->setFont(underlined);
    decks::DrawTextCard(*face, *box, QStringLiteral("ab"));
    const QRect withLine = inkBounds(asImage(box->picture()));
    QVERIFY(withLine.bottom() > big.bottom());
}

void tst_TextCard::textIsAntialiased() {
    decks::DrawTextCard(*face, *box, QStringLiteral("O"));
    const QImage image = asImage(box->picture());
    int blended = 0;
    for (int y = 0; y < 109; ++y) {
        for (int x = 0; x < 109; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c != kPaper && c != kInk)
                ++blended;
        }
    }
    QVERIFY(blended > 10);
}

void tst_TextCard::faceOfAnotherSizeFillsTheCard() {
    // A face of 218 x 218: left half blue, right half green.
    QPixmap big(218, 218);
    big.fill(QColor(0, 0, 255));
    {
        QPainter painter(&big);
        painter.fillRect(109, 0, 109, 218, QColor(0, 255, 0));
    }
    face->setPicture(big);
    decks::DrawTextCard(*face, *box, QString());
    const QImage card = asImage(box->picture());
    QCOMPARE(card.size(), QSize(109, 109));
    QCOMPARE(card.pixelColor(10, 100), QColor(0, 0, 255));
    QCOMPARE(card.pixelColor(100, 10), QColor(0, 255, 0));
}

void tst_TextCard::boxShowsItsPicture() {
    decks::DrawTextCard(*face, *box, QStringLiteral("vu"));
    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(0, 0, 109, 109), asImage(box->picture()));
}

QTEST_MAIN(tst_TextCard)
#include "tst_textcard.moc"
