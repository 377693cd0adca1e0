#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>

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

// A word card, for a beginner reader: the word in a school font (Comic
// Neue), large, dark on a light face, its letters as the word writes them.
// A word too wide for the card is written smaller, then on two lines at a
// blank, then smaller still: never cut.
struct WordLayout {
    QFont font;
    QStringList lines; // one or two
};
// The font and lines a word is written in on a card of kTextCardSize.
WordLayout LayOutWord(const QString& word);
// The card itself, drawn in device pixels at that ratio.
QPixmap DrawWordCard(const QString& word, qreal ratio);

// The family word cards are written in.
inline const QString kWordFontFamily = QStringLiteral("Comic Neue");

} // namespace decks
