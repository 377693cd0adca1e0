// What a theme file from someone else can cost, at import and at every start
// once it is in the settings file, for the worst files of 4 MB (the largest
// either reader takes) against a file of ordinary themes of the same size:
// - "ranges": every theme the longest value a theme file may hold (64 Ki
//   characters), all "[1-1000]," ranges: 28 million characters once expanded;
// - "bounds": every theme just within what a theme may cost (two lists of
//   10,000 seven-digit numbers): the most text that is ever expanded;
// - "ordinary": themes as the editor writes them, about 130 characters with a
//   few short ranges.
// Time per import or load, and as counters the themes in the file and the
// memory the expanded lists hold afterwards (MB of text). The reference
// "one theme expanded" is what each theme of "ranges" cost at every start
// before the bounds.

#include "themes/ElementList.h"
#include "themes/ThemeFile.h"
#include "themes/ThemeStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kFileBytes = 4 * 1024 * 1024 - 64 * 1024; // room for a last line

enum class Kind { Ranges, Bounds, Ordinary };

QByteArray list(Kind kind) {
    switch (kind) {
    case Kind::Ranges:
        return QByteArray("[1-1000],").repeated(themes::kMaxThemeFileValue / 9 - 10);
    case Kind::Bounds:
        return QByteArray("[1000000-1000999],").repeated(9) + "[1000000-1000999]";
    case Kind::Ordinary:
        break;
    }
    return "chat,chien,ours,[1-20],loup,renard,hibou,zebre,lion,tigre";
}

QByteArray themeFile(Kind kind) {
    const QByteArray value =
        "Arial;G;40;0,0,0/255,0,0;" + list(kind) + ";" +
        (kind == Kind::Bounds ? list(kind) : QByteArray("un,deux,trois,[4-12],[a-e]"));
    QByteArray file("[Th\xe8mes]\r\n");
    for (int i = 0;; ++i) {
        const QByteArray line = "Theme " + QByteArray::number(i) + "=" + value + "\r\n";
        if (file.size() + line.size() > kFileBytes)
            break;
        file += line;
    }
    return file;
}

const QByteArray& fileOf(Kind kind) {
    static const QByteArray files[] = {themeFile(Kind::Ranges), themeFile(Kind::Bounds),
                                       themeFile(Kind::Ordinary)};
    return files[static_cast<int>(kind)];
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void fileCounters(benchmark::State& state, const QByteArray& bytes) {
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    state.counters["themes"] = double(bytes.count("\r\n") - 1);
}

// The import reads the file and measures every theme before anything is asked.
void importThemeFile(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath("envoi.cartapareil");
    if (!writeFile(path, fileOf(kind))) {
        state.SkipWithError("cannot write the theme file");
        return;
    }
    qsizetype taken = 0;
    for (auto _ : state) {
        const themes::ThemeFileContents contents = themes::ReadThemeFile(path);
        taken = contents.themes.size();
        benchmark::DoNotOptimize(contents);
    }
    fileCounters(state, fileOf(kind));
    state.counters["taken"] = double(taken);
}

// A start with the file as the settings file: every theme listed, the lists
// expanded within the bounds.
void startWithThemes(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    QTemporaryDir dir;
    themes::LoadTargets targets;
    targets.sIniPath = dir.filePath("Cartapareil.ini");
    targets.isInstalledFont = [](const QString&) { return true; };
    qint64 playable = 0;
    targets.clearGameList = [&playable] { playable = -1; };
    targets.xTempAddItem = [&playable](const QString&, std::int32_t) { ++playable; };
    if (!writeFile(targets.sIniPath, fileOf(kind))) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    for (auto _ : state)
        themes::LoadThemes(targets);
    qint64 characters = 0;
    for (const themes::ThemeRecord& theme : themes::aThemes)
        characters += theme.sList1Expanded.size() + theme.sList2Expanded.size();
    fileCounters(state, fileOf(kind));
    state.counters["playable"] = double(playable);
    state.counters["expanded_MB"] = double(characters) * 2 / 1e6;
    themes::aThemes.assign(1, themes::ThemeRecord{});
}

// The floor: one theme of "ranges" expanded, as every start did for each.
void expandOneRangesTheme(benchmark::State& state) {
    const QString text = QString::fromLatin1(list(Kind::Ranges));
    qsizetype size = 0;
    for (auto _ : state) {
        const QString expanded = themes::ExpandRanges(text);
        size = expanded.size();
        benchmark::DoNotOptimize(expanded);
    }
    state.counters["expanded_MB"] = double(size) * 2 / 1e6;
}

// Measuring the same theme, as the import and the start now do first.
void measureOneRangesTheme(benchmark::State& state) {
    const QString text = QString::fromLatin1(list(Kind::Ranges));
    for (auto _ : state)
        benchmark::DoNotOptimize(themes::MeasureExpansion(text));
}

void kinds(benchmark::internal::Benchmark* b) {
    b->ArgName("ranges_bounds_ordinary");
    for (int kind = 0; kind < 3; ++kind)
        b->Arg(kind);
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(importThemeFile)->Apply(kinds);
BENCHMARK(startWithThemes)->Apply(kinds);
BENCHMARK(expandOneRangesTheme)->Unit(benchmark::kMillisecond);
BENCHMARK(measureOneRangesTheme)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
