#include "platform/BoxReading.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>

namespace platform {

namespace {

// A single-line text field. Qt's own object for it gives each character's
// run of text attributes as an empty run, from the character to itself; a
// reader that cuts the line into those runs, to speak each in its language,
// loses a character on the way (Orca read "Joueur 1" as "Joueur "). Here the
// whole text is one run. The rest is what every text field tells.
class SingleLineAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit SingleLineAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return shown();
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = edit()->placeholderText();
        return s;
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value)
            edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !edit()->isReadOnly();
        s.readOnly = edit()->isReadOnly();
        s.selectableText = true;
        s.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        return s;
    }

    // The text interface.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + edit()->selectionLength();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset)
            return QString();
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }

    QRect characterRect(int offset) const override {
        const QString s = shown();
        if (offset < 0 || offset >= s.size())
            return QRect();
        const QFontMetrics metrics = edit()->fontMetrics();
        const QRect inside = edit()->contentsRect();
        const int x = inside.left() + metrics.horizontalAdvance(s.left(offset));
        const int width = metrics.horizontalAdvance(s.at(offset));
        const int y = inside.top() + (inside.height() - metrics.height()) / 2;
        return QRect(edit()->mapToGlobal(QPoint(x, y)), QSize(width, metrics.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = edit()->mapFromGlobal(point);
        if (!edit()->rect().contains(local))
            return -1;
        return edit()->cursorPositionAt(local);
    }

    void scrollToSubstring(int startIndex, int endIndex) override {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // Plain text: one run, with no attribute, over the whole line.
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        *startOffset = 0;
        *endOffset = count;
        return QString();
    }

    // The editable text interface.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (edit()->isReadOnly() || startOffset < 0 || endOffset < startOffset)
            return;
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // What the field shows: a password's dots, never its characters.
    QString shown() const {
        return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : edit()->displayText();
    }
};

bool insideInputBox(const QObject* object) {
    for (const QObject* up = object->parent(); up; up = up->parent())
        if (qobject_cast<const QInputDialog*>(up))
            return true;
    return false;
}

QAccessibleInterface* factory(const QString& className, QObject* object) {
    // Asked for each class of the object's chain: the field is taken at its
    // common class, whatever the box derives from it.
    if (className == QLatin1String("QLineEdit") && insideInputBox(object))
        return new SingleLineAccessible(static_cast<QLineEdit*>(object));
    return nullptr;
}

} // namespace

ReadableInputBox::ReadableInputBox(QWidget* parent) : QInputDialog(parent) {
    installInputBoxReading();
}

void ReadableInputBox::setVisible(bool visible) {
    QInputDialog::setVisible(visible);
    if (!visible)
        return;
    // What was told of the fields until now belongs to objects that no
    // longer exist, which a reader drops; the focus, when it comes, is on a
    // field met for the first time, read whole.
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
    // Where the window system gave the focus at once, it is told again, on the new object.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == this) {
        QAccessibleEvent event(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void installInputBoxReading() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace platform
