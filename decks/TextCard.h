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
void DrawTextCard(const platform::ImageCell& imgDefautFace, platform::PictureBox& box,
                  const QString& text);

} // namespace decks
