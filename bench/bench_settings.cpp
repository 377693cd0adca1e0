#include "settings/modReadWriteINI.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString kSection = QStringLiteral("Thèmes");
constexpr int kThemes = 300;

QString themeName(int i) {
    return QStringLiteral("Thème numéro %1").arg(i, 3, 10, QChar('0'));
}

// About 120 characters, as the editor writes a theme.
QString themeValue(int i) {
    return QStringLiteral("Comic Sans MS;GI;%1;0,0,128/255,0,0;chat,chien,éléphant,[1-20],"
                          "zèbre,ours,loup,renard,hibou;un,deux,trois,[4-12]")
        .arg(6 + i % 75);
}

void writeThemes(const QString& path) {
    modReadWriteINI::DeleteIniSection(path, kSection);
    for (int i = 0; i < kThemes; ++i)
        modReadWriteINI::WriteIniValue(path, kSection, themeName(i), themeValue(i));
}

// One theme's value out of a file of 300 themes.
void BM_ReadOneThemeOf300(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cartapareil.ini"));
    writeThemes(path);
    const QString key = themeName(kThemes / 2);
    for (auto _ : state) {
        QString value = modReadWriteINI::ReadIniValue(path, kSection, key);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ReadOneThemeOf300)->Unit(benchmark::kMicrosecond);

// What loading the themes costs: the key list, then every value.
void BM_LoadAll300Themes(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cartapareil.ini"));
    writeThemes(path);
    for (auto _ : state) {
        modReadWriteINI::ListIniKeys(path, kSection);
        for (const QString& key : modReadWriteINI::sIniKeys) {
            modReadWriteINI::oIniFile().setKey(key);
            QString value = modReadWriteINI::oIniFile().Value();
            benchmark::DoNotOptimize(value);
        }
    }
}
BENCHMARK(BM_LoadAll300Themes)->Unit(benchmark::kMillisecond);

// The editor's save: the section removed, then every theme written, each write
// replacing the whole file.
void BM_SaveAll300Themes(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cartapareil.ini"));
    writeThemes(path);
    for (auto _ : state)
        writeThemes(path);
}
BENCHMARK(BM_SaveAll300Themes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
