#pragma once

#include <QString>

namespace platform {
class ImageCell;
class PictureBox;
} // namespace platform

// The text card renderer: a text centred on the face picture of a card.
namespace decks {

// Every text card is this many pixels square, whatever the box's size.
constexpr int kTextCardSize = 109;

// Puts the face picture (the picture of a window's imgDefautFace) on the box,
// writes the text centred on it in the box's font and text colour, antialiased,
// and makes the result the box's new picture; then refreshes the box. A text
// wider or taller than the card is cut equally on both sides. An empty text
// gives the bare face.
// The card is drawn in device pixels, at the box's own device pixel ratio or
// at `ratio` when it is given (a window redrawing for a screen it moves to):
// the picture is 109 x ratio pixels square and carries that ratio, and the
// font, the centring and the cutting keep their logical sizes, so the card
// reads the same at every ratio, only sharper.
void DrawTextCard(const platform::ImageCell& imgDefautFace, platform::PictureBox& box,
                  const QString& text, qreal ratio = 0);

} // namespace decks
