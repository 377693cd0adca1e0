#include "game/Accessible.h"

#include "game/Controls.h"

#include <QAccessibleWidget>

namespace game::a11y {

namespace {

// What a player can do with a control: press it, or move the keyboard onto it.
QStringList pressAndFocus() {
    return {QAccessibleActionInterface::pressAction(),
            QAccessibleActionInterface::setFocusAction()};
}

// Controls that only show what others say, or hold the focus out of sight,
// are left out of their parent's children, and so are the cards out of play
// in a game of fewer pairs.
bool isPresented(const QWidget* widget) {
    if (qobject_cast<const CardCell*>(widget) && widget->isHidden())
        return false;
    return !qobject_cast<const Decoration*>(widget) && !qobject_cast<const FocusParking*>(widget);
}

// A container whose children a screen reader walks: the window and the
// groups. Widgets not presented are skipped.
class ContainerAccessible : public QAccessibleWidget {
public:
    ContainerAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    int childCount() const override { return int(presentedChildren().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = presentedChildren();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        return int(presentedChildren().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> presentedChildren() const {
        QList<QWidget*> children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && isPresented(child))
                children.append(child);
        }
        return children;
    }
};

// Nothing to present: no name, no children, out of sight and out of reach.
class HiddenAccessible : public QAccessibleWidget {
public:
    explicit HiddenAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}

    QString text(QAccessible::Text) const override { return QString(); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = true;
        s.offscreen = true;
        return s;
    }
    QStringList actionNames() const override { return {}; }
};

// A card: a button named by what may be known of it; nothing else of the
// object (description, value, help, children) says more.
class CardAccessible : public QAccessibleWidget {
public:
    explicit CardAccessible(CardCell* card) : QAccessibleWidget(card, QAccessible::Button) {}

    CardCell* card() const { return static_cast<CardCell*>(widget()); }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? card()->spokenName() : QString();
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Only the card the arrows rest on is a Tab stop, yet every card can take the focus.
        s.focusable = true;
        return s;
    }

    QStringList actionNames() const override { return pressAndFocus(); }

    void doAction(const QString& actionName) override {
        if (actionName == QAccessibleActionInterface::pressAction())
            card()->press();
        else if (actionName == QAccessibleActionInterface::setFocusAction())
            emit card()->focusRequested();
    }
};

// The start button: a button that drops the game list down, not a check box.
class StartButtonAccessible : public QAccessibleWidget {
public:
    explicit StartButtonAccessible(StartButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    StartButton* button() const { return static_cast<StartButton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            QString name = button()->accessibleName();
            if (name.isEmpty())
                name = QString(button()->text()).remove(QLatin1Char('&'));
            return name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const bool open = button()->isChecked();
        s.hasPopup = true;
        s.expandable = true;
        s.expanded = open;
        s.collapsed = !open;
        return s;
    }

    QStringList actionNames() const override { return pressAndFocus(); }

    void doAction(const QString& actionName) override {
        if (actionName == QAccessibleActionInterface::pressAction())
            emit button()->openRequested();
        else if (actionName == QAccessibleActionInterface::setFocusAction())
            button()->setFocus(Qt::OtherFocusReason);
    }
};

// A player-mode button: a radio button named and described as the window says.
class ModeButtonAccessible : public QAccessibleWidget {
public:
    explicit ModeButtonAccessible(ModeButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    ModeButton* button() const { return static_cast<ModeButton*>(widget()); }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }

    QStringList actionNames() const override { return pressAndFocus(); }

    void doAction(const QString& actionName) override {
        if (actionName == QAccessibleActionInterface::pressAction() && button()->isEnabled())
            button()->click();
        else if (actionName == QAccessibleActionInterface::setFocusAction())
            button()->setFocus(Qt::OtherFocusReason);
    }
};

// A told control: one piece of text, shown on a label of its own that is no
// child of it to a screen reader.
class ToldAccessible : public QAccessibleWidget {
public:
    ToldAccessible(ToldLabel* label, QAccessible::Role role) : QAccessibleWidget(label, role) {}

    QString shown() const { return static_cast<ToldLabel*>(widget())->text(); }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// The chronometer and the attempt counter: named by what they count, their
// figure as value and description.
class CounterAccessible : public ToldAccessible {
public:
    explicit CounterAccessible(CounterLabel* label)
        : ToldAccessible(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->accessibleName();
        if (t == QAccessible::Description || t == QAccessible::Value)
            return shown();
        return QString();
    }
};

// The message line: a notification that reads its text.
class MessageAccessible : public ToldAccessible {
public:
    explicit MessageAccessible(MessageLine* line)
        : ToldAccessible(line, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return shown();
        return QString();
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    // Qt asks for each class of the object's chain, most derived first.
    if (className == QLatin1String("game::CardCell"))
        return new CardAccessible(static_cast<CardCell*>(object));
    if (className == QLatin1String("game::StartButton"))
        return new StartButtonAccessible(static_cast<StartButton*>(object));
    if (className == QLatin1String("game::ModeButton"))
        return new ModeButtonAccessible(static_cast<ModeButton*>(object));
    if (className == QLatin1String("game::CounterLabel"))
        return new CounterAccessible(static_cast<CounterLabel*>(object));
    if (className == QLatin1String("game::MessageLine"))
        return new MessageAccessible(static_cast<MessageLine*>(object));
    if (className == QLatin1String("game::GroupFrame"))
        return new ContainerAccessible(static_cast<QWidget*>(object), QAccessible::Grouping);
    if (className == QLatin1String("game::Decoration") ||
        className == QLatin1String("game::FocusParking") ||
        className == QLatin1String("game::LabelFace"))
        return new HiddenAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("game::frmMemory"))
        return new ContainerAccessible(static_cast<QWidget*>(object), QAccessible::Window);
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

} // namespace game::a11y
