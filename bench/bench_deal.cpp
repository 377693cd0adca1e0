// One whole folder deal as the window does it: list the folder, deal ten pairs,
// then load each distinct face file once (the two cards of a pair share it).
// Run on ten small pictures and on ten 12-megapixel camera-size photos: decoding
// at card size should make the two cost about the same in time and memory.
//
// Then the main window itself, on ten photos of 400 x 300, 4000 x 3000 and
// 8000 x 6000 pixels (a 48-megapixel phone), each with and without the
// preview a camera embeds, and on ten BMP pictures of 6000 x 5000: the time from the release on the
// deck's line to a board in play, the time until every face is decoded, the longest the event loop
// went without running, and the peak memory. Each folder is dealt in a process of its own, so that
// its peak is its own; the same process first measures an idle event loop as the floor of the
// stall.
//
// The photos are made once, by a child run of this program, so that the memory
// it takes to draw and encode them does not count in the peak reported here.

#include "decks/Faces.h"
#include "decks/Folder.h"
#include "decks/FolderDeal.h"
#include "decks/Names.h"
#include "game/FaceDisplay.h"
#include "game/frmMemory.h"
#include "platform/Pictures.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "support/BackgroundDecode.h"
#include "support/ExifJpeg.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

constexpr int kPhotoCount = 10;

// Smooth colour gradients with grain, so the JPEG encoder has photo-like work
// (and photo-like file sizes) rather than flat areas.
bool makePhotos(const QString& folder, int width, int height, bool withPreview = false,
                bool bmp = false) {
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
        if (bmp) {
            const QString path =
                QStringLiteral("%1/photo%2.bmp").arg(folder).arg(photo, 2, 10, QLatin1Char('0'));
            if (!image.save(path, "BMP"))
                return false;
            continue;
        }
        const QString path =
            QStringLiteral("%1/photo%2.jpg").arg(folder).arg(photo, 2, 10, QLatin1Char('0'));
        QByteArray bytes = fixture::jpegBytes(image, 90);
        if (withPreview) {
            // A camera's preview: 160 x 120, upright.
            const QImage preview =
                image.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            bytes = fixture::withExifPreview(bytes, fixture::jpegBytes(preview, 85), 1);
        }
        QFile file(path);
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

bool makePhotosInChild(const QString& folder, int width, int height, bool withPreview = false,
                       bool bmp = false) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--make-photos"), folder, QString::number(width),
                 QString::number(height), withPreview ? QStringLiteral("1") : QStringLiteral("0"),
                 bmp ? QStringLiteral("bmp") : QStringLiteral("jpg")});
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
            // As the window has them decoded: by the background decoder.
            const QList<QImage> loaded = fixture::DecodeInBackground(paths);
            for (qsizetype i = 0; i < distinct.size(); ++i)
                faces.insert(distinct[i], decks::FaceFromImage(paths[i], loaded[i], 1));
        }
        benchmark::DoNotOptimize(faces);
    }
    state.counters["folder_MB"] = static_cast<double>(bytesOnDisk) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = peakMegabytes();
}

// --- The main window, in a child process ---------------------------------------

constexpr int kWindowDeals = 5;

