// The deal of a game of fewer pairs with words beside today's deal of ten
// pairs of identical pictures: the choice of files and cells, then every face
// made ready as the window makes it (each picture decoded once at card size,
// each word card drawn). Run in the same process, so that the ratio to
// today's deal holds on a busy machine.
//
//   bench_pair_count [benchmark options]

#include "decks/Faces.h"
#include "decks/Folder.h"
#include "decks/FolderDeal.h"
#include "decks/PictureWords.h"
#include "decks/TextCard.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

class BenchRandom final : public platform::IRandom {
public:
    double next() override {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(m_state >> 11) / 9007199254740992.0;
    }
    void seedFromTime() override {}

private:
    unsigned long long m_state = 42;
};

// Ten pictures as the sample decks have them: 200 x 200 JPEGs of a drawing.
struct Deck {
    QTemporaryDir dir;
    QStringList files;
    Deck() {
        const QStringList names{"soleil", "lune",  "étoile",  "maison",       "arbre",
                                "pomme",  "fleur", "poisson", "ballon-rouge", "bateau"};
        for (int i = 0; i < names.size(); ++i) {
            QImage image(200, 200, QImage::Format_RGB32);
            image.fill(QColor(255, 253, 240));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor::fromHsv(i * 36, 200, 220));
            painter.drawEllipse(QPointF(100, 100), 60 + i, 50);
            painter.end();
            image.save(dir.filePath(names[i] + ".jpg"), "JPG", 88);
        }
        files = decks::PictureFiles(dir.path());
    }
};

Deck& deck() {
    static Deck shared;
    return shared;
}

// Every face of a deal made as the window makes it; returns the faces' count.
int MakeFaces(const decks::FolderDeal& deal, const QString& folder) {
    QSet<QString> decoded;
    int faces = 0;
    for (int cell = 0; cell < 2 * deal.pairCount; ++cell) {
        if (deal.wordCards[cell]) {
            benchmark::DoNotOptimize(
                decks::DrawWordCard(decks::PictureWord(deal.faceFiles[cell]), 1));
            ++faces;
        } else if (!decoded.contains(deal.faceFiles[cell])) {
            decoded.insert(deal.faceFiles[cell]);
            benchmark::DoNotOptimize(
                decks::LoadFacePicture(folder + "/" + deal.faceFiles[cell], 1));
            ++faces;
        }
    }
    return faces;
}

void Deal(benchmark::State& state, int pairs, bool words) {
    Deck& d = deck();
    BenchRandom random;
    int faces = 0;
    for (auto _ : state) {
        const decks::FolderDeal deal = decks::DealFolder(
            d.dir.path(), d.files, random, [] {}, pairs, words);
        if (!deal.complete)
            state.SkipWithError("the deal did not complete");
        faces = MakeFaces(deal, d.dir.path());
    }
    state.counters["faces"] = faces;
}

void BM_TodayTenIdenticalPictures(benchmark::State& state) {
    Deal(state, 10, false);
}
void BM_WordsThreePairs(benchmark::State& state) {
    Deal(state, 3, true);
}
void BM_WordsSixPairs(benchmark::State& state) {
    Deal(state, 6, true);
}
void BM_WordsTenPairs(benchmark::State& state) {
    Deal(state, 10, true);
}
// The word cards alone, the part the words add.
void BM_WordCard(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(decks::DrawWordCard(QStringLiteral("ballon rouge"), 1));
}

BENCHMARK(BM_TodayTenIdenticalPictures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordsThreePairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordsSixPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordsTenPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordCard)->Unit(benchmark::kMicrosecond);

// Prints each deal's time as a ratio to today's, from the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double time = run.GetAdjustedRealTime();
            if (run.benchmark_name() == "BM_TodayTenIdenticalPictures")
                m_today = time;
            else if (m_today > 0 && run.benchmark_name().rfind("BM_Words", 0) == 0)
                std::printf("  %s: %.2f x today's deal of ten identical pictures\n",
                            run.benchmark_name().c_str(), time / m_today);
        }
    }

private:
    double m_today = 0;
};

} // namespace

int main(int argc, char** argv) {
    // Word cards are drawn with fonts: a GUI application, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
