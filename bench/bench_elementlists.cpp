#include "themes/ElementList.h"

#include <QCoreApplication>
#include <QString>
#include <benchmark/benchmark.h>

// How long ExpandRanges takes on the lists it meets: a typical theme, the
// costliest list that fits the 254 characters of a stored value, and a list
// pasted into the editor that is far longer than any stored one.

namespace {

// Ranges at the largest size a range may have, written without commas between
// them: "[1-1000]" spends 8 typed characters on 3,893 expanded ones, the most
// output per typed character of any range (bounds with more digits cost more
// typing than they add). 31 of them and a "[1-99]" fill the 254 characters.
QString costliestStoredList() {
    return QString("[1-1000]").repeated(31) + "[1-99]";
}

void run(benchmark::State& state, const QString& list) {
    long elements = 0;
    qsizetype characters = 0;
    for (auto _ : state) {
        const QString expanded = themes::ExpandRanges(list);
        elements = themes::CountElements(expanded);
        characters = expanded.size();
        benchmark::DoNotOptimize(expanded.constData());
    }
    state.counters["typed"] = static_cast<double>(list.size());
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["expanded"] = static_cast<double>(characters);
}

void BM_TypicalTheme(benchmark::State& state) {
    run(state, QStringLiteral("[A-Z],[0-9],Éléphant,Zèbre,Girafe,Lion,[é-ë]"));
}
BENCHMARK(BM_TypicalTheme);

void BM_CostliestStoredList(benchmark::State& state) {
    run(state, costliestStoredList());
}
BENCHMARK(BM_CostliestStoredList)->Unit(benchmark::kMicrosecond);

// Character ranges whose brackets are read again at every range.
void BM_RereadBracketsStoredList(benchmark::State& state) {
    run(state, QStringLiteral("[!-ÿ]").repeated(254 / 5));
}
BENCHMARK(BM_RereadBracketsStoredList)->Unit(benchmark::kMicrosecond);

// A few thousand characters, as the editor may hold after a paste.
void BM_PastedNumberRanges(benchmark::State& state) {
    run(state, QString("[1-1000],").repeated(state.range(0) / 9));
}
BENCHMARK(BM_PastedNumberRanges)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_PastedCharacterRanges(benchmark::State& state) {
    run(state, QStringLiteral("[!-ÿ]").repeated(state.range(0) / 5));
}
BENCHMARK(BM_PastedCharacterRanges)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // With an application object the expansion lets pending events run after
    // each range, as it does in the program; measure that too.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
