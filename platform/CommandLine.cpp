/*
 * Turns the raw arguments into a CommandLine: help and version flags, the first unknown option as
 * a French error, and every other non-empty argument as an absolute, cleaned path. UsageText gives
 * the French help text to print with it.
 */
#include "platform/CommandLine.h"

#include <QDir>

namespace platform {

CommandLine ParseCommandLine(const QStringList& arguments, const QString& workingFolder) {
    CommandLine line;
    bool optionsEnded = false;
    const QDir base(workingFolder);
    for (const QString& argument : arguments) {
        // After a bare "--", every later argument is a path, even one such as "-h".
        if (!optionsEnded && argument == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        // A lone "-" has size 1, so it is not an option and becomes a path.
        if (!optionsEnded && argument.startsWith(u'-') && argument.size() > 1) {
            // Only the first unknown option is kept in error, but help and version are still
            // recorded, so the caller decides which wins.
            if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h"))
                line.help = true;
            else if (argument == QStringLiteral("--version") || argument == QStringLiteral("-v"))
                line.version = true;
            else if (line.error.isEmpty())
                line.error = QStringLiteral("option inconnue : %1").arg(argument);
            continue;
        }
        // Skipped so that an empty argument is not resolved to the working folder itself.
        if (argument.isEmpty())
            continue;
        // Example: "jeux/../photos" from /home/a gives /home/a/photos; an absolute argument
        // ignores the base.
        line.paths.append(QDir::cleanPath(base.absoluteFilePath(argument)));
    }
    return line;
}

QString UsageText(const QString& programName) {
    return QStringLiteral("Utilisation : %1 [OPTION] [FICHIER.cartapareil | DOSSIER | IMAGE]...\n"
                          "Jeu de paires (Memory) pour un ou deux joueurs.\n"
                          "\n"
                          "Chemins acceptés :\n"
                          "  FICHIER.cartapareil  importe les thèmes d'un fichier de thèmes\n"
                          "  DOSSIER              ajoute ses images comme un nouveau jeu\n"
                          "                       (BMP, GIF, JPEG, PNG ; au moins 10 paires)\n"
                          "  IMAGE...             ajoute ces images ensemble comme un nouveau jeu\n"
                          "Si le jeu est déjà ouvert, il reçoit ces chemins et pose ses questions\n"
                          "dans sa fenêtre.\n"
                          "\n"
                          "Options :\n"
                          "  -h, --help     affiche cette aide et quitte\n"
                          "  -v, --version  affiche la version et quitte\n")
        .arg(programName);
}

} // namespace platform
