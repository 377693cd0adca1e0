/*
 * Installs on a button a key filter, owned by that button, that turns an unmodified Return or
 * keypad Enter press into a click and then swallows the key.
 */
#include "platform/EnterPresses.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace platform {

namespace {

// Lives as a child of its button, so it goes with it.
class EnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Keypad Enter carries KeypadModifier, so it is masked out, while Shift+Enter or
        // Ctrl+Enter still pass on unchanged.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        // True even for a repeat or a disabled button, so the key never reaches the button or its
        // window.
        return true;
    }
};

} // namespace

void pressOnEnter(QAbstractButton& button) {
    button.installEventFilter(new EnterFilter(&button));
}

} // namespace platform
