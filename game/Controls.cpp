#include "game/Controls.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QApplication>

namespace game {

CardCell::CardCell(QWidget* parent) : platform::ImageCell(parent) {}

void CardCell::setSpokenName(const QString& name) {
    if (name == m_spokenName)
        return;
    m_spokenName = name;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    // Orca 43 cannot read the new name that Qt 6.4 sends with this event, and
    // a focus event for the object it already rests on changes nothing. A
    // card turned under the focus is therefore met anew: a new accessible
    // object, focused, which Orca reads whole. Done once the current event
    // is handled, as that event may run inside the old object.
    if (hasFocus() && !m_renewalQueued) {
        m_renewalQueued = true;
        QMetaObject::invokeMethod(this, &CardCell::renewForReader, Qt::QueuedConnection);
    }
}

void CardCell::renewForReader() {
    m_renewalQueued = false;
    if (!hasFocus()) {
        // The board was disabled under the keyboard, the focus has not gone
        // anywhere yet: the name is told without it, before what comes next.
        if (m_disabledUnderFocus && !QApplication::focusWidget())
            emit nameLeftUntold(m_spokenName);
        return;
    }
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    QAccessibleEvent focus(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void CardCell::focusInEvent(QFocusEvent* event) {
    m_disabledUnderFocus = false;
    platform::ImageCell::focusInEvent(event);
}

void CardCell::focusOutEvent(QFocusEvent* event) {
    m_disabledUnderFocus = !isEnabled();
    platform::ImageCell::focusOutEvent(event);
}

void CardCell::press() {
    if (isEnabled() && isVisible())
        emit clicked();
}

StartButton::StartButton(const QString& caption, QWidget* parent) : QPushButton(parent) {
    // The caption is set once the object is a start button, so that Qt builds
    // its accessible object as one.
    setText(caption);
    connect(this, &QPushButton::toggled, this, [this] {
        QAccessible::State expanded;
        expanded.expanded = true;
        expanded.collapsed = true;
        QAccessibleStateChangeEvent event(this, expanded);
        QAccessible::updateAccessibility(&event);
    });
}

ModeButton::ModeButton(const QString& caption, QWidget* parent) : QPushButton(parent) {
    setText(caption);
}

CounterLabel::CounterLabel(QWidget* parent) : platform::BorderedLabel(QString(), parent) {}

void CounterLabel::setText(const QString& text) {
    if (text == this->text())
        return;
    QLabel::setText(text);
    // A reader resting on the counter hears its new figure.
    setAccessibleDescription(text);
}

MessageLine::MessageLine(QWidget* parent) : platform::BorderedLabel(QString(), parent) {}

void MessageLine::setText(const QString& text) {
    QLabel::setText(text);
    if (text.isEmpty() || m_appearanceQueued)
        return;
    // Told once the event that wrote it is handled, after what that event
    // told of the card turned.
    m_appearanceQueued = true;
    QMetaObject::invokeMethod(this, &MessageLine::appear, Qt::QueuedConnection);
}

void MessageLine::tell(const QString& text) {
    QLabel::setText(text);
    if (!text.isEmpty())
        appear();
}

void MessageLine::appear() {
    m_appearanceQueued = false;
    if (this->text().isEmpty())
        return;
    // A notification is presented when it appears: the line appears anew
    // with each message, the same message twice in a row included.
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

GroupFrame::GroupFrame(QWidget* parent) : QFrame(parent) {}

Decoration::Decoration(QWidget* parent) : QFrame(parent) {}

FocusParking::FocusParking(QWidget* parent) : QWidget(parent) {}

} // namespace game
