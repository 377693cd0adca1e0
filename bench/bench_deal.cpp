// One whole folder deal as the window does it: list the folder, deal ten pairs,
// then load each distinct face file once (the two cards of a pair share it).
// Run on ten small pictures and on ten 12-megapixel camera-size photos: decoding
// at card size should make the two cost about the same in time and memory.
//
// The photos are made once, by a child run of this program, so that the memory
// it takes to draw and encode them does not count in the peak reported here.

#include "decks/Faces.h"
#include "decks/Folder.h"
#include "decks/FolderDeal.h"
#include "platform/Random.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <utility>

namespace {

constexpr int kPhotoCount = 10;

// Smooth colour gradients with grain, so the JPEG encoder has photo-like work
// (and photo-like file sizes) rather than flat areas.
bool makePhotos(const QString& folder, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    unsigned state = 12345u;
    for (int photo = 0; photo < kPhotoCount; ++photo) {
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                state = state * 1664525u + 1013904223u;
                const int grain = static_cast<int>(state >> 28) - 8;
                const int r = (x * 255 / width + photo * 40 + grain) & 0xff;
                const int g = (y * 255 / height + grain) & 0xff;
                const int b = ((x + y) * 127 / (width + height) + photo * 25 + grain) & 0xff;
                line[x] = qRgb(r, g, b);
            }
        }
        const QString path =
            QStringLiteral("%1/photo%2.jpg").arg(folder).arg(photo, 2, 10, QLatin1Char('0'));
        if (!image.save(path, "JPG", 90))
            return false;
    }
    return true;
}

bool makePhotosInChild(const QString& folder, int width, int height) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--make-photos"), folder, QString::number(width), QString::number(height)});
    return child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit &&
           child.exitCode() == 0;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
}

enum class Loading { OneByOne, SideBySide };

void dealOnce(benchmark::State& state, const QString& folder, Loading loading) {
    platform::SystemRandom random;
    qint64 bytesOnDisk = 0;
    for (const QString& name : decks::PictureFiles(folder))
        bytesOnDisk += QFileInfo(folder + QLatin1Char('/') + name).size();

    for (auto _ : state) {
        random.seedFromTime();
        const QStringList files = decks::PictureFiles(folder);
        const decks::FolderDeal deal =
            decks::DealFolder(folder, files, random, [] { QCoreApplication::processEvents(); });
        if (!deal.complete) {
            state.SkipWithError("the folder could not supply ten pairs");
            break;
        }
        QHash<QString, QPixmap> faces;
        if (loading == Loading::OneByOne) {
            for (const QString& file : deal.faceFiles) {
                if (!faces.contains(file))
                    faces.insert(file, decks::LoadFacePicture(folder + QLatin1Char('/') + file));
            }
        } else {
            QStringList distinct;
            for (const QString& file : deal.faceFiles) {
                if (!distinct.contains(file))
                    distinct << file;
            }
            QStringList paths;
            for (const QString& file : distinct)
                paths << folder + QLatin1Char('/') + file;
            const QList<QPixmap> loaded = decks::LoadFacePictures(paths);
            for (qsizetype i = 0; i < distinct.size(); ++i)
                faces.insert(distinct[i], loaded[i]);
        }
        benchmark::DoNotOptimize(faces);
    }
    state.counters["folder_MB"] = static_cast<double>(bytesOnDisk) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = peakMegabytes();
}

} // namespace

int main(int argc, char** argv) {
    // QPixmap needs a GUI application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 5 && std::strcmp(argv[1], "--make-photos") == 0) {
        QGuiApplication application(argc, argv);
        return makePhotos(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]))
                   ? 0
                   : 1;
    }

    QGuiApplication application(argc, argv);

    QTemporaryDir small;
    QTemporaryDir large;
    std::fputs("Making ten 400 x 300 and ten 4000 x 3000 photos...\n", stderr);
    if (!small.isValid() || !large.isValid() || !makePhotosInChild(small.path(), 400, 300) ||
        !makePhotosInChild(large.path(), 4000, 3000)) {
        std::fputs("could not make the photos\n", stderr);
        return 1;
    }

    // Registered small first: the peak memory of the large runs then shows
    // what the large photos add, if anything.
    const std::pair<const char*, QString> folders[] = {{"photos_400x300", small.path()},
                                                       {"photos_4000x3000", large.path()}};
    const std::pair<const char*, Loading> loadings[] = {{"one_by_one", Loading::OneByOne},
                                                        {"side_by_side", Loading::SideBySide}};
    for (const auto& [folderName, folder] : folders) {
        for (const auto& [loadingName, loading] : loadings) {
            const std::string name = std::string("deal/") + folderName + "/" + loadingName;
            benchmark::RegisterBenchmark(name.c_str(), dealOnce, folder, loading)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime() // CPU counts the decoding threads too
                ->UseRealTime();
        }
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
