#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class QWidget;

namespace platform {
class IDialogs;
}

// Bringing themes in from theme files, with the questions it asks.
namespace themes {

struct ThemeImportResult {
    bool written = false;
    // The themes written into the settings file: name as stored there, and value.
    QList<std::pair<QString, QString>> entries;
    QStringList replaced;  // of those, the names whose theme was replaced
    QStringList languages; // of each entry, at the same index; empty: French
};

inline const QString kImportTitle = QStringLiteral("Importer des thèmes");

// The theme names of the settings file, every one of them.
QStringList StoredThemeNames(const QString& iniPath);

// Reads the theme files, lists the themes found and asks to add them, asks
// about each name already taken (among the settings file's themes and
// `moreNames`), then writes them all into the settings file in one write,
// with their languages: a theme without languages loses the line a theme it
// replaces had.
// A file that cannot be taken, or a failed write, is told with the file and
// the reason, and nothing is written.
ThemeImportResult ImportThemeFiles(platform::IDialogs& dialogs, QWidget* parent,
                                   const QStringList& paths, const QString& iniPath,
                                   const QStringList& moreNames = {});

} // namespace themes
