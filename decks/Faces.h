#pragma once

#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace decks {

// The size a card shows its picture at (a cell of 1695 twips less its border).
inline QSize cardPictureSize() {
    return QSize(111, 111);
}

// A face picture from a file, decoded at the card's size. A file that cannot
// be decoded still gives a face a player can see and match: its name drawn on
// a plain card.
QPixmap LoadFacePicture(const QString& path);

// The faces of several files, in the order of paths, each as LoadFacePicture
// gives it. The files are decoded side by side on the machine's cores: a deal
// of camera photos is bound by the JPEG decoder, about 50 ms per 12-megapixel
// photo even at card size. Call it from the GUI thread, with distinct paths.
QList<QPixmap> LoadFacePictures(const QStringList& paths);

} // namespace decks
