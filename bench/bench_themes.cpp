// Text themes as the main window uses them:
// - loading 300 themes, and 3,000 themes of 400 characters (a teacher's large
//   collection), from a settings file, end to end: every key and its value
//   read, the font check against the sorted list of the installed fonts, the
//   range expansion of both lists, and the game list filled through a sorted
//   list box;
// - one theme deal: the draws, then the twenty faces drawn on the card face
//   (ten pairs with partners, so twenty drawings).

#include "decks/TextCard.h"
#include "decks/ThemeDeal.h"
#include "platform/Artwork.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/ImageCell.h"
#include "platform/PictureBox.h"
#include "platform/Random.h"
#include "platform/SortedListBox.h"
#include "settings/modReadWriteINI.h"
#include "themes/ElementList.h"
#include "themes/ThemeLook.h"
#include "themes/ThemeStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kThemeCount = 300;
constexpr int kLargeCount = 3000;
constexpr int kLargeValueLength = 400;

// A value as the editor writes it, about 130 characters, with ranges in both
// lists, or longer with more words at the end of list 2; every fifth theme
// names a font that is not installed.
QString themeValue(int i, int length) {
    const QString font =
        i % 5 == 4 ? QStringLiteral("Police Absente %1").arg(i) : QStringLiteral("Comic Sans MS");
    QString value =
        font + QStringLiteral(";GI;%1;0,0,128/255,0,0;chat,chien,éléphant,[1-20],zèbre,ours,"
                              "loup,renard,hibou;un,deux,trois,[4-12],[a-e]")
                   .arg(6 + i % 75);
    for (int n = 0; value.size() < length; ++n)
        value += QStringLiteral(",mot%1").arg(n);
    if (length > 0)
        value.truncate(length);
    return value;
}

