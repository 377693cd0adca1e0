#include "platform/Pictures.h"

#include <QImage>
#include <QImageReader>

namespace platform {

QImage loadImage(const QString& path, QSize shownSize) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (shownSize.isValid()) {
        const QSize full = reader.size();
        // Only shrink: a small picture is kept as it is and stretched by its cell.
        if (full.isValid() &&
            (full.width() > shownSize.width() * 2 || full.height() > shownSize.height() * 2))
            reader.setScaledSize(full.scaled(shownSize * 2, Qt::KeepAspectRatioByExpanding));
    }
    return reader.read();
}

QPixmap loadPicture(const QString& path, QSize shownSize) {
    const QImage image = loadImage(path, shownSize);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

} // namespace platform
