// A theme file from someone else, any bytes, read as the import reads it.
// Either the file is refused with a reason and no theme, or every theme it
// gives is one the settings file keeps: written into a settings file in one
// write, each comes back whole, name and value, as the file held it. Every
// theme taken is expanded as the game expands it at start: it stays within
// the bounds of what a theme may cost, and its measure is its expansion's.

#include "FuzzCheck.h"
#include "settings/ProfileFile.h"
#include "settings/modReadWriteINI.h"
#include "themes/ElementList.h"
#include "themes/ThemeFile.h"
#include "themes/ThemeStore.h"

#include <QSet>
#include <cstddef>
#include <cstdint>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString input = fuzz::scratchPath("envoi.cartapareil");
    static const QString ini = fuzz::scratchPath("Cartapareil.ini");
    fuzz::writeFile(input, QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const themes::ThemeFileContents read = themes::ReadThemeFile(input);
    FUZZ_CHECK(read.problem.isEmpty() != read.themes.isEmpty());
    if (read.themes.isEmpty())
        return 0;

    QList<std::pair<QString, QString>> entries;
    QSet<QString> folded;
    for (const themes::ThemeFileEntry& theme : read.themes) {
        FUZZ_CHECK(themes::ThemeEntryProblem(theme).isEmpty());
        FUZZ_CHECK(themes::ThemeNameProblem(theme.name).isEmpty());
        FUZZ_CHECK(!folded.contains(theme.name.toCaseFolded()));
        folded.insert(theme.name.toCaseFolded());
        entries.append({theme.name, theme.value});
    }
    std::int64_t characters = 0;
    for (const themes::ThemeFileEntry& theme : read.themes) {
        const themes::ThemeRecord record =
            themes::ThemeFromValue(theme.name, theme.value, [](const QString&) { return true; });
        std::int64_t themeCharacters = 0;
        for (const auto& [list, expanded] : {std::pair{&record.sList1, &record.sList1Expanded},
                                             std::pair{&record.sList2, &record.sList2Expanded}}) {
            // A theme within the bounds is always expanded when it is loaded.
            FUZZ_CHECK(*expanded == themes::ExpandRanges(*list));
            const themes::ExpansionSize size = themes::MeasureExpansion(*list);
            FUZZ_CHECK(size.characters == expanded->size());
            FUZZ_CHECK(size.elements == themes::CountElements(*expanded));
            FUZZ_CHECK(size.elements <= themes::kMaxListElements);
            themeCharacters += size.characters;
        }
        FUZZ_CHECK(themeCharacters <= themes::kMaxThemeCharacters);
        characters += themeCharacters;
    }
    FUZZ_CHECK(characters <= themes::kMaxCollectionCharacters);

    fuzz::writeFile(ini, QByteArray());
    QList<modReadWriteINI::IniEdit> edits;
    for (const auto& [name, value] : entries)
        edits.append(
            {modReadWriteINI::IniEdit::Kind::SetKey, themes::kThemesSection, name, value, {}});
    FUZZ_CHECK(modReadWriteINI::EditIniFile(ini, edits));
    const int capacity = int(size) + 16;
    for (const auto& [name, value] : entries) {
        const QString back =
            settings::readProfileString(ini, themes::kThemesSection, name, QString(), capacity)
                .text();
        FUZZ_CHECK(back == value);
    }
    return 0;
}
