// A stored theme's value, any bytes, loaded by the theme store from the file's
// bytes read in memory: the split into fields, the font check, the size, the
// style and the colours. Every theme loads without stopping the program; a
// theme the program can store again comes back the same after a save of the
// section and a new load.

#include "FuzzCheck.h"
#include "settings/ProfileFile.h"
#include "themes/ElementList.h"
#include "themes/ThemeLook.h"
#include "themes/ThemeStore.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

// Fonts taken as installed: the fallback itself and one other, in any case.
bool isInstalled(const QString& font) {
    return font.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
           font.compare(QLatin1String("DejaVu Sans"), Qt::CaseInsensitive) == 0;
}

class ThemeList final : public themes::IThemeList {
public:
    void setThemeListEnabled(bool enabled) override { this->enabled = enabled; }
    void clearThemeList() override { names.clear(); }
    void addThemeName(const QString& name) override { names.append(name); }
    void selectNoTheme() override { selected = false; }
    QStringList names;
    bool enabled = false;
    bool selected = true;
};

struct Loaded {
    std::vector<themes::ThemeRecord> records;
    QList<std::pair<QString, std::int32_t>> gameList;
    QStringList editorNames;
};

Loaded load(const settings::ProfileText& text) {
    Loaded result;
    ThemeList list;
    themes::LoadTargets targets;
    targets.isInstalledFont = isInstalled;
    targets.clearGameList = [&result] { result.gameList.clear(); };
    targets.xTempAddItem = [&result](const QString& text, std::int32_t kind) {
        result.gameList.append({text, kind});
    };
    targets.editorList = &list;
    themes::LoadThemeEntries(text.section(themes::kThemesSection), targets);
    FUZZ_CHECK(list.enabled && !list.selected);
    FUZZ_CHECK(themes::iCurrentTheme == -1);
    FUZZ_CHECK(!themes::aThemes.empty());
    result.records = themes::aThemes;
    result.editorNames = list.names;
    return result;
}

