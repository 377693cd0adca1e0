#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace platform {

// Loads a BMP, GIF or JPEG picture. When shownSize is valid the picture is
// decoded straight at about that size, so that a camera photo costs no more
// than an icon. Gives a null pixmap when the file cannot be decoded.
QPixmap loadPicture(const QString& path, QSize shownSize = QSize());

} // namespace platform
