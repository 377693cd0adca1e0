// The theme editor with 300 themes, and with 3,000 themes of 400 characters (a
// teacher's large collection): opening it (the themes loaded into its list and
// the game list), and its save, the whole section in one write of the settings
// file, against the same file rewritten key by key (a section removal then one
// write per theme).
#include "platform/Dialogs.h"
#include "platform/ProgramPaths.h"
#include "platform/SortedListBox.h"
#include "settings/modReadWriteINI.h"
#include "themes/ThemeStore.h"
#include "themes/frmEditeur.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kThemeCount = 300;
constexpr int kLargeCount = 3000;
constexpr int kLargeValueLength = 400;

// Every box answered at once: the save shows none with complete themes.
class SilentDialogs final : public platform::IDialogs {
public:
    int messageBox(QWidget*, const QString&, int, const QString&) override {
        return platform::kAnswerOk;
    }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString inputBoxWithChoices(QWidget*, const QString&, const QString&, const QString&,
                                const QStringList&) override {
        return {};
    }
    void showModal(QDialog& window) override { window.show(); }
    std::optional<std::int32_t> chooseColour(QWidget*, std::int32_t) override {
        return std::nullopt;
    }
    int choiceBox(QWidget*, const QString&, const QString&, const QStringList&, int escapeButton,
                  int) override {
        return escapeButton;
    }
    QString saveFileBox(QWidget*, const QString&, const QString&, const QString&,
                        const QString&) override {
        return {};
    }
    QStringList openFilesBox(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
};

// About 120 characters, or longer with more words at the end of list 2.
QString themeValue(int i, int length = 0) {
    QString value = QStringLiteral("Comic Sans MS;GI;%1;0,0,128/255,0,0;chat,chien,éléphant,[1-20],"
                                   "zèbre,ours,loup,renard,hibou;un,deux,trois,[4-12]")
                        .arg(6 + i % 75);
    for (int n = 0; value.size() < length; ++n)
        value += QStringLiteral(",mot%1").arg(n);
    if (length > 0)
        value.truncate(length);
    return value;
}

// A settings file of `count` themes, loaded into an editor whose closing does
// nothing: each save leaves the table as it was for the next one.
struct EditorFixture {
    explicit EditorFixture(int count = kThemeCount, int valueLength = 0) {
        app::sIniPath = dir.path() + QStringLiteral("/Cartapareil.ini");
        QList<std::pair<QString, QString>> entries;
        for (int i = 0; i < count; ++i)
            entries.append(
                {QStringLiteral("Thème %1").arg(i, 4, 10, QChar('0')), themeValue(i, valueLength)});
        modReadWriteINI::ReplaceIniSection(app::sIniPath, themes::kThemesSection, entries);
        editor = std::make_unique<themes::frmEditeur>(dialogs, themes::EditorHost{});
        editor->addFontName(QStringLiteral("Comic Sans MS"));
        load();
    }

    // What opening the editor does: the themes into the table, the editor's
    // list and the game list.
    void load() {
        themes::LoadTargets targets;
        targets.sIniPath = app::sIniPath;
        targets.isInstalledFont = [](const QString&) { return true; };
        targets.clearGameList = [this] { gameList.clear(); };
        targets.xTempAddItem = [this](const QString& text, std::int32_t data) {
            gameList.addLine(text, data);
        };
        targets.editorList = editor.get();
        themes::LoadThemes(targets);
    }

    QTemporaryDir dir;
    SilentDialogs dialogs;
    std::unique_ptr<themes::frmEditeur> editor;
    platform::SortedListBox gameList;
};

void BM_EditorLoad(benchmark::State& state) {
    EditorFixture fixture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        fixture.load();
    if (fixture.editor->lstThemes->lineCount() != state.range(0) ||
        fixture.gameList.lineCount() != state.range(0) + 1)
        state.SkipWithError("the themes did not all load");
    state.counters["themes"] = fixture.editor->lstThemes->lineCount();
    state.counters["file_bytes"] = static_cast<double>(QFile(app::sIniPath).size());
}
BENCHMARK(BM_EditorLoad)
    ->ArgNames({"themes", "chars"})
    ->Args({kThemeCount, 0})
    ->Args({kLargeCount, kLargeValueLength})
    ->Unit(benchmark::kMillisecond);

void BM_EditorSave(benchmark::State& state) {
    EditorFixture fixture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        themes::bThemesDirty = -1;
        if (!fixture.editor->cmdEnregistrer_Click())
            state.SkipWithError("the save failed");
    }
    state.counters["themes"] = fixture.editor->lstThemes->lineCount();
    state.counters["file_bytes"] = static_cast<double>(QFile(app::sIniPath).size());
}
BENCHMARK(BM_EditorSave)
    ->ArgNames({"themes", "chars"})
    ->Args({kThemeCount, 0})
    ->Args({kLargeCount, kLargeValueLength})
    ->Unit(benchmark::kMillisecond);

// For comparison: the section removed, then one write of the file per theme.
void BM_KeyByKeySave300Themes(benchmark::State& state) {
    EditorFixture fixture;
    for (auto _ : state) {
        modReadWriteINI::DeleteIniSection(app::sIniPath, themes::kThemesSection);
        for (int i = 0; i < fixture.editor->lstThemes->lineCount(); ++i) {
            const QString name = fixture.editor->lstThemes->lineText(i);
            const auto& theme = themes::aThemes[static_cast<std::size_t>(themes::FindTheme(name))];
            modReadWriteINI::WriteIniValue(app::sIniPath, themes::kThemesSection, name,
                                           themes::ThemeValueText(theme));
        }
    }
}
BENCHMARK(BM_KeyByKeySave300Themes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
