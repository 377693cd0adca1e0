#pragma once

// The main window as a screen reader reads it: the window, the board, the
// cards, the start button, the mode buttons, the counters and the message
// line get accessible objects of their own, built from their classes
// (Controls.h).
namespace game::a11y {

// Makes Qt build those objects. Safe to call more than once.
void installFactory();

} // namespace game::a11y
