/*
 * Builds the French notice that a player's choice holds for this run but could not be saved, and
 * shows it with the unsaved part and its cause filled in.
 */
#include "platform/ChoiceNotKept.h"

#include "platform/Dialogs.h"

namespace platform {

QString ChoiceNotKeptText(const QString& notKept, const QString& why) {
    return QStringLiteral("Ce choix vaut jusqu'à la fin du jeu, mais il n'a pas pu être %1.\n\n%2")
        .arg(notKept, why);
}

void TellChoiceNotKept(IDialogs& dialogs, QWidget* parent, const QString& title,
                       const QString& notKept, const QString& why) {
    // A warning icon with a single OK button; the notice only informs, so the answer is not read.
    dialogs.messageBox(parent, ChoiceNotKeptText(notKept, why), kOkOnly | kExclamation, title);
}

void TellPreferenceNotKept(IDialogs& dialogs, QWidget* parent, const QString& title) {
    // The desktop's settings file tells no cause beyond this.
    TellChoiceNotKept(dialogs, parent, title, QStringLiteral("retenu pour la prochaine fois"),
                      QStringLiteral("Le dossier des préférences (~/.config) ne peut pas être "
                                     "modifié."));
}

} // namespace platform
