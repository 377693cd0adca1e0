#include "themes/NameClash.h"

#include "platform/Dialogs.h"

#include <QStringList>

namespace themes {

ClashAnswer AskNameClash(platform::IDialogs& dialogs, QWidget* parent, const QString& text,
                         const QString& title, const QString& numbered, bool canReplace) {
    // "&" marks the button's key: one written in the name is shown as it is.
    const QString add = QStringLiteral("&Ajouter « %1 »")
                            .arg(QString(numbered).replace(u'&', QStringLiteral("&&")));
    QStringList buttons{add, QStringLiteral("Annuler")};
    if (canReplace)
        buttons.prepend(QStringLiteral("&Remplacer"));
    // Enter adds: a second press of Enter after the import's question must
    // not replace what the player has. Esc cancels.
    const int cancel = int(buttons.size()) - 1;
    const int answer =
        dialogs.choiceBox(parent, text, title, buttons, cancel, cancel - 1) + (canReplace ? 0 : 1);
    return answer == 0   ? ClashAnswer::Replace
           : answer == 1 ? ClashAnswer::AddNumbered
                         : ClashAnswer::Cancel;
}

} // namespace themes
