#pragma once

#include <QAccessibleEvent>
#include <functional>

// The main window as a screen reader reads it: the cards, the start button,
// the mode buttons and the counters get accessible objects of their own.
namespace game::a11y {

// What the objects are, set on the widgets as a property that the factory reads.
inline constexpr char kKindProperty[] = "cartapareilAccessible";
inline constexpr char kIndexProperty[] = "cartapareilIndex";
inline constexpr char kCard[] = "card";
inline constexpr char kStartButton[] = "start";
inline constexpr char kModeButton[] = "mode";
inline constexpr char kCounter[] = "counter";

// Makes Qt build the objects above for the widgets that carry the property.
// Safe to call more than once.
void installFactory();

// Tells assistive technology about a change. Qt drops the events while no
// screen reader listens; a test reads them through its own sink instead.
void notify(QAccessibleEvent& event);
using EventSink = std::function<void(QAccessibleEvent&)>;
void setEventSink(EventSink sink);

} // namespace game::a11y
