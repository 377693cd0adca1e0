#pragma once

#include <QString>
#include <QStringList>

// What the program was started with: "cartapareil [OPTION] [FICHIER|DOSSIER]...".
// Read from the raw arguments before any window system is touched, so that
// --help and --version answer on a machine without a display.
namespace platform {

struct CommandLine {
    bool help = false;
    bool version = false;
    QString error;     // an unknown option, in French; empty when the line is understood
    QStringList paths; // theme files and picture folders, made absolute, in the order given
};

// `arguments` without the program's own name. Relative paths are taken from
// `workingFolder`, so that a running copy given them by a later start finds them.
CommandLine ParseCommandLine(const QStringList& arguments, const QString& workingFolder);

// The text of --help, in French, ending with a line break.
QString UsageText(const QString& programName);

} // namespace platform
