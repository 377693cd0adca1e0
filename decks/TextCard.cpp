#include "decks/TextCard.h"

#include "platform/Artwork.h"
#include "platform/ImageCell.h"
#include "platform/PictureBox.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace decks {

void DrawTextCard(const platform::ImageCell& imgDefautFace, platform::PictureBox& box,
                  const QString& text, qreal ratio) {
    const QSizeF card(kTextCardSize, kTextCardSize);
    if (ratio <= 0)
        ratio = box.devicePixelRatioF();

    // Drawn on an image of its own every time: the picture a caller took from
    // the box after an earlier call is never painted over.
    const int side = platform::devicePixels(kTextCardSize, ratio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A face of another size (a face_defaut.jpg of any size) fills the card, as
    // the built-in face does.
    const QPixmap& face = imgDefautFace.picture();
    if (!face.isNull())
        painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(image.deviceIndependentSize())), face,
                           QRectF(face.rect()));

    if (!text.isEmpty()) {
        QFont font = box.font();
        font.setStyleStrategy(QFont::PreferAntialias);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(box.foreColor());
        // One line centred on the card; a line wider or taller than the card
        // starts before its edge and is cut equally on both sides.
        const QFontMetricsF metrics(font, &image);
        const qreal width = metrics.horizontalAdvance(text);
        const qreal height = metrics.height();
        const qreal x = (card.width() - width) * 0.5;
        const qreal y = (card.height() - height) * 0.5;
        painter.drawText(QPointF(x, y + metrics.ascent()), text);
    }
    painter.end();

    box.setPicture(QPixmap::fromImage(image));
    box.setShownText(text);
    box.update();
}

namespace {

// The room a word has: the card less a margin each side.
constexpr qreal kWordMargin = 7;
constexpr int kLargestWord = 30; // pixels: a short word fills the card's width
constexpr int kSmallestOneLine = 18;
constexpr int kSmallestTwoLines = 13;

QFont WordFont(int pixelSize) {
    QFont font(kWordFontFamily);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

bool Fits(const QFont& font, const QStringList& lines) {
    const QFontMetricsF metrics(font);
    const qreal room = kTextCardSize - 2 * kWordMargin;
    for (const QString& line : lines) {
        if (metrics.horizontalAdvance(line) > room)
            return false;
    }
    return metrics.lineSpacing() * lines.size() <= room;
}

// The word cut in two at the blank nearest its middle; none without a blank.
QStringList TwoLines(const QString& word) {
    qsizetype best = -1;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] == u' ' &&
            (best < 0 || qAbs(word.size() - 2 * i) < qAbs(word.size() - 2 * best)))
            best = i;
    }
    if (best <= 0)
        return {};
    return {word.left(best), word.mid(best + 1)};
}

} // namespace

WordLayout LayOutWord(const QString& word) {
    const QStringList one{word};
    for (int size = kLargestWord; size >= kSmallestOneLine; --size) {
        if (Fits(WordFont(size), one))
            return {WordFont(size), one};
    }
    const QStringList two = TwoLines(word);
    if (!two.isEmpty()) {
        for (int size = kLargestWord; size >= kSmallestTwoLines; --size) {
            if (Fits(WordFont(size), two))
                return {WordFont(size), two};
        }
    }
    // A long word without a blank: smaller until it fits.
    const QStringList& lines = two.isEmpty() ? one : two;
    const int from = two.isEmpty() ? kSmallestOneLine : kSmallestTwoLines;
    for (int size = from - 1; size > 1; --size) {
        if (Fits(WordFont(size), lines))
            return {WordFont(size), lines};
    }
    return {WordFont(1), lines};
}

QPixmap DrawWordCard(const QString& word, qreal ratio) {
    if (ratio <= 0)
        ratio = 1;
    const int side = platform::devicePixels(kTextCardSize, ratio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A plain light face whatever face_defaut.jpg shows, so that the word
    // always stands out.
    image.fill(QColor(255, 253, 242));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(QColor(190, 184, 160), 1.5));
    painter.drawRect(QRectF(1, 1, kTextCardSize - 2, kTextCardSize - 2));

    const WordLayout layout = LayOutWord(word);
    painter.setFont(layout.font);
    painter.setPen(QColor(25, 25, 40));
    const QFontMetricsF metrics(layout.font);
    const qreal height = metrics.lineSpacing() * layout.lines.size();
    qreal y = (kTextCardSize - height) * 0.5;
    for (const QString& line : layout.lines) {
        const qreal x = (kTextCardSize - metrics.horizontalAdvance(line)) * 0.5;
        painter.drawText(QPointF(x, y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
    painter.end();
    return QPixmap::fromImage(std::move(image));
}

} // namespace decks
