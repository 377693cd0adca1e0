#include "platform/Artwork.h"

#include <QBitmap>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace platform {

int devicePixels(qreal side, qreal ratio) {
    return qMax(1, qRound(side * ratio));
}

namespace {

// An empty picture of a logical size at a device pixel ratio; painting on it
// is in logical units.
QPixmap blankPicture(int width, int height, qreal ratio) {
    QPixmap picture(devicePixels(width, ratio), devicePixels(height, ratio));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace

QPixmap builtinCardBack(qreal ratio) {
    // One picture object per ratio, however often it is asked for.
    static QHash<int, QPixmap> backs;
    const int key = qRound(ratio * 1000);
    if (const auto found = backs.constFind(key); found != backs.constEnd())
        return *found;
    const int side = devicePixels(111, ratio);
    QImage image(side, side, QImage::Format_RGB32);
    // A fixed fine weave, so that every run draws the same back; on a denser
    // screen each thread of it covers the same area, drawn with whole pixels.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int u = static_cast<int>(x / ratio);
            const int v = static_cast<int>(y / ratio);
            const int weave = ((u + v) % 4 == 0 ? 10 : 0) + ((u - v + 400) % 6 == 0 ? 6 : 0) +
                              ((u * 7 + v * 13) % 5);
            image.setPixel(x, y, qRgb(166 + weave, 190 + weave, 164 + weave));
        }
    }
    image.setDevicePixelRatio(ratio);
    const QPixmap back = QPixmap::fromImage(image);
    backs.insert(key, back);
    return back;
}

QPixmap builtinCardFace(qreal ratio) {
    QPixmap face = blankPicture(109, 109, ratio);
    face.fill(QColor(214, 240, 200));
    QPainter painter(&face);
    painter.setPen(QPen(QColor(70, 140, 60), 4));
    painter.drawRect(QRectF(2, 2, 105, 105));
    return face;
}

static void drawPerson(QPainter& painter, QPointF at, QColor colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(at.x() - 3.5, at.y(), 7, 7));
    QPainterPath body;
    body.addRoundedRect(QRectF(at.x() - 6, at.y() + 8, 12, 10), 5, 5);
    painter.drawPath(body);
}

QPixmap onePlayerPicture(qreal ratio) {
    QPixmap picture = blankPicture(24, 22, ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawPerson(painter, QPointF(12, 2), QColor(33, 138, 189));
    return picture;
}

QPixmap twoPlayersPicture(qreal ratio) {
    QPixmap picture = blankPicture(24, 22, ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawPerson(painter, QPointF(7, 2), QColor(33, 138, 189));
    drawPerson(painter, QPointF(17, 3), QColor(222, 158, 24));
    return picture;
}

// A robot of the same height as a person: a square head with an antenna and
// two eyes, a square body with a panel.
static void drawRobot(QPainter& painter, QPointF at, QColor colour) {
    painter.setPen(QPen(colour, 1.2));
    painter.drawLine(QPointF(at.x(), at.y() + 1.5), QPointF(at.x(), at.y() - 0.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(at.x(), at.y() - 0.8), 1.3, 1.3);
    painter.drawRoundedRect(QRectF(at.x() - 4.5, at.y() + 1, 9, 6.5), 1.5, 1.5);
    painter.drawRoundedRect(QRectF(at.x() - 6, at.y() + 8.5, 12, 9.5), 1.5, 1.5);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(at.x() - 2, at.y() + 4), 1.2, 1.2);
    painter.drawEllipse(QPointF(at.x() + 2, at.y() + 4), 1.2, 1.2);
    painter.drawRect(QRectF(at.x() - 2.5, at.y() + 11, 5, 2));
}

QPixmap playerAndRobotPicture(qreal ratio) {
    QPixmap picture = blankPicture(24, 22, ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawPerson(painter, QPointF(7, 2), QColor(33, 138, 189));
    drawRobot(painter, QPointF(17, 3), QColor(222, 158, 24));
    return picture;
}

const QCursor& pointingHand() {
    static const QCursor cursor = [] {
        QPixmap hand(32, 32);
        hand.fill(Qt::transparent);
        QPainter painter(&hand);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        // Index finger up, its tip at (5, 0), the fist below it.
        outline.moveTo(3, 2);
        outline.quadTo(5, -1, 7, 2);
        outline.lineTo(7, 11);
        outline.quadTo(9, 9, 11, 11);
        outline.quadTo(13, 9, 15, 11.5);
        outline.quadTo(17, 10, 19, 12.5);
        outline.lineTo(19, 20);
        outline.quadTo(18, 25, 14, 26);
        outline.lineTo(7, 26);
        outline.quadTo(3, 22, 0.5, 15);
        outline.quadTo(1, 13, 3, 15);
        outline.closeSubpath();
        painter.setBrush(Qt::white);
        painter.setPen(QPen(Qt::black, 1.2));
        painter.drawPath(outline);
        return QCursor(hand, 5, 0);
    }();
    return cursor;
}

QPixmap programIconPicture(int side) {
    QPixmap icon(side, side);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Drawn on a 32-unit grid, the same drawing as the hand-made scalable icon.
    painter.scale(side / 32.0, side / 32.0);
    painter.setPen(QPen(QColor(70, 140, 60), 1.5));
    painter.setBrush(QColor(168, 184, 170));
    painter.drawRoundedRect(QRectF(2, 5, 16, 22), 3, 3);
    painter.setBrush(QColor(214, 240, 200));
    painter.drawRoundedRect(QRectF(13, 3, 16, 22), 3, 3);
    QFont mark(QStringLiteral("DejaVu Sans"));
    mark.setPixelSize(16);
    mark.setBold(true);
    painter.setFont(mark);
    painter.setPen(QColor(200, 40, 40));
    painter.drawText(QRectF(13, 3, 16, 22), Qt::AlignCenter, QStringLiteral("?"));
    return icon;
}

QIcon programIcon(qreal ratio) {
    // The large sizes would cost more memory and time than the whole window.
    const qreal largestShown = 64 * qMax<qreal>(ratio, 1);
    QIcon icon;
    for (const int side : kProgramIconSides) {
        icon.addPixmap(programIconPicture(side));
        if (side >= largestShown)
            break;
    }
    return icon;
}

} // namespace platform