// Watches the event loop: a precise 2 ms timer, and the longest time between
// two of its ticks.
class StallWatch : public QObject {
public:
    StallWatch() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start() {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_timer.start();
    }
    double stop() {
        m_timer.stop();
        return static_cast<double>(m_longest) / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Deals the folder "Photos" of programDir kWindowDeals times through the main
// window and prints: ready ms, all faces ms, longest stall ms, idle stall ms,
// peak MB.
int measureWindow(const QString& programDir) {
    platform::Timer::setManualMode(true);
    fakes::Platform services;
    game::frmMemory window(programDir, services.services());
    window.Form_Load();
    StallWatch watch;

    // The floor: the same watch on an event loop with nothing to do.
    watch.start();
    {
        QEventLoop idle;
        QTimer::singleShot(300, &idle, &QEventLoop::quit);
        idle.exec();
    }
    const double idleStall = watch.stop();

    std::vector<double> ready, all, stall;
    for (int deal = 0; deal < kWindowDeals; ++deal) {
        window.chkStart_MouseDown();
        int line = -1;
        for (int i = 0; i < window.lstDossiers->lineCount(); ++i) {
            if (decks::NameFromGameListLine(window.lstDossiers->lineText(i)) == "Photos")
                line = i;
        }
        if (line < 0)
            return 2;
        auto* list = window.lstDossiers;
        list->scrollToItem(list->item(line));
        window.lstDossiers_MouseMove(list->visualItemRect(list->item(line)).center());

        QElapsedTimer clock;
        QEventLoop loop;
        double readyMs = 0;
        double allMs = 0;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            const auto& faces = window.faces().loader();
            if (faces.remaining() == 0 && faces.running() == 0) {
                allMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                loop.quit();
            }
        });
        // The release arrives as an event, so the watch sees the deal as the
        // event loop runs it.
        QTimer::singleShot(0, &loop, [&] {
            clock.start();
            window.lstDossiers_MouseUp(Qt::LeftButton);
            readyMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            poll.start();
        });
        watch.start();
        loop.exec();
        stall.push_back(watch.stop());
        ready.push_back(readyMs);
        all.push_back(allMs);
        if (!window.fraJeu->isEnabled())
            return 3;
    }
    std::printf("%.3f %.3f %.3f %.3f %.3f\n", median(ready), median(all),
                *std::max_element(stall.begin(), stall.end()), idleStall, peakMegabytes());
    return 0;
}

void windowDeal(benchmark::State& state, const QString& programDir) {
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--window"), programDir});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the window could not deal the folder");
            return;
        }
        const QStringList figures =
            QString::fromLatin1(child.readAllStandardOutput()).simplified().split(' ');
        if (figures.size() != 5) {
            state.SkipWithError("the child gave no figures");
            return;
        }
        state.SetIterationTime(figures[0].toDouble() / 1000.0);
        state.counters["ready_ms"] = figures[0].toDouble();
        state.counters["all_faces_ms"] = figures[1].toDouble();
        state.counters["stall_ms"] = figures[2].toDouble();
        state.counters["idle_stall_ms"] = figures[3].toDouble();
        state.counters["peak_rss_MB"] = figures[4].toDouble();
    }
}

} // namespace

int main(int argc, char** argv) {
    // QPixmap needs a GUI application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 7 && std::strcmp(argv[1], "--make-photos") == 0) {
        QGuiApplication application(argc, argv);
        return makePhotos(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                          std::strcmp(argv[5], "1") == 0, std::strcmp(argv[6], "bmp") == 0)
                   ? 0
                   : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--window") == 0) {
        QApplication application(argc, argv);
        platform::limitPictureMemory();
        return measureWindow(QString::fromLocal8Bit(argv[2]));
    }

    QGuiApplication application(argc, argv);
    platform::limitPictureMemory();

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

    // Program folders of one deck each, "Photos": three sizes, with and
    // without the camera's preview.
    struct WindowFolder {
        const char* name;
        int width;
        int height;
        bool preview;
        bool bmp;
    };
    const WindowFolder windowFolders[] = {
        {"400x300", 400, 300, false, false},
        {"400x300_preview", 400, 300, true, false},
        {"4000x3000", 4000, 3000, false, false},
        {"4000x3000_preview", 4000, 3000, true, false},
        {"8000x6000", 8000, 6000, false, false},
        {"8000x6000_preview", 8000, 6000, true, false},
        // Read whole before they are scaled: 120 MB each once decoded, just
        // under the limit, so the decoding threads' count sets the peak.
        {"bmp_6000x5000", 6000, 5000, false, true}};
    std::vector<std::unique_ptr<QTemporaryDir>> programDirs;
    std::fputs("Making the window's folders (ten 8000 x 6000 photos take a while)...\n", stderr);
    for (const WindowFolder& folder : windowFolders) {
        programDirs.push_back(std::make_unique<QTemporaryDir>());
        const QString photos = programDirs.back()->path() + QStringLiteral("/Photos");
        if (!programDirs.back()->isValid() || !QDir().mkpath(photos) ||
            !makePhotosInChild(photos, folder.width, folder.height, folder.preview, folder.bmp)) {
            std::fputs("could not make the photos\n", stderr);
            return 1;
        }
        const std::string name = std::string("window_deal/") + folder.name;
        benchmark::RegisterBenchmark(name.c_str(), windowDeal, programDirs.back()->path())
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseManualTime();
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
