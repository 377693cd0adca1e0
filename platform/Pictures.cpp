#include "platform/Pictures.h"

#include <QImage>
#include <QImageReader>

namespace platform {

QImage loadImage(const QString& path, QSize shownSize) {
    QImageReader reader(path);
    // A camera photo is shown the way up it was taken, as its orientation tag says.
    reader.setAutoTransform(true);
    if (shownSize.isValid()) {
        // The decoder scales the picture as stored, before it is turned upright:
        // a photo lying on its side is measured against the shown size turned too.
        const bool turned =
            reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize target = turned ? shownSize.transposed() * 2 : shownSize * 2;
        const QSize full = reader.size();
        // Only shrink: a small picture is kept as it is and stretched by its cell.
        if (full.isValid() && (full.width() > target.width() || full.height() > target.height()))
            reader.setScaledSize(full.scaled(target, Qt::KeepAspectRatioByExpanding));
    }
    return reader.read();
}

QPixmap loadPicture(const QString& path, QSize shownSize) {
    const QImage image = loadImage(path, shownSize);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

} // namespace platform
