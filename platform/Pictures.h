#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace platform {

// Loads a BMP, GIF or JPEG picture. When shownSize is valid the picture is
// decoded straight at about that size, so that a camera photo costs no more
// than an icon. Gives a null pixmap when the file cannot be decoded.
// The pixmap carries the device pixel ratio it is drawn for.
QPixmap loadPicture(const QString& path, QSize shownSize = QSize(), qreal ratio = 1);

// The same as an image, which unlike a pixmap may be decoded on a worker thread.
QImage loadImage(const QString& path, QSize shownSize = QSize());

} // namespace platform
