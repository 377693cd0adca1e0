#pragma once

class QAbstractButton;

namespace platform {

// Enter (or the keypad's Enter) presses the button while it has the keyboard
// focus, as Space does, without making it a default button: nothing changes
// in how it is drawn, and Enter elsewhere in the window does what it did.
// A key held down presses it once.
void pressOnEnter(QAbstractButton& button);

} // namespace platform
