#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// JPEG files with an embedded preview (an EXIF thumbnail) and an orientation
// tag, written byte by byte as cameras write them.
namespace fixture {

inline QByteArray jpegBytes(const QImage& image, int quality = 90) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

// mainJpeg with an EXIF segment after its start marker: the orientation tag
// in the first directory, the preview in the second; TIFF numbers in Intel
// (little-endian) or Motorola (big-endian) order.
inline QByteArray withExifPreview(const QByteArray& mainJpeg, const QByteArray& previewJpeg,
                                  int orientation, bool bigEndian = false) {
    QByteArray tiff;
    const auto u16 = [&tiff, bigEndian](quint32 v) {
        const char high = char((v >> 8) & 0xFF), low = char(v & 0xFF);
        if (bigEndian)
            tiff.append(high).append(low);
        else
            tiff.append(low).append(high);
    };
    const auto u32 = [&](quint32 v) {
        u16(bigEndian ? v >> 16 : v & 0xFFFF);
        u16(bigEndian ? v & 0xFFFF : v >> 16);
    };
    if (bigEndian)
        tiff.append("MM", 2).append('\0').append('*');
    else
        tiff.append("II*", 3).append('\0');
    u32(8);
    // First directory at 8: one entry, the orientation (SHORT), then the next at 26.
    u16(1);
    u16(0x0112), u16(3), u32(1), u16(quint32(orientation)), u16(0);
    u32(26);
    // Second directory at 26: where the preview is and how long, then no more.
    u16(2);
    u16(0x0201), u16(4), u32(1), u32(56);
    u16(0x0202), u16(4), u32(1), u32(quint32(previewJpeg.size()));
    u32(0);
    tiff.append(previewJpeg);

    QByteArray segment("\xFF\xE1", 2);
    const int length = 2 + 6 + int(tiff.size());
    segment.append(char((length >> 8) & 0xFF)).append(char(length & 0xFF));
    segment.append("Exif\0\0", 6).append(tiff);
    return mainJpeg.left(2) + segment + mainJpeg.mid(2);
}

} // namespace fixture
