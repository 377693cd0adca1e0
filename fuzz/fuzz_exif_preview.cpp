// The reader of a camera's embedded preview on any bytes: it never reads
// outside them, and a preview it gives is never larger than a preview can be.

#include "FuzzCheck.h"
#include "decks/ExifThumbnail.h"

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QImage preview = decks::ExifThumbnailFromBytes(bytes);
    if (!preview.isNull())
        FUZZ_CHECK(preview.width() <= 2048 && preview.height() <= 2048);
    return 0;
}
