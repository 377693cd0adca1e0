#include "decks/DeckSettings.h"
#include "settings/modReadWriteINI.h"
#include "themes/ThemeFile.h"
#include "themes/ThemeLanguages.h"
#include "themes/ThemeStore.h"

#include <QFile>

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

// A teacher's large collection: 3,000 themes of 400 characters.
constexpr int kLargeCount = 3000;
constexpr int kLargeValueLength = 400;

QList<std::pair<QString, QString>> largeCollection() {
    QList<std::pair<QString, QString>> entries;
    for (int i = 0; i < kLargeCount; ++i) {
        QString value = themeValue(i);
        for (int n = 0; value.size() < kLargeValueLength; ++n)
            value += QStringLiteral(",mot%1").arg(n);
        value.truncate(kLargeValueLength);
        entries.append({QStringLiteral("Thème numéro %1").arg(i, 4, 10, QChar('0')), value});
    }
    return entries;
}

// What loading the themes reads: every key with its whole value, in one go.
void BM_ReadSection(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cartapareil.ini"));
    const bool large = state.range(0) == kLargeCount;
    if (large) {
        modReadWriteINI::ReplaceIniSection(path, kSection, largeCollection());
    } else {
        writeThemes(path);
    }
    qsizetype characters = 0;
    for (auto _ : state) {
        characters = 0;
        const auto entries = modReadWriteINI::ReadIniSection(path, kSection);
        for (const auto& entry : entries) // const: a loop on the temporary copies it
            characters += entry.second.size();
        benchmark::DoNotOptimize(characters);
    }
    if (modReadWriteINI::lIniKeyCount != state.range(0))
        state.SkipWithError("the themes were not all read");
    state.counters["characters"] = static_cast<double>(characters);
}
BENCHMARK(BM_ReadSection)->Arg(kThemes)->Arg(kLargeCount)->Unit(benchmark::kMillisecond);

// The editor's save of the large collection: the whole section in one write.
void BM_ReplaceSection3000Themes(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cartapareil.ini"));
    const QList<std::pair<QString, QString>> entries = largeCollection();
    for (auto _ : state) {
        if (!modReadWriteINI::ReplaceIniSection(path, kSection, entries))
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_ReplaceSection3000Themes)->Unit(benchmark::kMillisecond);

// Files of 4 MB from outside, as the game reads them: the sections it reads
// at start-up from its settings file, a deck's own settings, a theme file
// handed over. Each is made of blank lines, of one huge line, or of a million
// tiny keys: what a read costs follows what the file holds, not its lines.
enum Shape { BlankLines, OneHugeLine, TinyKeys };
enum Reader { SettingsReader, DeckReader, ThemeReader };

QByteArray shapedFile(Shape shape, Reader reader) {
    constexpr qsizetype kBytes = 4 * 1024 * 1024;
    QByteArray bytes =
        reader == DeckReader
            ? QByteArray("[Jeu]\r\nImagesEtMots=1\r\n")
            : QByteArray("[Th\xe8mes]\r\nChiffres=Arial;GI;50;0,0,0/255,0,0;[1-20];\r\n");
    bytes.reserve(kBytes);
    if (shape == OneHugeLine) {
        bytes += reader == DeckReader ? "LangueDesMots=" : ";";
        bytes += QByteArray(kBytes - bytes.size() - 2, 'x');
        bytes += "\r\n";
        return bytes;
    }
    if (shape == TinyKeys && reader != DeckReader)
        bytes += "[Jeu]\r\n";
    const QByteArray piece = shape == BlankLines ? QByteArray("\n") : QByteArray("k1=\n");
    while (bytes.size() + piece.size() <= kBytes)
        bytes += piece;
    return bytes;
}

void BM_ReadOutsideFile(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const auto reader = static_cast<Reader>(state.range(1));
    QTemporaryDir dir;
    const QString path = dir.filePath(reader == DeckReader ? decks::kDeckSettingsFile
                                                           : QStringLiteral("x.cartapareil"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(shapedFile(shape, reader)) < 0) {
        state.SkipWithError("the file could not be written");
        return;
    }
    file.close();
    for (auto _ : state) {
        switch (reader) {
        case SettingsReader: {
            auto entries = modReadWriteINI::ReadIniSection(path, themes::kThemesSection);
            auto languages = modReadWriteINI::ReadIniSection(path, themes::kLanguagesSection);
            benchmark::DoNotOptimize(entries);
            benchmark::DoNotOptimize(languages);
            break;
        }
        case DeckReader: {
            auto deck = decks::ReadDeckSettings(dir.path());
            benchmark::DoNotOptimize(deck);
            break;
        }
        case ThemeReader: {
            auto contents = themes::ReadThemeFile(path);
            benchmark::DoNotOptimize(contents);
            break;
        }
        }
    }
}
BENCHMARK(BM_ReadOutsideFile)
    ->ArgNames({"shape", "reader"})
    ->ArgsProduct({{BlankLines, OneHugeLine, TinyKeys}, {SettingsReader, DeckReader, ThemeReader}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
