#include "themes/ThemeStore.h"

#include "platform/Conversions.h"
#include "settings/AnsiText.h"
#include "settings/modReadWriteINI.h"
#include "themes/ElementList.h"
#include "themes/ThemeLanguages.h"

#include <QHash>
#include <charconv>
#include <cmath>
#include <optional>

namespace themes {

std::vector<ThemeRecord> aThemes(1);
std::int16_t iCurrentTheme = -1;
std::int16_t bThemesDirty = 0;

namespace {

const QString kFallbackFont = QStringLiteral("Arial");
constexpr float kFallbackSize = 50;
constexpr qsizetype kFieldCount = 6;

// The size field: a decimal number written with "." whatever the user's
// locale, read as a 32-bit float. Anything else, or a number no float holds,
// is no size (0), which every user of the size reads as "leave the size alone".
float ReadFontSize(QStringView field) {
    const std::optional<double> number = conv::toNumber(field);
    if (!number)
        return 0;
    const float size = static_cast<float>(*number);
    return std::isfinite(size) ? size : 0;
}

// The record of one stored value. A value with fewer fields than written by
// the program (edited by hand) keeps what it has; the missing fields read as
// empty, so such a theme stays in the file's list even when it cannot be dealt.
// The lists are expanded only when the theme is within the bounds of what a
// theme may cost and its expansion fits in what is left of `budget`
// (characters, taken from it); otherwise they are kept as stored, unexpanded,
// so that the theme cannot be dealt but is still listed and saved whole.
void ReadThemeValue(ThemeRecord& theme, const QString& value,
                    const std::function<bool(const QString&)>& isInstalledFont,
                    std::int64_t& budget) {
    const QList<QStringView> fields = QStringView(value).split(u';');
    const auto field = [&fields](qsizetype i) {
        return i < fields.size() ? fields[i].toString() : QString();
    };

    theme.sFontName = field(0);
    if (isInstalledFont && isInstalledFont(theme.sFontName)) {
        theme.sngFontSize = ReadFontSize(fields.value(2));
    } else {
        theme.sFontName = kFallbackFont;
        theme.sngFontSize = kFallbackSize;
    }
    theme.sStyle = field(1);
    theme.sColours = field(3);
    theme.sList1 = field(4);
    // A seventh field means the value is not one the program wrote: its list 2
    // cannot be told apart from what follows, so the theme gets none.
    if (fields.size() == kFieldCount)
        theme.sList2 = field(5);

    std::int64_t characters = 0;
    if (!ThemeCostProblem(theme.sList1, theme.sList2, &characters).isEmpty() || characters > budget)
        return;
    budget -= characters;
    theme.sList1Expanded = ExpandRangesWithinBounds(theme.sList1);
    theme.sList2Expanded = ExpandRangesWithinBounds(theme.sList2);
}

} // namespace

void LoadThemes(const LoadTargets& targets) {
    // Every key with its whole value, from one reading of the file: a save
    // writes back exactly what is loaded here, so nothing may be left out,
    // and one read per key would go over a large collection thousands of times.
    LoadThemeEntries(modReadWriteINI::ReadIniSection(targets.sIniPath, kThemesSection), targets,
                     modReadWriteINI::ReadIniSection(targets.sIniPath, kLanguagesSection));
}

void LoadThemeEntries(const QList<std::pair<QString, QString>>& entries, const LoadTargets& targets,
                      const QList<std::pair<QString, QString>>& languages) {
    // A theme's line is found as a profile read finds a key: ignoring case,
    // the first of equal names.
    QHash<QString, QString> languageOf;
    for (const auto& [name, value] : languages) {
        if (!languageOf.contains(name.toCaseFolded()))
            languageOf.insert(name.toCaseFolded(), value);
    }

    if (targets.clearGameList)
        targets.clearGameList();
    if (targets.xTempAddItem)
        targets.xTempAddItem(QStringLiteral("(Au hasard)"), 0);

    IThemeList* editorList = targets.editorList;
    if (editorList) {
        editorList->setThemeListEnabled(false);
        editorList->clearThemeList();
    }

    aThemes.assign(1, ThemeRecord{});

    // Built aside and put in place whole: while the expansion lets events run,
    // the table is the blank one, never half a table.
    std::vector<ThemeRecord> loaded;
    loaded.reserve(static_cast<std::size_t>(entries.size()));
    // What all the expanded lists may hold together: a file that holds more
    // (from someone else) still loads at once, its last themes unexpanded.
    std::int64_t budget = kMaxCollectionCharacters;
    for (const auto& [key, value] : entries) {
        ThemeRecord& theme = loaded.emplace_back();
        theme.sName = key;
        if (editorList)
            editorList->addThemeName(key);

        if (!languageOf.isEmpty()) {
            if (const auto language = languageOf.constFind(key.toCaseFolded());
                language != languageOf.cend())
                theme.sLanguages = *language;
        }
        if (value.isEmpty())
            continue;
        ReadThemeValue(theme, value, targets.isInstalledFont, budget);

        if (CountElements(theme.sList1Expanded) >= kPlayableElementCount && targets.xTempAddItem)
            targets.xTempAddItem(theme.sName, 1);
    }
    if (!loaded.empty())
        aThemes = std::move(loaded);

    if (editorList) {
        editorList->setThemeListEnabled(true);
        editorList->selectNoTheme();
    }
    iCurrentTheme = -1;
}

ThemeRecord ThemeFromValue(const QString& name, const QString& value,
                           const std::function<bool(const QString&)>& isInstalledFont) {
    ThemeRecord theme;
    theme.sName = name;
    std::int64_t budget = kMaxThemeCharacters;
    if (!value.isEmpty())
        ReadThemeValue(theme, value, isInstalledFont, budget);
    return theme;
}

QString ThemeNameProblem(const QString& name) {
    const QString shown = QStringLiteral("« ") + name + QStringLiteral(" »");
    if (name.trimmed().isEmpty())
        return QStringLiteral("Le nom d'un thème ne peut pas être fait uniquement d'espaces.");
    if (name.front().isSpace() || name.back().isSpace())
        return QStringLiteral("Le nom %1 commence ou finit par un espace : enlevez-le.").arg(shown);
    if (name.contains(u'='))
        return QStringLiteral("Le nom %1 contient le signe « = », qui est interdit dans un nom "
                              "de thème.")
            .arg(shown);
    if (name.front() == u';' || name.front() == u'[')
        return QStringLiteral("Le nom d'un thème ne peut pas commencer par « ; » ni par « [ ».");
    if (settings::toAnsi(name) != name)
        return QStringLiteral("Le nom %1 contient un caractère que le fichier des thèmes ne sait "
                              "pas enregistrer.")
            .arg(shown);
    if (!modReadWriteINI::IsStorableIniKey(name))
        return QStringLiteral("Le nom %1 ne peut pas être enregistré dans le fichier des thèmes.")
            .arg(shown);
    return {};
}

std::int16_t FindTheme(const QString& name) {
    for (std::size_t i = 0; i < aThemes.size(); ++i) {
        if (aThemes[i].sName == name)
            return static_cast<std::int16_t>(i);
    }
    return -1;
}

QString FontSizeText(float size) {
    if (!std::isfinite(size))
        return QStringLiteral("0");
    // The shortest digits that read back as the same float, never an exponent,
    // and the same text on every machine.
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, size, std::chars_format::fixed);
    if (error != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, end - buffer);
}

QString ThemeValueText(const ThemeRecord& theme) {
    return QStringList{theme.sFontName, theme.sStyle, FontSizeText(theme.sngFontSize),
                       theme.sColours,  theme.sList1, theme.sList2}
        .join(u';');
}

} // namespace themes
