#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace decks {

// The size a card shows its picture at (a cell of 1695 twips less its border).
inline QSize cardPictureSize() { return QSize(111, 111); }

// A face picture from a file, decoded at the card's size. A file that cannot
// be decoded still gives a face a player can see and match: its name drawn on
// a plain card.
QPixmap LoadFacePicture(const QString& path);

} // namespace decks
