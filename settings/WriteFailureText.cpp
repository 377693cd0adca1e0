/*
 * Turns a WriteFailure into the French sentence a box shows the user, naming the file through the
 * phrase the caller gives. Sentences that open with the file use its capitalized form; those where
 * the file falls mid-sentence use the phrase as given. WriteFailure::None, and any value the
 * switch does not name, give an empty string.
 */
#include "settings/WriteFailureText.h"

namespace settings {

namespace {

// Upper-cases only the first character, so "le fichier des thèmes" becomes "Le fichier des
// thèmes". An empty text comes back as it is, since it has no first character to take.
QString capitalized(const QString& text) {
    return text.isEmpty() ? text : text.front().toUpper() + text.mid(1);
}

} // namespace

QString WriteFailureSentence(WriteFailure failure, const QString& file) {
    // Computed once for every case that opens with the file. NoPermission, DiskFull and QuotaFull
    // put the file mid-sentence and use `file` unchanged.
    const QString File = capitalized(file);
    switch (failure) {
    case WriteFailure::None:
        return {};
    case WriteFailure::Refused:
        return QStringLiteral("%1 ne sait pas garder ce choix tel quel : il n'a pas été modifié.")
            .arg(File);
    // FileTooLarge and Unreadable both tell the user that saving would lose the part that was not
    // read, because the file is kept only when all of it could be read.
    case WriteFailure::FileTooLarge:
        return QStringLiteral("%1 dépasse 4 Mo : le programme n'en lit que le début, et "
                              "l'enregistrer ferait perdre tout ce qui suit. Il n'a pas été "
                              "modifié.")
            .arg(File);
    case WriteFailure::ResultTooLarge:
        return QStringLiteral("%1 dépasserait 4 Mo une fois réécrit, et le programme ne relit "
                              "pas en entier un fichier aussi gros. Il n'a pas été modifié.")
            .arg(File);
    case WriteFailure::Unreadable:
        return QStringLiteral("%1 ne peut pas être lu en entier (erreur de lecture) : "
                              "l'enregistrer ferait perdre ce qui n'a pas pu être lu. Il n'a pas "
                              "été modifié.")
            .arg(File);
    case WriteFailure::IsLink:
        return QStringLiteral("%1 est un lien vers un autre fichier : il n'a pas été modifié.")
            .arg(File);
    case WriteFailure::NotRegular:
        return QStringLiteral("%1 n'est pas un vrai fichier, mais un dossier, un tube ou un "
                              "périphérique : il ne peut pas être lu en entier, et il n'a pas été "
                              "modifié.")
            .arg(File);
    case WriteFailure::NoPermission:
        return QStringLiteral("Vous n'avez pas le droit de modifier %1, ou d'écrire dans son "
                              "dossier : il n'a pas été modifié.")
            .arg(file);
    case WriteFailure::DiskFull:
        return QStringLiteral("Il n'y a plus de place pour %1 (disque plein) : il n'a pas été "
                              "modifié. Faites de la place sur le disque, puis réessayez.")
            .arg(file);
    case WriteFailure::QuotaFull:
        return QStringLiteral("Vous avez rempli toute la place qui vous est permise sur le "
                              "disque : %1 n'a pas été modifié. Faites de la place, puis "
                              "réessayez.")
            .arg(file);
    case WriteFailure::ReadOnlyDisk:
        return QStringLiteral("%1 est sur un disque que l'on peut lire mais pas modifier (clé "
                              "verrouillée, CD, partage en lecture seule) : il n'a pas été "
                              "modifié.")
            .arg(File);
    case WriteFailure::NotWritten:
        return QStringLiteral("%1 n'a pas pu être remplacé par sa nouvelle version (erreur du "
                              "dossier ou du support) : il n'a pas été modifié.")
            .arg(File);
    }
    // Reached only for a value outside the named cases, such as an integer cast to WriteFailure.
    // It answers like None.
    return {};
}

} // namespace settings
