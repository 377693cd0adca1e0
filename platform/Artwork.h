#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn at run time.
namespace platform {

QPixmap builtinCardBack();     // 111 x 111, pale finely textured green-grey
QPixmap builtinCardFace();     // 109 x 109, light green with a darker green border
QPixmap onePlayerPicture();    // small picture of the "1 joueur" button
QPixmap twoPlayersPicture();   // small picture of the "2 joueurs" button
const QCursor& pointingHand(); // 32 x 32, hot spot at the fingertip (5, 0)
QIcon programIcon();

} // namespace platform
