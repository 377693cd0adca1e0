// The focus, the boxes and the menus said aloud while the game is played by ear.
#include "game/EarFocus.h"

#include "game/EarPlay.h"
#include "game/EarTexts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <utility>

namespace game {

namespace {

// The text beside a field that names it, as its access key does.
QString labelOf(const QWidget* widget) {
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    for (const QLabel* label : widget->window()->findChildren<QLabel*>()) {
        if (label->buddy() == widget)
            return label->text();
    }
    return {};
}

QString plainText(const QString& text) {
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

ControlView controlOf(QWidget* widget) {
    ControlView control;
    control.enabled = widget->isEnabled();
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        control.kind = ControlKind::CheckBox;
        control.name = box->accessibleName().isEmpty() ? box->text() : box->accessibleName();
        control.checked = box->isChecked();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // A button that shows something else than its name (a score) has
        // its name set for screen readers.
        control.name =
            button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
        control.checkable = button->isCheckable();
        control.checked = button->isChecked();
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        control.kind = combo->isEditable() ? ControlKind::TextField : ControlKind::Choice;
        control.name = labelOf(combo);
        control.value = combo->currentText();
    } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        control.kind = ControlKind::TextField;
        control.name = labelOf(field);
        control.value = field->echoMode() == QLineEdit::Normal ? field->text() : QString();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
        control.kind = ControlKind::Choice;
        control.name = labelOf(spin);
        control.value = spin->text();
    } else if (QAccessibleInterface* object = QAccessible::queryAccessibleInterface(widget)) {
        // Anything else as a screen reader would name it; a control that
        // only holds the focus out of sight has no name, and is not said.
        control.name = object->text(QAccessible::Name);
    }
    return control;
}

BoxView boxOf(QDialog* dialog) {
    BoxView box;
    if (auto* message = qobject_cast<QMessageBox*>(dialog)) {
        box.question = plainText(message->text());
        if (QPushButton* button = message->defaultButton())
            box.enterButton = button->text();
    } else if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
        box.question = input->labelText();
        box.field = true;
        box.written = input->textValue();
    }
    if (box.question.trimmed().isEmpty())
        box.question = dialog->windowTitle();
    return box;
}

} // namespace

EarFocus::EarFocus(Window window, EarPlay& ear, QObject* parent)
    : QObject(parent), m_window(std::move(window)), m_ear(ear) {}

void EarFocus::setOn(bool on) {
    if (on == m_on)
        return;
    m_on = on;
    // Every event of the program passes here while on: only while on.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void EarFocus::moveQuietly(QWidget* to) {
    m_quiet = to;
    to->setFocus(Qt::OtherFocusReason);
    m_quiet = nullptr;
}

bool EarFocus::isOverWindow(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == m_window.window)
            return true;
    }
    return false;
}

bool EarFocus::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && isOverWindow(menu))
            menuShown(menu);
        else if (auto* box = qobject_cast<QDialog*>(watched); box && isOverWindow(box))
            boxShown(box);
        break;
    case QEvent::FocusIn:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && isOverWindow(widget))
            focusReached(widget, static_cast<QFocusEvent*>(event)->reason());
        break;
    default:
        break;
    }
    return false;
}

void EarFocus::say(const QString& text) {
    EarFacts facts;
    facts.text = text;
    m_ear.say(EarStep::Focus, facts);
}

void EarFocus::boxShown(QDialog* box) {
    m_boxShown = box;
    EarFacts facts;
    facts.text = BoxOpenedText(boxOf(box));
    m_ear.say(EarStep::BoxOpened, facts);
}

void EarFocus::menuShown(QMenu* menu) {
    connect(menu, &QMenu::hovered, this, &EarFocus::menuItemReached, Qt::UniqueConnection);
    // A sub-menu opens on its first item, which says itself.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* open = qobject_cast<QMenu*>(top);
        if (open && open != menu && open->isVisible() &&
            open->actions().contains(menu->menuAction()))
            return;
    }
    EarFacts facts;
    facts.text = MenuOpenedText();
    m_ear.say(EarStep::MenuOpened, facts);
}

void EarFocus::menuItemReached(QAction* action) {
    if (!m_on || action->isSeparator())
        return;
    ControlView item;
    item.kind = action->menu() ? ControlKind::SubMenu : ControlKind::MenuItem;
    item.name = action->text();
    item.checkable = action->isCheckable();
    item.checked = action->isChecked();
    item.exclusive = action->actionGroup() && action->actionGroup()->isExclusive();
    item.enabled = action->isEnabled();
    say(ControlText(item));
}

void EarFocus::focusReached(QWidget* widget, Qt::FocusReason reason) {
    const QWidget* previous = std::exchange(m_lastFocus, widget);
    if (widget == m_quiet || widget == m_window.gameList)
        return;
    // The list, hidden as a game starts, hands the focus on by itself: no
    // step of the player's.
    if (previous == m_window.gameList && !m_window.gameList->isVisible())
        return;
    // The field of an editable list: the list is what is reached.
    if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget());
        combo && combo->lineEdit() == widget)
        widget = combo;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        connect(combo, &QComboBox::currentIndexChanged, this, &EarFocus::choiceReached,
                Qt::UniqueConnection);
        connect(combo, &QComboBox::highlighted, this, &EarFocus::choiceReached,
                Qt::UniqueConnection);
    }
    if (m_boxShown && widget->window() == m_boxShown) {
        const bool saidWithTheBox = qobject_cast<QMessageBox*>(m_boxShown.data()) ||
                                    qobject_cast<QInputDialog*>(m_boxShown.data());
        m_boxShown = nullptr;
        m_boxAnswer = saidWithTheBox ? widget : nullptr;
        if (saidWithTheBox)
            return;
    }
    if (reason != Qt::ActiveWindowFocusReason) {
        sayFocus(widget, reason);
        return;
    }
    // A window active again gives the focus back where it was: said already,
    // or, between two boxes, about to be left at once; said only if it stays.
    if (widget == previous || widget == m_boxAnswer)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, control = QPointer<QWidget>(widget), reason] {
            if (m_on && control && control->hasFocus())
                sayFocus(control, reason);
        },
        Qt::QueuedConnection);
}

void EarFocus::sayFocus(QWidget* widget, Qt::FocusReason reason) {
    if (m_window.scanning && m_window.scanning())
        return;
    if (const int cell = m_window.cellOf(widget); cell >= 0) {
        // The arrows say the card they reach themselves.
        if (reason != Qt::OtherFocusReason)
            m_window.cardEntered(cell);
        return;
    }
    ControlView control = controlOf(widget);
    if (widget == m_window.startButton)
        control.checkable = false;
    const QString text = ControlText(control);
    if (!text.isEmpty())
        say(text);
}

void EarFocus::choiceReached(int index) {
    auto* combo = qobject_cast<QComboBox*>(sender());
    if (!m_on || !combo || index < 0 || !combo->hasFocus())
        return;
    say(combo->itemText(index));
}

} // namespace game
