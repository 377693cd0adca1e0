// The theme editor's context menu on its theme list, and the languages in
// which a theme's two lists are read aloud.
#include "themes/frmEditeur.h"

#include "platform/SortedListBox.h"
#include "themes/LanguageMenu.h"
#include "themes/ThemeLanguages.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace themes {

namespace {

// Opens the list's menu where the request says: under the pointer for a
// click, beside the selected line for the menu key or Shift+F10, which Qt
// does not turn into a menu request by itself.
class ThemeListMenuOpener : public QObject {
public:
    // Parented to the editor, so the filter is deleted along with the editor that it refers to.
    explicit ThemeListMenuOpener(frmEditeur& editor) : QObject(&editor), m_editor(editor) {}

    // Returning true consumes the event, so the list's default handling of it never runs.
    // Shift+F10 counts only with Shift alone held, and only when it reaches the list itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ContextMenu) {
            const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            open(menuEvent->reason() == QContextMenuEvent::Mouse
                     ? std::optional<QPoint>(menuEvent->globalPos())
                     : std::nullopt);
            return true;
        }
        if (event->type() == QEvent::KeyPress && watched == m_editor.lstThemes) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
                open(std::nullopt);
                return true;
            }
        }
        return false;
    }

private:
    // The result is in viewport coordinates, which lstThemes_ContextMenu maps back to the screen.
    // With no current item, the menu opens at the viewport's centre.
    void open(std::optional<QPoint> globalPos) {
        platform::SortedListBox* list = m_editor.lstThemes;
        QPoint at;
        if (globalPos) {
            at = list->viewport()->mapFromGlobal(*globalPos);
        } else {
            const QListWidgetItem* item = list->currentItem();
            const QRect line = item ? list->visualItemRect(item) : QRect();
            at = line.isValid() ? line.center() : list->viewport()->rect().center();
        }
        m_editor.lstThemes_ContextMenu(at);
    }

    frmEditeur& m_editor;
};

} // namespace

// Both need the filter: a scroll area delivers mouse menu events to its viewport and key presses
// to the list.
void frmEditeur::installThemeListMenu() {
    auto* opener = new ThemeListMenuOpener(*this);
    lstThemes->installEventFilter(opener);
    lstThemes->viewport()->installEventFilter(opener);
}

void frmEditeur::setThemeListCommands(std::function<void(QMenu&)> addCommands) {
    m_addThemeListCommands = std::move(addCommands);
}

// popup does not block. The menu stays alive while it is shown and is only released through
// deleteLater the next time it is built. A separator follows the commands only when a command
// callback is set.
void frmEditeur::lstThemes_ContextMenu(const QPoint& viewportPos) {
    // Made afresh, sub-menus and all, for the theme selected now.
    if (m_themeListMenu)
        m_themeListMenu->deleteLater();
    m_themeListMenu = new QMenu(lstThemes);
    m_themeListMenu->setObjectName(QStringLiteral("menuThemes"));
    m_themeListMenu->setToolTipsVisible(true);
    if (m_addThemeListCommands) {
        m_addThemeListCommands(*m_themeListMenu);
        m_themeListMenu->addSeparator();
    }
    addLanguageMenus(*m_themeListMenu);
    m_themeListMenu->popup(lstThemes->viewport()->mapToGlobal(viewportPos));
}

// A host with no voiceLanguages gives an empty list. A nullopt from the host is passed on to
// FillLanguageMenu unchanged. With no theme selected, both submenus stay present but disabled.
void frmEditeur::addLanguageMenus(QMenu& menu) {
    const ThemeRecord* theme = currentTheme();
    const std::optional<QStringList> answer =
        m_host.voiceLanguages ? m_host.voiceLanguages() : std::optional<QStringList>(QStringList());
    for (int list = 1; list <= 2; ++list) {
        QMenu* languages = menu.addMenu(QStringLiteral("Langue de la liste %1").arg(list));
        languages->setToolTipsVisible(true);
        if (!theme) {
            languages->setEnabled(false);
            continue;
        }
        FillLanguageMenu(*languages, answer, ListLanguage(theme->sLanguages, list),
                         QStringLiteral("Aucune voix n'est installée pour cette langue : "
                                        "les cartes de cette liste restent muettes."),
                         [this, list](const QString& code) { setListLanguage(list, code); });
    }
}

// The languages read back for each list are compared rather than the stored text. A rewrite that
// changes neither list's language leaves the theme unchanged and the editor clean.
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
