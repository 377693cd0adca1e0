// A theme file from someone else, any bytes, read as the import reads it.
// Either the file is refused with a reason and no theme, or every theme it
// gives is one the settings file keeps: written into a settings file in one
// write, each comes back whole, name and value, as the file held it.

#include "FuzzCheck.h"
#include "settings/ProfileFile.h"
#include "settings/modReadWriteINI.h"
#include "themes/ThemeFile.h"

#include <QSet>
#include <cstddef>
#include <cstdint>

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
        FUZZ_CHECK(!theme.name.contains(u'/') && !theme.name.contains(u'\\'));
        FUZZ_CHECK(!folded.contains(theme.name.toCaseFolded()));
        folded.insert(theme.name.toCaseFolded());
        entries.append({theme.name, theme.value});
    }
    fuzz::writeFile(ini, QByteArray());
    FUZZ_CHECK(modReadWriteINI::WriteIniValues(ini, themes::kThemesSection, entries));
    const int capacity = int(size) + 16;
    for (const auto& [name, value] : entries) {
        const QString back =
            settings::readProfileString(ini, themes::kThemesSection, name, QString(), capacity)
                .text();
        FUZZ_CHECK(back == value);
    }
    return 0;
}
