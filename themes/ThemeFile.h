#pragma once

#include "themes/ThemeStore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>

// Theme files: one or more themes in the settings file's own format (a
// "Thèmes" section, Windows-1252 text, CR LF line ends), so that a theme
// travels from one game to another and can still be opened by hand.
namespace themes {

inline const QString kThemeFileSuffix = QStringLiteral("cartapareil");
// The program's own settings file is never read beyond this size; a theme
// file from someone else gets no more room.
constexpr qint64 kMaxThemeFileBytes = 4 * 1024 * 1024;
// The longest theme value a theme file may bring in or take out, in
// characters: far more than two lists of a thousand words.
constexpr qsizetype kMaxThemeFileValue = 64 * 1024;

struct ThemeFileEntry {
    QString name;
    QString value;     // as stored: font;style;size;colours;list 1;list 2
    QString languages; // the lists' languages as the "Langues" section keeps them; empty: French
};

struct ThemeFileContents {
    QList<ThemeFileEntry> themes; // in file order
    QString problem;              // why the file is refused, in French; empty when it is read
};

// Reads every theme of the file, each value whole, with its languages. Refuses,
// with the reason, a file that cannot be read, is empty, too large or not
// text, has no "Thèmes" section or no theme in it, holds a theme the settings
// file could not keep or that costs too much (see ThemeEntryProblem), or
// themes that together expand past kMaxCollectionCharacters: then no theme is
// given.
ThemeFileContents ReadThemeFile(const QString& path);

// Why a theme read from a file is not taken, in French; empty when it is: a
// name the editor would not take (ThemeNameProblem), a value longer than
// kMaxThemeFileValue or that is not the five or six fields of a stored theme,
// lists past the bounds of what a theme may cost (ThemeCostProblem), or a
// languages line that names no language.
// `characters`, when given, gets the length of the theme's lists expanded.
QString ThemeEntryProblem(const ThemeFileEntry& entry, std::int64_t* characters = nullptr);

// Writes the themes as a theme file, with their languages, replacing the file
// at once or not at all. Returns why it failed, in French; empty when written.
QString WriteThemeFile(const QString& path, const QList<ThemeRecord>& themes);

// Why an export must not write at `path`, in French; empty when it may. The
// program keeps its settings file and everything in its folder (decks,
// default pictures, the program itself on a stick): none is ever written over,
// and neither is a name the game reads at start-up, even before it exists.
// Paths are compared once links and ".." are resolved.
QString KeptFileProblem(const QString& path, const QString& programFolder,
                        const QString& settingsFile);

// "NAME.cartapareil", the name made safe for a file (platform::SafeFileName).
QString DefaultThemeFileName(const QString& themeName);

// "NAME (2)", or the next number that `taken` says is free.
QString NumberedName(const QString& name, const std::function<bool(const QString&)>& taken);

enum class ClashAnswer { Replace, AddNumbered, Cancel };

struct ThemeImportPlan {
    bool cancelled = false;
    // What to write: the theme's name in the settings file, and its value.
    QList<std::pair<QString, QString>> entries;
    QStringList languages; // of each entry, at the same index; empty: French
    QStringList replaced;  // names whose theme is replaced
};

// Decides the name of every incoming theme. A name already taken (ignoring
// case, as the settings file compares names) is asked about: replace that
// theme, add this one as "NAME (2)", or cancel the whole import.
ThemeImportPlan PlanThemeImport(
    const QStringList& existingNames, const QList<ThemeFileEntry>& incoming,
    const std::function<ClashAnswer(const QString& name, const QString& numbered)>& ask);

} // namespace themes