bool writeSettings(const QString& path, int count, int length) {
    QString text = QStringLiteral("[Thèmes]\r\n");
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("Thème numéro %1=").arg(i, 4, 10, QLatin1Char('0')) +
                themeValue(i, length) + QStringLiteral("\r\n");
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(text);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void loadThemes(benchmark::State& state) {
    QTemporaryDir dir;
    const QString iniPath = dir.path() + QStringLiteral("/Cartapareil.ini");
    const int count = static_cast<int>(state.range(0));
    if (!dir.isValid() || !writeSettings(iniPath, count, static_cast<int>(state.range(1)))) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    platform::SortedListBox lstFonts;
    for (const QString& family : platform::installedFontNames())
        lstFonts.addLine(family);
    platform::SortedListBox lstTemp;

    themes::LoadTargets targets;
    targets.sIniPath = iniPath;
    targets.isInstalledFont = [&](const QString& name) { return lstFonts.findExact(name) >= 0; };
    targets.clearGameList = [&] { lstTemp.clear(); };
    targets.xTempAddItem = [&](const QString& text, std::int32_t data) {
        lstTemp.addLine(text, data);
    };

    for (auto _ : state) {
        themes::LoadThemes(targets);
        benchmark::DoNotOptimize(themes::aThemes.data());
    }
    if (themes::aThemes.size() != static_cast<std::size_t>(count) ||
        lstTemp.lineCount() != count + 1)
        state.SkipWithError("the themes did not all load");
    state.counters["installed_fonts"] = lstFonts.lineCount();
    state.counters["themes"] = static_cast<double>(themes::aThemes.size());
}

// The part of the load that is the settings file's: every key and its value,
// nothing else; and for comparison, the key list then one read per key.
void readThemeValues(benchmark::State& state) {
    QTemporaryDir dir;
    const QString iniPath = dir.path() + QStringLiteral("/Cartapareil.ini");
    const int count = static_cast<int>(state.range(0));
    if (!dir.isValid() || !writeSettings(iniPath, count, static_cast<int>(state.range(1)))) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    for (auto _ : state) {
        qsizetype characters = 0;
        // Held const, as the theme store holds it: a loop over the returned
        // list itself would copy the list the reader keeps.
        const auto entries = modReadWriteINI::ReadIniSection(iniPath, themes::kThemesSection);
        for (const auto& entry : entries)
            characters += entry.second.size();
        benchmark::DoNotOptimize(characters);
    }
    if (modReadWriteINI::lIniKeyCount != count)
        state.SkipWithError("the themes were not all read");
}

void readThemeValuesKeyByKey(benchmark::State& state) {
    QTemporaryDir dir;
    const QString iniPath = dir.path() + QStringLiteral("/Cartapareil.ini");
    const int count = static_cast<int>(state.range(0));
    if (!dir.isValid() || !writeSettings(iniPath, count, static_cast<int>(state.range(1)))) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    for (auto _ : state) {
        modReadWriteINI::ListIniKeys(iniPath, themes::kThemesSection);
        const QStringList keys = modReadWriteINI::sIniKeys;
        qsizetype characters = 0;
        for (const QString& key : keys)
            characters +=
                modReadWriteINI::ReadIniValue(iniPath, themes::kThemesSection, key).size();
        benchmark::DoNotOptimize(characters);
    }
}

// The window's theme deal: the decisions, then the faces.
void themeDeal(benchmark::State& state) {
    themes::ThemeRecord theme;
    theme.sFontName = QStringLiteral("Comic Sans MS");
    theme.sngFontSize = 16;
    theme.sStyle = QStringLiteral("GI");
    theme.sColours = QStringLiteral("0,0,128/200,0,0");
    theme.sList1 = QStringLiteral("chat,chien,cheval,vache,cochon,mouton,poule,canard,lapin,souris,"
                                  "oiseau,poisson");
    theme.sList2 = QStringLiteral("cat,dog,horse,cow,pig,sheep,hen,duck,rabbit,mouse,bird,fish");
    theme.sList1Expanded = themes::ExpandRanges(theme.sList1);
    theme.sList2Expanded = themes::ExpandRanges(theme.sList2);

    platform::ImageCell imgDefautFace;
    imgDefautFace.setPicture(platform::builtinCardFace());
    platform::PictureBox pctCarte;
    pctCarte.resize(109, 109);
    platform::SystemRandom random;
    std::array<QPixmap, 20> faces;

    for (auto _ : state) {
        random.seedFromTime();
        QFont font(theme.sFontName);
        font.setPointSizeF(theme.sngFontSize);
        const themes::StyleFlags style = themes::StyleFromCode(theme.sStyle);
        font.setBold(style.bold);
        font.setItalic(style.italic);
        font.setUnderline(style.underline);
        pctCarte.setFont(font);

        const decks::ThemeDeal deal =
            decks::DealTheme(theme, random, [] { QCoreApplication::processEvents(); });
        if (!deal.complete) {
            state.SkipWithError("the theme could not be dealt");
            break;
        }
        const QColor first = platform::toQColor(
            themes::ReadColourPart(themes::FirstColourPart(theme.sColours)).value_or(0));
        const QColor second = platform::toQColor(
            themes::ReadColourPart(themes::SecondColourPart(theme.sColours)).value_or(0));
        for (const decks::ThemePair& pair : deal.pairs) {
            pctCarte.setForeColor(first);
            decks::DrawTextCard(imgDefautFace, pctCarte, pair.element);
            faces[pair.firstCell] = pctCarte.picture();
            pctCarte.setForeColor(second);
            decks::DrawTextCard(imgDefautFace, pctCarte, pair.partnerText);
            faces[pair.secondCell] = pctCarte.picture();
        }
        benchmark::DoNotOptimize(faces.data());
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::installFontSubstitutions();

    for (const auto& [count, length] :
         {std::pair{kThemeCount, 0}, std::pair{kLargeCount, kLargeValueLength}}) {
        benchmark::RegisterBenchmark("LoadThemes", loadThemes)
            ->ArgNames({"themes", "chars"})
            ->Args({count, length})
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LoadThemes/settings_reads_only", readThemeValues)
            ->ArgNames({"themes", "chars"})
            ->Args({count, length})
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LoadThemes/settings_reads_key_by_key",
                                     readThemeValuesKeyByKey)
            ->ArgNames({"themes", "chars"})
            ->Args({count, length})
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("theme_deal/with_partners", themeDeal)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
