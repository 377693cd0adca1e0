// Text themes as the main window uses them:
// - loading 300 themes from a settings file, end to end: the key list, one
//   value read per key, the font check against the sorted list of the
//   installed fonts, the range expansion of both lists, and the game list
//   filled through a sorted list box;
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

// A value as the editor writes it, about 130 characters, with ranges in both
// lists; every fifth theme names a font that is not installed.
QString themeValue(int i) {
    const QString font =
        i % 5 == 4 ? QStringLiteral("Police Absente %1").arg(i) : QStringLiteral("Comic Sans MS");
    return font + QStringLiteral(";GI;%1;0,0,128/255,0,0;chat,chien,éléphant,[1-20],zèbre,ours,"
                                 "loup,renard,hibou;un,deux,trois,[4-12],[a-e]")
                      .arg(6 + i % 75);
}

bool writeSettings(const QString& path) {
    QString text = QStringLiteral("[Thèmes]\r\n");
    for (int i = 0; i < kThemeCount; ++i)
        text += QStringLiteral("Thème numéro %1=").arg(i, 3, 10, QLatin1Char('0')) + themeValue(i) +
                QStringLiteral("\r\n");
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(text);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void loadThemes(benchmark::State& state) {
    QTemporaryDir dir;
    const QString iniPath = dir.path() + QStringLiteral("/Cartapareil.ini");
    if (!dir.isValid() || !writeSettings(iniPath)) {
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
    if (themes::aThemes.size() != kThemeCount || lstTemp.lineCount() != kThemeCount + 1)
        state.SkipWithError("the themes did not all load");
    state.counters["installed_fonts"] = lstFonts.lineCount();
    state.counters["themes"] = static_cast<double>(themes::aThemes.size());
}

// The part of the load that is the settings file's: the key list and one
// value read per key, nothing else.
void readThemeValues(benchmark::State& state) {
    QTemporaryDir dir;
    const QString iniPath = dir.path() + QStringLiteral("/Cartapareil.ini");
    if (!dir.isValid() || !writeSettings(iniPath)) {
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

    benchmark::RegisterBenchmark("LoadThemes/300_themes", loadThemes)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadThemes/300_themes/settings_reads_only", readThemeValues)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("theme_deal/with_partners", themeDeal)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
