// Start-up on a program folder of 5,000 sub-folders, of which five are decks:
// the folder scan alone, and the main window's whole load (fonts, default
// pictures, game list) as the player waits for it. It should stay well under
// a second.
//
// The other folders are what a crowded disk holds: empty ones, ones with a
// single picture, ones with nine pictures and a back (one short of a deck).
// Their files are empty: the scan lists names and never opens a picture.

#include "decks/Folder.h"
#include "game/frmMemory.h"
#include "platform/Fonts.h"
#include "platform/Timer.h"
#include "settings/modReadWriteINI.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kFolderCount = 5000;
constexpr int kDeckCount = 5;

bool touch(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// The program folder, made once for all runs; empty when it could not be made.
QString programFolder() {
    static QTemporaryDir dir;
    static const bool made = [] {
        if (!dir.isValid())
            return false;
        QImage picture(8, 8, QImage::Format_RGB32);
        for (int i = 0; i < kFolderCount; ++i) {
            const QString folder =
                dir.path() + QStringLiteral("/Dossier %1").arg(i, 4, 10, QLatin1Char('0'));
            if (!QDir().mkpath(folder))
                return false;
            if (i < kDeckCount) {
                for (int p = 0; p < 10; ++p) {
                    picture.fill(QColor::fromHsv(p * 36, 200, 200));
                    if (!picture.save(folder + QStringLiteral("/image%1.bmp").arg(p)))
                        return false;
                }
                continue;
            }
            const int files = i % 3 == 0 ? 0 : (i % 3 == 1 ? 1 : 9);
            for (int p = 0; p < files; ++p) {
                if (!touch(folder + QStringLiteral("/photo%1.jpg").arg(p)))
                    return false;
            }
            if (files == 9 && !touch(folder + QStringLiteral("/dos.jpg")))
                return false;
        }
        return true;
    }();
    return made ? dir.path() : QString();
}

void BM_ScanFiveThousandFolders(benchmark::State& state) {
    const QString root = programFolder();
    if (root.isEmpty()) {
        state.SkipWithError("cannot make the program folder");
        return;
    }
    int decks = 0;
    for (auto _ : state) {
        decks = 0;
        for (const QString& folder : decks::SubFolders(root)) {
            if (decks::CountFacePictures(decks::PictureFiles(root + QLatin1Char('/') + folder)) >=
                decks::kMinimumPictures)
                ++decks;
        }
        benchmark::DoNotOptimize(decks);
    }
    state.counters["decks"] = decks;
}
BENCHMARK(BM_ScanFiveThousandFolders)->Unit(benchmark::kMillisecond);

// Construction and load of the main window: what stands between the start of
// the program and a game list the player can open.
void BM_StartUpOnFiveThousandFolders(benchmark::State& state) {
    const QString root = programFolder();
    if (root.isEmpty()) {
        state.SkipWithError("cannot make the program folder");
        return;
    }
    fakes::Platform platform;
    int lines = 0;
    for (auto _ : state) {
        auto window = std::make_unique<game::frmMemory>(root, platform.services());
        window->Form_Load();
        lines = window->lstDossiers->lineCount();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_StartUpOnFiveThousandFolders)->Unit(benchmark::kMillisecond);

// The theme store's reading at start-up on a settings file grown to the 4 MB
// the reader takes: every key with its value, as LoadThemes reads them (about
// 47,000 keys).
void BM_ReadEveryThemeOfA4MbFile(benchmark::State& state) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cartapareil.ini"));
    if (!QFileInfo::exists(path)) {
        QByteArray bytes = "[Th\xe8mes]\r\n";
        for (int i = 0; bytes.size() < 4 * 1024 * 1024 - 200; ++i)
            bytes += "Cle" + QByteArray::number(i) + "=Arial;;50;;[1-20]," + QByteArray(60, 'x') +
                     "\r\n";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the settings file");
            return;
        }
    }
    qsizetype total = 0;
    for (auto _ : state) {
        total = 0;
        const auto entries = modReadWriteINI::ReadIniSection(path, QStringLiteral("Thèmes"));
        for (const auto& entry : entries) // const: a loop on the temporary copies it
            total += entry.second.size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["keys"] = modReadWriteINI::lIniKeyCount;
}
BENCHMARK(BM_ReadEveryThemeOfA4MbFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::Timer::setManualMode(true);
    platform::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
