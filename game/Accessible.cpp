#include "game/Accessible.h"

#include "game/frmMemory.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPushButton>

namespace game::a11y {

namespace {

EventSink& sink() {
    static EventSink current;
    return current;
}

frmMemory* windowOf(QWidget* widget) {
    return qobject_cast<frmMemory*>(widget->window());
}

int indexOf(QWidget* widget) {
    return widget->property(kIndexProperty).toInt();
}

// What a player can do with each of the objects below: press it, or move the
// keyboard onto it.
QStringList pressAndFocus() {
    return {QAccessibleActionInterface::pressAction(),
            QAccessibleActionInterface::setFocusAction()};
}

// A card: a button named by what may be known of it. Its name is composed by
// the window each time it is asked, so it can never run ahead of the board;
// nothing else of the object (description, value, help, children) says more.
class CardAccessible : public QAccessibleWidget {
public:
    explicit CardAccessible(QWidget* cell) : QAccessibleWidget(cell, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QString();
        const frmMemory* window = windowOf(widget());
        return window ? window->accessibleCardName(indexOf(widget())) : QString();
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Only the card the arrows rest on is a Tab stop, yet every card can take the focus.
        s.focusable = true;
        return s;
    }

    QStringList actionNames() const override { return pressAndFocus(); }

    void doAction(const QString& actionName) override {
        frmMemory* window = windowOf(widget());
        if (!window)
            return;
        if (actionName == QAccessibleActionInterface::pressAction())
            window->pressCard(indexOf(widget()));
        else if (actionName == QAccessibleActionInterface::setFocusAction())
            window->focusCard(indexOf(widget()));
    }
};

// The start button: a button that drops the game list down, not a check box.
class StartButtonAccessible : public QAccessibleWidget {
public:
    explicit StartButtonAccessible(QWidget* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        auto* button = static_cast<QPushButton*>(widget());
        if (t == QAccessible::Name) {
            QString name = button->accessibleName();
            if (name.isEmpty())
                name = QString(button->text()).remove(QLatin1Char('&'));
            return name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const frmMemory* window = windowOf(widget());
        const bool open = window && window->lstDossiers->isVisible();
        s.hasPopup = true;
        s.expandable = true;
        s.expanded = open;
        s.collapsed = !open;
        return s;
    }

    QStringList actionNames() const override { return pressAndFocus(); }

    void doAction(const QString& actionName) override {
        frmMemory* window = windowOf(widget());
        if (window && actionName == QAccessibleActionInterface::pressAction())
            window->openGameListFromKeyboard();
        else if (actionName == QAccessibleActionInterface::setFocusAction())
            widget()->setFocus(Qt::OtherFocusReason);
    }
};

// A player-mode button: named by its mode, described by its tooltip and the
// score its caption shows.
class ModeButtonAccessible : public QAccessibleWidget {
public:
    explicit ModeButtonAccessible(QWidget* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        const frmMemory* window = windowOf(widget());
        if (t == QAccessible::Name)
            return indexOf(widget()) == 0 ? QStringLiteral("Un joueur")
                                          : QStringLiteral("Deux joueurs");
        if (t == QAccessible::Description && window)
            return window->accessibleModeDescription(indexOf(widget()));
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        auto* button = static_cast<QPushButton*>(widget());
        s.checkable = true;
        s.checked = button->isChecked();
        return s;
    }

    QStringList actionNames() const override { return pressAndFocus(); }

    void doAction(const QString& actionName) override {
        auto* button = static_cast<QPushButton*>(widget());
        if (actionName == QAccessibleActionInterface::pressAction() && button->isEnabled())
            button->click();
        else if (actionName == QAccessibleActionInterface::setFocusAction())
            button->setFocus(Qt::OtherFocusReason);
    }
};

// The chronometer and the attempt counter: named by what they count, their
// figure as value and description.
class CounterAccessible : public QAccessibleWidget {
public:
    explicit CounterAccessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->accessibleName();
        if (t == QAccessible::Description || t == QAccessible::Value)
            return static_cast<QLabel*>(widget())->text();
        return QString();
    }
};

QAccessibleInterface* factory(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QByteArray kind = widget->property(kKindProperty).toByteArray();
    if (kind.isEmpty())
        return nullptr;
    if (kind == kCard)
        return new CardAccessible(widget);
    if (kind == kStartButton)
        return new StartButtonAccessible(widget);
    if (kind == kModeButton)
        return new ModeButtonAccessible(widget);
    if (kind == kCounter)
        return new CounterAccessible(widget);
    return nullptr;
}

} // namespace

void installFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void notify(QAccessibleEvent& event) {
    if (sink())
        sink()(event);
    else
        QAccessible::updateAccessibility(&event);
}

void setEventSink(EventSink newSink) {
    sink() = std::move(newSink);
}

} // namespace game::a11y
