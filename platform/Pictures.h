#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <atomic>

namespace platform {

// The most memory one decoded picture may take. A header can claim any size
// (60000 x 60000 pixels is 14 GB, and still 225 MB at the JPEG decoder's
// smallest scale): the reader refuses to allocate beyond this and the picture
// counts as one that cannot be decoded. A 12-megapixel photo decoded whole
// takes 48 MB.
constexpr int kPictureMemoryLimitMb = 128;

// Puts that limit on every picture reader of the program, on every thread.
// Called once at start-up, before any picture is read: Qt keeps the limit in
// one setting that the decoding threads read.
void limitPictureMemory();

// Loads a BMP, GIF or JPEG picture. When shownSize is valid the picture is
// decoded straight at about that size, so that a camera photo costs no more
// than an icon. Gives a null pixmap when the file cannot be decoded.
// The pixmap carries the device pixel ratio it is drawn for.
QPixmap loadPicture(const QString& path, QSize shownSize = QSize(), qreal ratio = 1);

// The same as an image, which unlike a pixmap may be decoded on a worker thread.
QImage loadImage(const QString& path, QSize shownSize = QSize());
// The same, giving up with a null image at its next read of the file once
// stop is set: a picture that claims to be huge decodes for seconds, and a
// game that no longer wants it does not wait for the end.
QImage loadImage(const QString& path, QSize shownSize, const std::atomic<bool>& stop);

} // namespace platform
