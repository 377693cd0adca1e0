#include "decks/Faces.h"

#include "platform/Pictures.h"

#include <QByteArray>
#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <vector>

namespace decks {

namespace {

// A face for a file that cannot be decoded: a light card with the file's name.
// Everything on it follows from the name alone, so the two cards of a pair
// (and every game dealing that file) look the same.
QPixmap NameCard(const QString& fileName) {
    const QSize size = cardPictureSize();
    // A stable hash (qHash is seeded per run) picks a pale tint per name, which
    // helps tell two unreadable files apart at a glance.
    const QByteArray utf8 = fileName.toUtf8();
    const quint16 sum = qChecksum(QByteArrayView(utf8));
    const QColor tint = QColor::fromHsv(sum % 360, 40, 250);

    QImage image(size, QImage::Format_RGB32);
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

QPixmap LoadFacePicture(const QString& path) {
    QPixmap picture = platform::loadPicture(path, cardPictureSize());
    if (!picture.isNull())
        return picture;
    return NameCard(QFileInfo(path).fileName());
}

QList<QPixmap> LoadFacePictures(const QStringList& paths) {
    std::vector<QImage> images(static_cast<std::size_t>(paths.size()));
    {
        QThreadPool pool;
        pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
        for (qsizetype i = 0; i < paths.size(); ++i) {
            pool.start([&images, &paths, i] {
                images[static_cast<std::size_t>(i)] =
                    platform::loadImage(paths[i], cardPictureSize());
            });
        }
        pool.waitForDone();
    }
    QList<QPixmap> faces;
    faces.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QImage& image = images[static_cast<std::size_t>(i)];
        faces.append(image.isNull() ? NameCard(QFileInfo(paths[i]).fileName())
                                    : QPixmap::fromImage(image));
    }
    return faces;
}

} // namespace decks
