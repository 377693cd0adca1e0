#pragma once

#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>

namespace decks {

// The size a card shows its picture at (a cell of 1695 twips less its border).
inline QSize cardPictureSize() {
    return QSize(111, 111);
}

// The card's size in device pixels at a device pixel ratio.
QSize cardDeviceSize(qreal ratio);

// A face picture from a file, decoded at the card's size times the device
// pixel ratio it is shown at, and carrying that ratio. A file that cannot be
// decoded still gives a face a player can see and match: its name drawn on a
// plain card.
QPixmap LoadFacePicture(const QString& path, qreal ratio = 1);

// The decoding part of LoadFacePicture, safe on any thread: the picture of a
// file at about deviceSize, or a JPEG's embedded preview when that preview is
// at least deviceSize each way; a null image when the file cannot be decoded.
QImage DecodeFaceImage(const QString& path, QSize deviceSize);
// The same, giving up with a null image at its next read of the file once stop is set.
QImage DecodeFaceImage(const QString& path, QSize deviceSize, const std::atomic<bool>& stop);

// Whether decoding a picture at deviceSize would hold the window up: a photo
// of more than a few megapixels without a preview that could serve.
bool DecodesSlowly(const QString& path, QSize deviceSize);

// A folder's back, as a face is decoded; a null picture when the file cannot
// be decoded, so that the default back stays.
QPixmap LoadBackPicture(const QString& path, qreal ratio);

// What LoadFacePicture makes of a decoded image (null: the name card).
QPixmap FaceFromImage(const QString& path, QImage image, qreal ratio);

} // namespace decks
