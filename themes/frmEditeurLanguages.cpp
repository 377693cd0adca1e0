// The theme editor's context menu on its theme list, and the languages in
// which a theme's two lists are read aloud.
#include "themes/frmEditeur.h"

#include "platform/SortedListBox.h"
#include "themes/ThemeLanguages.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace themes {

void frmEditeur::lstThemes_ContextMenu(const QPoint& viewportPos) {
    // Made afresh, sub-menus and all, for the theme selected now.
    if (m_themeListMenu)
        m_themeListMenu->deleteLater();
    m_themeListMenu = new QMenu(this);
    m_themeListMenu->setToolTipsVisible(true);
    addLanguageMenus(*m_themeListMenu);
    m_themeListMenu->popup(lstThemes->viewport()->mapToGlobal(viewportPos));
}

void frmEditeur::addLanguageMenus(QMenu& menu) {
    const ThemeRecord* theme = currentTheme();
    const std::optional<QStringList> answer =
        m_host.voiceLanguages ? m_host.voiceLanguages() : std::optional<QStringList>(QStringList());
    const QStringList voices = answer.value_or(QStringList());
    for (int list = 1; list <= 2; ++list) {
        QMenu* languages = menu.addMenu(QStringLiteral("Langue de la liste %1").arg(list));
        languages->setToolTipsVisible(true);
        if (!theme) {
            languages->setEnabled(false);
            continue;
        }
        const QString current = ListLanguage(theme->sLanguages, list);
        // The theme's own language and French are offered even without a
        // voice, so that the menu always shows what is chosen.
        QStringList codes = voices;
        for (const QString& always : {current, kFrench}) {
            if (!codes.contains(always))
                codes.append(always);
        }
        if (voices.isEmpty()) {
            QAction* none =
                languages->addAction(answer ? QStringLiteral("Aucune voix n'est installée")
                                            : QStringLiteral("Recherche des voix installées..."));
            none->setEnabled(false);
            languages->addSeparator();
        }
        auto* group = new QActionGroup(languages);
        group->setExclusive(true);
        for (const QString& code : SortedByName(codes)) {
            QAction* action = languages->addAction(LanguageName(code));
            action->setCheckable(true);
            action->setChecked(code == current);
            action->setData(code);
            if (!voices.contains(code))
                action->setToolTip(QStringLiteral("Aucune voix n'est installée pour cette langue : "
                                                  "les cartes de cette liste restent muettes."));
            group->addAction(action);
            connect(action, &QAction::triggered, this,
                    [this, list, code] { setListLanguage(list, code); });
        }
    }
}

void frmEditeur::setListLanguage(int list, const QString& language) {
    ThemeRecord* theme = currentTheme();
    if (!theme)
        return;
    const QString stored = WithListLanguage(theme->sLanguages, list, language);
    if (ListLanguage(stored, 1) == ListLanguage(theme->sLanguages, 1) &&
        ListLanguage(stored, 2) == ListLanguage(theme->sLanguages, 2))
        return;
    theme->sLanguages = stored;
    markDirty();
}

} // namespace themes