bool sameRecord(const themes::ThemeRecord& a, const themes::ThemeRecord& b) {
    const bool sameSize =
        a.sngFontSize == b.sngFontSize || (std::isnan(a.sngFontSize) && std::isnan(b.sngFontSize));
    return a.sName == b.sName && a.sFontName == b.sFontName && a.sStyle == b.sStyle && sameSize &&
           a.sColours == b.sColours && a.sList1 == b.sList1 && a.sList2 == b.sList2 &&
           a.sList1Expanded == b.sList1Expanded && a.sList2Expanded == b.sList2Expanded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096)
        return 0;
    // One theme whose value is the input; a newline in it makes more lines.
    // The file's bytes are read in memory, by the same rules as a file.
    QByteArray file = "[Th\xe8mes]\r\nTh\xe8me=";
    file.append(reinterpret_cast<const char*>(data), qsizetype(size));
    const settings::ProfileText text(file);

    const Loaded loaded = load(text);
    FUZZ_CHECK(!loaded.gameList.isEmpty());
    FUZZ_CHECK(loaded.gameList.first() == std::make_pair(QStringLiteral("(Au hasard)"), 0));
    FUZZ_CHECK(loaded.editorNames.size() == qsizetype(loaded.records.size()) ||
               (loaded.editorNames.isEmpty() && loaded.records.size() == 1));

    for (const themes::ThemeRecord& theme : loaded.records) {
        // What the loader read stays a plain record: no field holds a ";", the
        // font is one installed or the fallback at its size, and the lists
        // expand as the element-list rules say.
        for (const QString* field :
             {&theme.sFontName, &theme.sStyle, &theme.sColours, &theme.sList1, &theme.sList2})
            FUZZ_CHECK(!field->contains(QLatin1Char(';')));
        if (!theme.sFontName.isEmpty())
            FUZZ_CHECK(isInstalled(theme.sFontName));
        FUZZ_CHECK(std::isfinite(theme.sngFontSize));
        FUZZ_CHECK(theme.sList1Expanded == themes::ExpandRanges(theme.sList1));
        FUZZ_CHECK(theme.sList2Expanded == themes::ExpandRanges(theme.sList2));

        // The look a card takes from it: any text reads as some style and some
        // colour or none, within the colour numbers.
        (void)themes::StyleFromCode(theme.sStyle);
        for (const QString& part :
             {themes::FirstColourPart(theme.sColours), themes::SecondColourPart(theme.sColours)}) {
            const std::optional<std::int32_t> colour = themes::ReadColourPart(part);
            if (colour)
                FUZZ_CHECK(*colour >= 0 && *colour <= 0xFFFFFF);
        }
    }
    // The theme of the input: a font that is not installed gives the fallback
    // at size 50, whatever the stored size says.
    const QString value = settings::readValueWhole([&text](int capacity) {
        return text.read(themes::kThemesSection, QStringLiteral("Thème"), QString(), capacity);
    });
    const std::int16_t own = themes::FindTheme(QStringLiteral("Thème"));
    FUZZ_CHECK(own == 0);
    if (!value.isEmpty()) {
        const themes::ThemeRecord& theme = themes::aThemes[0];
        const QString font = value.section(QLatin1Char(';'), 0, 0);
        if (isInstalled(font))
            FUZZ_CHECK(theme.sFontName == font);
        else
            FUZZ_CHECK(theme.sFontName == QLatin1String("Arial") && theme.sngFontSize == 50);
    }

    for (const auto& [text, kind] : loaded.gameList.mid(1)) {
        FUZZ_CHECK(kind == 1);
        const std::int16_t index = themes::FindTheme(text);
        FUZZ_CHECK(index >= 0);
        FUZZ_CHECK(themes::CountElements(themes::aThemes[std::size_t(index)].sList1Expanded) >=
                   themes::kPlayableElementCount);
    }

    // Saved as the editor saves, then loaded again: the same records, for
    // every theme whose value the file can carry whole (one line, no NUL).
    // Two names that differ only in letter case are one key of the file, and
    // a key loses the blanks at its ends; the table can hold such names only
    // when a name in the file held a NUL and was listed as pieces, and saving
    // them cannot give them back. They are left out.
    QHash<QString, int> spellings;
    for (const themes::ThemeRecord& theme : loaded.records)
        ++spellings[theme.sName.toCaseFolded()];
    QList<themes::ThemeRecord> stored;
    QList<std::pair<QString, QString>> entries;
    for (const themes::ThemeRecord& theme : loaded.records) {
        const auto isBlank = [](QChar c) {
            return c == QLatin1Char(' ') || c == QLatin1Char('\t');
        };
        if (theme.sName.isEmpty() || theme.sFontName.isEmpty() ||
            spellings.value(theme.sName.toCaseFolded()) > 1 || isBlank(theme.sName.front()) ||
            isBlank(theme.sName.back()))
            continue;
        const QString value = themes::ThemeValueText(theme);
        if (value.contains(QChar(0)) || value.contains(QLatin1Char('\r')) ||
            value != value.trimmed())
            continue;
        if (!settings::isStorableKeyName(theme.sName))
            continue;
        entries.append({theme.sName, value});
        stored.append(theme);
    }
    // Written as the editor's save writes the section, in one write.
    const std::optional<QByteArray> saved =
        settings::replaceProfileSectionBytes(QByteArray(), themes::kThemesSection, entries);
    FUZZ_CHECK(saved.has_value());
    const Loaded again = load(settings::ProfileText(*saved));
    for (const themes::ThemeRecord& theme : stored) {
        const std::int16_t index = themes::FindTheme(theme.sName);
        if (index < 0 && qEnvironmentVariableIsSet("FUZZ_TRACE")) {
            std::fprintf(stderr, "saved theme %s not found; file:\n%s\n",
                         theme.sName.toUtf8().toPercentEncoding().constData(),
                         saved->toPercentEncoding(" =[];\r").constData());
        }
        FUZZ_CHECK(index >= 0);
        FUZZ_CHECK(sameRecord(again.records[std::size_t(index)], theme));
    }
    // The table as the run found it, so that the run keeps no memory of its
    // own: libFuzzer looks for a leak after every run that does.
    themes::aThemes.assign(1, themes::ThemeRecord{});
    return 0;
}
