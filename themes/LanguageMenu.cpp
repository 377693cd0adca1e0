/*
 * Builds a language menu from the speech service's answer: the voiced codes, plus the current and
 * French codes, are listed by name in one exclusive checkable group. Triggering an entry calls
 * `choose` with its code.
 */
#include "themes/LanguageMenu.h"

#include "themes/ThemeLanguages.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace themes {

void FillLanguageMenu(QMenu& menu, const std::optional<QStringList>& answer, const QString& current,
                      const QString& mutedTip,
                      const std::function<void(const QString& code)>& choose) {
    const QStringList voices = answer.value_or(QStringList());
    QStringList codes = voices;
    // Each code is added only when missing, so a voiced code or a current French appears once.
    for (const QString& always : {current, kFrench}) {
        if (!codes.contains(always))
            codes.append(always);
    }
    if (voices.isEmpty()) {
        // No answer yet reads as a search under way; an empty answer means no voice is installed.
        QAction* none = menu.addAction(answer ? QStringLiteral("Aucune voix n'est installée")
                                              : QStringLiteral("Recherche des voix installées..."));
        none->setEnabled(false);
        menu.addSeparator();
    }
    auto* group = new QActionGroup(&menu);
    group->setExclusive(true);
    for (const QString& code : SortedByName(codes)) {
        QAction* action = menu.addAction(LanguageName(code));
        action->setCheckable(true);
        action->setChecked(code == current);
        action->setData(code);
        if (!voices.contains(code))
            action->setToolTip(mutedTip);
        group->addAction(action);
        // The lambda copies `code`, so each action passes its own code.
        QObject::connect(action, &QAction::triggered, &menu, [choose, code] { choose(code); });
    }
}

} // namespace themes
