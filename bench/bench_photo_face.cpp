// The first face of a 48-megapixel camera photo (8000 x 6000, with the
// 160 x 120 preview cameras embed, too small for a card on a screen at 200 %,
// where the photo itself is decoded), against the JPEG decoder's own
// time for it: libjpeg-turbo's djpeg at its smallest scale (-scale 1/8), on the
// same file, in turns with the game's decode so that the machine's drift hits
// both alike. The figure is the median of the ratios (face_ratio); the game's
// steps are timed beside it, to show where any time beyond the decoder's goes.
//
// Needs djpeg (Debian's libjpeg-turbo-progs; tools/setup.sh installs it).

#include "decks/ExifThumbnail.h"
#include "decks/Faces.h"
#include "platform/Pictures.h"
#include "support/ExifJpeg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 6000;

// A photo's grain over smooth colours, fine (+-2) or coarse (+-8): the
// coarse one is far slower to decode, all of it in the decoder itself.
QString makePhoto(const QString& folder, int orientation, bool coarse) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    unsigned state = 12345u;
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain =
                coarse ? static_cast<int>(state >> 28) - 8 : static_cast<int>(state >> 30) - 2;
            line[x] = qRgb((x * 255 / kWidth + grain) & 0xff, (y * 255 / kHeight + grain) & 0xff,
                           ((x + y) * 127 / (kWidth + kHeight) + grain) & 0xff);
        }
    }
    const QImage preview = image.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QByteArray bytes = fixture::withExifPreview(fixture::jpegBytes(image, 90),
                                                      fixture::jpegBytes(preview, 85), orientation);
    const QString path =
        QStringLiteral("%1/photo-%2-%3.jpg").arg(folder).arg(orientation).arg(coarse ? 8 : 2);
    QFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

const QTemporaryDir& folder() {
    static const QTemporaryDir made;
    return made;
}

// The photo upright (orientation 1) or lying on its side (6), made once.
const QString& photo(int orientation, bool coarse) {
    static QMap<int, QString> made;
    const int key = orientation * 2 + (coarse ? 1 : 0);
    if (!made.contains(key) && folder().isValid())
        made.insert(key, makePhoto(folder().path(), orientation, coarse));
    return made[key];
}

double djpegMs(const QString& djpeg, const QString& path) {
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(djpeg, {"-scale", "1/8", "-outfile", "/dev/null", path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

template <typename Work> double timedMs(Work work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void BM_FirstFaceOfAPhoto(benchmark::State& state) {
    const int orientation = static_cast<int>(state.range(0));
    const bool coarse = state.range(1) != 0;
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (djpeg.isEmpty()) {
        state.SkipWithError("no djpeg (Debian package libjpeg-turbo-progs)");
        return;
    }
    const QString& path = photo(orientation, coarse);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the photo");
        return;
    }
    const QSize card = decks::cardDeviceSize(2);
    for (auto _ : state) {
        const double decoder = djpegMs(djpeg, path);
        QImage face;
        const double game = timedMs([&] { face = decks::DecodeFaceImage(path, card); });
        if (decoder <= 0 || face.isNull()) {
            state.SkipWithError("a decode failed");
            return;
        }
        state.SetIterationTime(game / 1000);
        state.counters["djpeg_ms"] = decoder;
        state.counters["face_ms"] = game;
        state.counters["face_ratio"] = game / decoder;
        // The game's steps, one by one.
        state.counters["preview_ms"] = timedMs([&] { (void)decks::ReadExifThumbnail(path); });
        state.counters["load_image_ms"] = timedMs([&] { (void)platform::loadImage(path, card); });
        state.counters["eighth_only_ms"] = timedMs([&] {
            QImageReader reader(path);
            reader.setScaledSize(QSize(kWidth / 8, kHeight / 8));
            (void)reader.read();
        });
        state.counters["face_w"] = face.width();
        state.counters["face_h"] = face.height();
    }
}
// Arguments: the orientation tag, and whether the grain is coarse.
BENCHMARK(BM_FirstFaceOfAPhoto)
    ->Args({1, 0})
    ->Args({6, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->Repetitions(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    platform::limitPictureMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
