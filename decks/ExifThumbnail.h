#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The preview a camera embeds in a JPEG (the EXIF thumbnail).
namespace decks {

// The embedded preview of a JPEG file, turned upright as the photo's
// orientation tag says; a null image when the file has none or it cannot be
// decoded. Reads only the file's first segments, never the photo itself.
QImage ReadExifThumbnail(const QString& path);

// The same from the first bytes of a file (at least its EXIF segment).
QImage ExifThumbnailFromBytes(const QByteArray& head);

// A picture turned as an EXIF orientation (1 to 8) says; others leave it as it is.
QImage OrientedAsTagged(const QImage& image, int orientation);

} // namespace decks
