// The window's context menu, which holds the switch of cards read aloud: by
// a right click, the menu key or Shift+F10.
#include "game/frmMemory.h"

#include "game/EarGuide.h"
#include "game/PairCount.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace game {

QAction* frmMemory::readAloudAction() const {
    return m_reader->action();
}

void frmMemory::showWindowMenu(const QPoint& globalPos) {
    if (!m_windowMenu) {
        m_windowMenu = new QMenu(this);
        m_windowMenu->setToolTipsVisible(true);
        m_windowMenu->addAction(m_reader->action());
        m_windowMenu->addMenu(m_pairCount->menu());
        m_windowMenu->addAction(m_earGuide->action());
        m_windowMenu->addAction(m_earGuide->curtainAction());
        m_windowMenu->addAction(m_switchAction);
    }
    m_reader->menuOpening();
    m_pairCount->updateMenu();
    m_earGuide->menuOpening();
    m_windowMenu->popup(globalPos);
}

void frmMemory::contextMenuEvent(QContextMenuEvent* event) {
    showWindowMenu(event->globalPos());
    event->accept();
}

bool frmMemory::WindowMenu_KeyDown(QWidget* focus, QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool menuKey = event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
    if (!menuKey && !shiftF10)
        return false;
    // Beside whatever has the keyboard, as a right click there would open it.
    QWidget* at = focus && focus->isVisible() && focus != pctDummy ? focus : this;
    showWindowMenu(at->mapToGlobal(at->rect().center()));
    return true;
}

} // namespace game
