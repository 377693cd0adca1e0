#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The text themes: the program-wide table, its loading from the settings file
// and the text a theme is stored as.
namespace themes {

struct ThemeRecord {
    QString sName;
    QString sFontName;
    QString sStyle;
    float sngFontSize = 0; // 0: no size set; users apply it only when > 0
    QString sColours;      // "r,g,b/r,g,b": list-1 cards, then list-2 cards
    QString sList1;
    QString sList1Expanded; // never stored
    QString sList2;
    QString sList2Expanded; // never stored
    QString sLanguages;     // the lists' languages, as stored in their own section
};

// Program-wide state shared by the main window, the deal and the editor.
// After LoadThemes the table is never empty: with no theme in the file it
// holds one blank record that no list shows.
extern std::vector<ThemeRecord> aThemes;
extern std::int16_t iCurrentTheme; // -1 when none is selected
extern std::int16_t bThemesDirty;  // True = -1, False = 0; LoadThemes leaves it alone

// The settings file's section of the themes.
inline const QString kThemesSection = QStringLiteral("Thèmes");

// The editor's theme list as LoadThemes sees it. The editor window implements
// it; before the editor exists (or in tests) the pointer may be null.
class IThemeList {
public:
    virtual ~IThemeList() = default;
    virtual void setThemeListEnabled(bool enabled) = 0;
    virtual void clearThemeList() = 0;
    virtual void addThemeName(const QString& name) = 0;
    virtual void selectNoTheme() = 0;
};

// Where LoadThemes reads and what it fills besides the table.
struct LoadTargets {
    QString sIniPath;
    // The installed font names (the main window's lstFonts): searched ignoring case.
    std::function<bool(const QString& fontName)> isInstalledFont;
    // The main window's hidden game list: cleared, then filled through xTempAddItem.
    std::function<void()> clearGameList;
    std::function<void(const QString& sItemText, std::int32_t lItemData)> xTempAddItem;
    IThemeList* editorList = nullptr;
};

// Rebuilds aThemes, the editor's list and the game list from the file, and
// sets iCurrentTheme to -1.
void LoadThemes(const LoadTargets& targets);

// The same from the section's entries (key, whole value) in file order,
// already read: the settings file's, or another text's. The entries are the
// caller's own, so the window events that the expansion lets run cannot
// change them. The languages are the entries of the section "Langues".
void LoadThemeEntries(const QList<std::pair<QString, QString>>& entries, const LoadTargets& targets,
                      const QList<std::pair<QString, QString>>& languages = {});

// Why a theme could not be stored under this name, in the player's words;
// empty when it can. The one rule of theme names: the editor, the import and
// the export all hold a name to it, so a name one accepts the others keep.
QString ThemeNameProblem(const QString& name);

// Index of the first record whose name equals the name exactly, case
// included; -1 when none.
std::int16_t FindTheme(const QString& name);

// The record LoadThemes makes of a stored name and value.
ThemeRecord ThemeFromValue(const QString& name, const QString& value,
                           const std::function<bool(const QString& fontName)>& isInstalledFont);

// The value a theme is stored with: font;style;size;colours;list1;list2.
QString ThemeValueText(const ThemeRecord& theme);

// The size field as stored: the shortest decimal text of the float, "." as
// separator whatever the locale, no decimal part for a whole size.
QString FontSizeText(float size);

} // namespace themes
