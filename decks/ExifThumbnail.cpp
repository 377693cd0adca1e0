#include "decks/ExifThumbnail.h"

#include "platform/OutsideFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTransform>
#include <optional>

namespace decks {

namespace {

// The EXIF segment is at most 64 KB and comes first but for a few small ones.
constexpr qint64 kHeadBytes = 160 * 1024;
// Cameras embed previews of about 160 x 120 pixels, a few of up to a
// screen's size.
constexpr int kLargestPreview = 2048;

// TIFF numbers in the byte order the EXIF block declares.
class TiffReader {
public:
    TiffReader(QByteArrayView tiff, bool bigEndian) : m_tiff(tiff), m_big(bigEndian) {}

    std::optional<quint32> u16(qint64 at) const {
        if (at < 0 || at + 2 > m_tiff.size())
            return std::nullopt;
        const auto b = [&](qint64 i) { return quint32(quint8(m_tiff[at + i])); };
        return m_big ? (b(0) << 8 | b(1)) : (b(1) << 8 | b(0));
    }
    std::optional<quint32> u32(qint64 at) const {
        const auto hi = u16(at + (m_big ? 0 : 2));
        const auto lo = u16(at + (m_big ? 2 : 0));
        if (!hi || !lo)
            return std::nullopt;
        return *hi << 16 | *lo;
    }
    // The value of an entry of type SHORT or LONG, held in the entry itself.
    std::optional<quint32> entryValue(qint64 entry) const {
        const auto type = u16(entry + 2);
        if (!type)
            return std::nullopt;
        if (*type == 3)
            return u16(entry + 8);
        if (*type == 4)
            return u32(entry + 8);
        return std::nullopt;
    }
    // The value of a tag in the directory at offset ifd.
    std::optional<quint32> tag(qint64 ifd, quint32 wanted) const {
        const auto count = u16(ifd);
        if (!count)
            return std::nullopt;
        for (quint32 i = 0; i < *count; ++i) {
            const qint64 entry = ifd + 2 + 12 * qint64(i);
            const auto id = u16(entry);
            if (!id)
                return std::nullopt;
            if (*id == wanted)
                return entryValue(entry);
        }
        return std::nullopt;
    }
    std::optional<quint32> nextDirectory(qint64 ifd) const {
        const auto count = u16(ifd);
        if (!count)
            return std::nullopt;
        return u32(ifd + 2 + 12 * qint64(*count));
    }
    qint64 size() const { return m_tiff.size(); }
    QByteArrayView view() const { return m_tiff; }

private:
    QByteArrayView m_tiff;
    bool m_big;
};

// The TIFF block of the JPEG's EXIF segment; empty when there is none.
QByteArrayView ExifBlock(const QByteArray& head) {
    const auto byte = [&](qint64 i) { return quint8(head[i]); };
    if (head.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return {};
    qint64 at = 2;
    while (at + 4 <= head.size()) {
        if (byte(at) != 0xFF)
            return {};
        const quint8 marker = byte(at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // the picture data starts: no EXIF before it
            return {};
        const qint64 length = qint64(byte(at + 2)) << 8 | byte(at + 3);
        if (length < 2)
            return {};
        const qint64 body = at + 4;
        const qint64 end = at + 2 + length;
        if (marker == 0xE1 && end <= head.size() && length >= 8 &&
            QByteArrayView(head).sliced(body, 6) == QByteArrayView("Exif\0\0", 6))
            return QByteArrayView(head).sliced(body + 6, end - body - 6);
        at = end;
    }
    return {};
}

} // namespace

QImage OrientedAsTagged(const QImage& image, int orientation) {
    // Mirror first, then a quarter turn clockwise, as the tag's eight values
    // combine the two.
    bool mirror = false, flip = false, quarter = false;
    switch (orientation) {
    case 2:
        mirror = true;
        break;
    case 3:
        mirror = flip = true;
        break;
    case 4:
        flip = true;
        break;
    case 5:
        flip = quarter = true;
        break;
    case 6:
        quarter = true;
        break;
    case 7:
        mirror = quarter = true;
        break;
    case 8:
        mirror = flip = quarter = true;
        break;
    default:
        return image;
    }
    QImage turned = image.mirrored(mirror, flip);
    if (quarter)
        turned = turned.transformed(QTransform().rotate(90));
    return turned;
}

QImage ExifThumbnailFromBytes(const QByteArray& head) {
    const QByteArrayView block = ExifBlock(head);
    if (block.size() < 8)
        return QImage();
    bool big = false;
    if (block.first(4) == QByteArrayView("MM\0*", 4))
        big = true;
    else if (block.first(4) != QByteArrayView("II*\0", 4))
        return QImage();
    const TiffReader tiff(block, big);
    const auto first = tiff.u32(4);
    if (!first)
        return QImage();
    const int orientation = int(tiff.tag(*first, 0x0112).value_or(1));
    const auto second = tiff.nextDirectory(*first);
    if (!second || *second == 0)
        return QImage();
    const auto offset = tiff.tag(*second, 0x0201);
    const auto length = tiff.tag(*second, 0x0202);
    if (!offset || !length || *length == 0 || qint64(*offset) + qint64(*length) > tiff.size())
        return QImage();
    const QByteArrayView preview = tiff.view().sliced(*offset, *length);
    // A preview is small; one whose header claims a large picture is refused
    // before anything is allocated for it.
    QByteArray bytes = preview.toByteArray();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "JPG");
    const QSize claimed = reader.size();
    if (!claimed.isValid() || claimed.width() > kLargestPreview ||
        claimed.height() > kLargestPreview)
        return QImage();
    const QImage image = reader.read();
    if (image.isNull())
        return image;
    return OrientedAsTagged(image, orientation);
}

QImage ReadExifThumbnail(const QString& path) {
    // Only a regular file is read, checked on the file opened: a FIFO named
    // like a photo would wait for ever.
    const platform::OpenedFile opened = platform::openOutsideFile(path, platform::Links::Follow);
    if (!opened.file)
        return QImage();
    return ExifThumbnailFromBytes(opened.file->read(kHeadBytes));
}

} // namespace decks
