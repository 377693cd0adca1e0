#include "platform/Pictures.h"

#include "platform/OutsideFile.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <utility>

namespace platform {

void limitPictureMemory() {
    QImageReader::setAllocationLimit(kPictureMemoryLimitMb);
}

namespace {

// A picture file that gives no more bytes once asked to stop: its decoder
// fails at its next read instead of decoding on.
class StoppableFile final : public QIODevice {
public:
    StoppableFile(QFile& file, const std::atomic<bool>& stop) : m_file(file), m_stop(stop) {}

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file.size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file.seek(pos); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        return m_stop.load(std::memory_order_relaxed) ? -1 : m_file.read(data, maxSize);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile& m_file;
    const std::atomic<bool>& m_stop;
};

} // namespace

QImage loadImage(const QString& path, QSize shownSize) {
    const std::atomic<bool> never{false};
    return loadImage(path, shownSize, never);
}

QImage loadImage(const QString& path, QSize shownSize, const std::atomic<bool>& stop) {
    // Only a regular file is read, as the file opened shows it: opening a FIFO
    // that bears a picture's name would wait for a writer for ever, and a
    // device could be read without end. A link is followed: the pictures lie
    // in a folder the player chose.
    const OpenedFile opened = openOutsideFile(path, Links::Follow);
    if (!opened.file)
        return QImage();
    StoppableFile file(*opened.file, stop);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&file);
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
