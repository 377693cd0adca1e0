#include "platform/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Windows font names that themes and the windows ask for, with the free
// families Debian ships in their place, best first. The metric-compatible ones
// (Liberation, Carlito, Caladea) keep the text the same width as on Windows;
// the others are the nearest look.
const std::vector<std::pair<QString, QStringList>>& substitutionTable() {
    static const std::vector<std::pair<QString, QStringList>> table{
        {"Arial", {"Liberation Sans", "DejaVu Sans"}},
        {"Arial Narrow", {"Liberation Sans Narrow", "Liberation Sans", "DejaVu Sans Condensed"}},
        {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
        {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
        {"Calibri", {"Carlito"}},
        {"Cambria", {"Caladea"}},
        {"Comic Sans MS", {"Comic Neue", "DejaVu Sans"}},
        {"Verdana", {"DejaVu Sans"}},
        {"Tahoma", {"DejaVu Sans", "Liberation Sans"}},
        {"Microsoft Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"Segoe UI", {"DejaVu Sans"}},
        {"Trebuchet MS", {"DejaVu Sans"}},
        {"Lucida Sans Unicode", {"DejaVu Sans"}},
        {"Georgia", {"DejaVu Serif", "Liberation Serif"}},
        {"Lucida Console", {"DejaVu Sans Mono", "Liberation Mono"}},
        {"Consolas", {"DejaVu Sans Mono", "Liberation Mono"}},
    };
    return table;
}

} // namespace

void installFontSubstitutions() {
    for (const auto& [windowsName, freeFamilies] : substitutionTable())
        QFont::insertSubstitutions(windowsName, freeFamilies);
}

QStringList installedFontNames() {
    const QStringList families = QFontDatabase::families();
    QStringList names = families;
    // A Windows name counts as installed when a family standing in for it is,
    // so that a theme stored with it keeps its font and size here too.
    for (const auto& [windowsName, freeFamilies] : substitutionTable()) {
        if (names.contains(windowsName, Qt::CaseInsensitive))
            continue;
        for (const QString& family : freeFamilies) {
            // Searched in the list at hand: asking the font database for each
            // name costs a font-configuration lookup per name at every start.
            if (families.contains(family, Qt::CaseInsensitive)) {
                names.append(windowsName);
                break;
            }
        }
    }
    return names;
}

QFont windowsFont(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace platform
