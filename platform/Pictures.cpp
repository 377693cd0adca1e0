#include "platform/Pictures.h"

#include "platform/OutsideFile.h"

#include <QImage>
#include <QImageReader>
#include <utility>

namespace platform {

void limitPictureMemory() {
    QImageReader::setAllocationLimit(kPictureMemoryLimitMb);
}

QImage loadImage(const QString& path, QSize shownSize) {
    // Only a regular file is read, as the file opened shows it: opening a FIFO
    // that bears a picture's name would wait for a writer for ever, and a
    // device could be read without end. A link is followed: the pictures lie
    // in a folder the player chose.
    const OpenedFile opened = openOutsideFile(path, Links::Follow);
    if (!opened.file)
        return QImage();
    // The opened file keeps the picture's name, whose suffix helps tell its format.
    QImageReader reader(opened.file.get());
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
        // The cell stretches each side on its own, so each side is bounded on
        // its own: keeping the proportions of a 60000 x 8 strip would ask for a
        // picture hundreds of thousands of pixels wide.
        if (full.isValid() && (full.width() > target.width() || full.height() > target.height()))
            reader.setScaledSize(full.boundedTo(target));
    }
    return reader.read();
}

QPixmap loadPicture(const QString& path, QSize shownSize, qreal ratio) {
    QImage image = loadImage(path, shownSize);
    if (image.isNull())
        return QPixmap();
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image));
}

} // namespace platform
