#pragma once

#include <QWidget>
#include <cstdint>

// Back and text colours of labels and buttons, as 32-bit colour numbers.
namespace game {

void setBackColour(QWidget* widget, std::int32_t colour);
std::int32_t backColour(const QWidget* widget);
void setForeColour(QWidget* widget, std::int32_t colour);
std::int32_t foreColour(const QWidget* widget);
// The system colour of button faces.
std::int32_t buttonFaceColour();

} // namespace game
