#include "game/Controls.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QApplication>
#include <utility>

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

LabelFace::LabelFace(QWidget* parent) : platform::BorderedLabel(QString(), parent) {
    // A label without a name tells each new text as its name; the control
    // that owns this one tells what it shows, once.
    setAccessibleName(QStringLiteral("face"));
    // The pointer is the control's: the window watches it over the counters.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ToldLabel::ToldLabel(QWidget* parent) : QWidget(parent), m_face(new LabelFace(this)) {}

QString ToldLabel::text() const {
    return m_face->text();
}

void ToldLabel::setText(const QString& text) {
    const QString before = m_face->text();
    m_face->setText(text);
    written(before);
}

Qt::Alignment ToldLabel::alignment() const {
    return m_face->alignment();
}

void ToldLabel::setAlignment(Qt::Alignment alignment) {
    m_face->setAlignment(alignment);
}

Qt::TextFormat ToldLabel::textFormat() const {
    return m_face->textFormat();
}

void ToldLabel::setTextFormat(Qt::TextFormat format) {
    m_face->setTextFormat(format);
}

QSize ToldLabel::sizeHint() const {
    return m_face->sizeHint();
}

QSize ToldLabel::minimumSizeHint() const {
    return m_face->minimumSizeHint();
}

void ToldLabel::resizeEvent(QResizeEvent* event) {
    m_face->setGeometry(rect());
    QWidget::resizeEvent(event);
}

CounterLabel::CounterLabel(QWidget* parent) : ToldLabel(parent) {}

void CounterLabel::written(const QString& before) {
    if (text() == before)
        return;
    // A reader resting on the counter hears its new figure.
    setAccessibleDescription(text());
}

MessageLine::MessageLine(QWidget* parent) : ToldLabel(parent) {}

void MessageLine::written(const QString& before) {
    // Read as its name: a line without a name of its own is renamed by each
    // new text, as a label is. An emptied line has nothing to say.
    if (text() != before && !text().isEmpty() && accessibleName().isEmpty()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    if (std::exchange(m_tellNow, false)) {
        if (!text().isEmpty())
            appear();
        return;
    }
    if (text().isEmpty() || m_appearanceQueued)
        return;
    // Told once the event that wrote it is handled, after what that event
    // told of the card turned.
    m_appearanceQueued = true;
    QMetaObject::invokeMethod(this, &MessageLine::appear, Qt::QueuedConnection);
}

void MessageLine::tell(const QString& text) {
    m_tellNow = true;
    setText(text);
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
