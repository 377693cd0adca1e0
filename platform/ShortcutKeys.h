#pragma once

#include <QKeyEvent>

namespace platform {

// A key held with Ctrl, Alt or Meta is a shortcut: it keeps the meaning the
// window or the desktop gives it, and no way of playing takes it for itself.
// Shift is not one: it is part of the key typed.
inline bool IsShortcutModified(const QKeyEvent* event) {
    return event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace platform
