/*
 * Reads and sets the back and text colours of widgets through their palettes, converting between
 * 32-bit colour numbers and Qt colours. Buttons use the Button and ButtonText roles and other
 * widgets use Window and WindowText, so each getter reads the same role its setter writes.
 */
#include "game/Colours.h"

#include "platform/Colour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPalette>

namespace game {

namespace {
bool isButton(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget);
}
} // namespace

void setBackColour(QWidget* widget, std::int32_t colour) {
    QPalette palette = widget->palette();
    palette.setColor(isButton(widget) ? QPalette::Button : QPalette::Window,
                     platform::toQColor(colour));
    widget->setPalette(palette);
    // A label needs auto-fill to paint its Window colour. A button paints its face from the Button
    // role, so auto-fill stays off for buttons.
    widget->setAutoFillBackground(!isButton(widget));
}

std::int32_t backColour(const QWidget* widget) {
    return platform::fromQColor(
        widget->palette().color(isButton(widget) ? QPalette::Button : QPalette::Window));
}

void setForeColour(QWidget* widget, std::int32_t colour) {
    QPalette palette = widget->palette();
    palette.setColor(isButton(widget) ? QPalette::ButtonText : QPalette::WindowText,
                     platform::toQColor(colour));
    widget->setPalette(palette);
}

std::int32_t foreColour(const QWidget* widget) {
    return platform::fromQColor(
        widget->palette().color(isButton(widget) ? QPalette::ButtonText : QPalette::WindowText));
}

std::int32_t buttonFaceColour() {
    // Read from the application palette rather than a widget's, so it ignores any colour set with
    // setBackColour.
    return platform::fromQColor(QApplication::palette().color(QPalette::Button));
}

} // namespace game
