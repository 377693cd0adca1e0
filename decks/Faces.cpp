#include "decks/Faces.h"

#include "decks/ExifThumbnail.h"
#include "platform/Artwork.h"
#include "platform/OutsideFile.h"
#include "platform/Pictures.h"

#include <QByteArray>
#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <utility>

namespace decks {

namespace {

// A face for a file that cannot be decoded: a light card with the file's name.
// Everything on it follows from the name alone, so the two cards of a pair
// (and every game dealing that file) look the same.
QPixmap NameCard(const QString& fileName, qreal ratio) {
    const QSize size = cardPictureSize();
    // A stable hash (qHash is seeded per run) picks a pale tint per name, which
    // helps tell two unreadable files apart at a glance.
    const QByteArray utf8 = fileName.toUtf8();
    const quint16 sum = qChecksum(QByteArrayView(utf8));
    const QColor tint = QColor::fromHsv(sum % 360, 40, 250);

    QImage image(cardDeviceSize(ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(tint);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(QColor(150, 150, 150), 2));
    painter.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    const QRect textArea(6, 6, size.width() - 12, size.height() - 12);
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextWrapAnywhere, fileName);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

QSize cardDeviceSize(qreal ratio) {
    const QSize card = cardPictureSize();
    return QSize(platform::devicePixels(card.width(), ratio),
                 platform::devicePixels(card.height(), ratio));
}

QImage DecodeFaceImage(const QString& path, QSize deviceSize) {
    const std::atomic<bool> never{false};
    return DecodeFaceImage(path, deviceSize, never);
}

QImage DecodeFaceImage(const QString& path, QSize deviceSize, const std::atomic<bool>& stop) {
    // A camera's preview is a few kilobytes to read where the photo is
    // megabytes: it serves whenever it is as large as the card on screen.
    const QImage preview = ReadExifThumbnail(path);
    if (!preview.isNull() && preview.width() >= deviceSize.width() &&
        preview.height() >= deviceSize.height())
        return preview;
    return platform::loadImage(path, deviceSize, stop);
}

QPixmap FaceFromImage(const QString& path, QImage image, qreal ratio) {
    if (image.isNull())
        return NameCard(QFileInfo(path).fileName(), ratio);
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image));
}

bool DecodesSlowly(const QString& path, QSize deviceSize) {
    // About 20 ms to decode at card size on one core of a 2020 laptop.
    constexpr qint64 kQuickPixels = 4'000'000;
    const platform::OpenedFile opened = platform::openOutsideFile(path, platform::Links::Follow);
    if (!opened.file)
        return false;
    const QImage preview = ReadExifThumbnail(path);
    if (!preview.isNull() && preview.width() >= deviceSize.width() &&
        preview.height() >= deviceSize.height())
        return false;
    const QSize size = QImageReader(opened.file.get()).size();
    return size.isValid() && qint64(size.width()) * size.height() > kQuickPixels;
}

QPixmap LoadBackPicture(const QString& path, qreal ratio) {
    QImage image = DecodeFaceImage(path, cardDeviceSize(ratio));
    if (image.isNull())
        return QPixmap();
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image));
}

QPixmap LoadFacePicture(const QString& path, qreal ratio) {
    return FaceFromImage(path, DecodeFaceImage(path, cardDeviceSize(ratio)), ratio);
}

} // namespace decks
