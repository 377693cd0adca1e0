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

} // namespace decks
