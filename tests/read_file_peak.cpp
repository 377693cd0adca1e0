// Reads one file as the game reads it, then prints the process's peak
// resident memory: tst_file_memory compares it with the same reading of an
// empty file, so that what a file costs is measured apart from the program.
//
//   read_file_peak settings|deck|theme PATH
//
// settings: the sections the game reads at start-up from its settings file;
// deck: a deck's own settings (PATH is the deck's folder); theme: a theme
// file handed to the game.

#include "decks/DeckSettings.h"
#include "settings/modReadWriteINI.h"
#include "themes/ThemeFile.h"
#include "themes/ThemeLanguages.h"
#include "themes/ThemeStore.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

long peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const QString path = QFile::decodeName(argv[2]);
    qsizetype found = 0;
    if (std::strcmp(argv[1], "settings") == 0) {
        found += modReadWriteINI::ReadIniSection(path, themes::kThemesSection).size();
        found += modReadWriteINI::ReadIniSection(path, themes::kLanguagesSection).size();
    } else if (std::strcmp(argv[1], "deck") == 0) {
        found += decks::ReadDeckSettings(path).picturesAndWords ? 1 : 0;
    } else if (std::strcmp(argv[1], "theme") == 0) {
        found += themes::ReadThemeFile(path).themes.size();
    } else {
        return 2;
    }
    std::printf("%ld %lld\n", peakKilobytes(), static_cast<long long>(found));
    return 0;
}
