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
// The program's icon: two cards, the front one marked with a red question mark.
QPixmap programIconPicture(int side);
// The sizes at which the icon is drawn for the window and the desktop's menus.
inline constexpr int kProgramIconSides[] = {16, 22, 24, 32, 48, 64, 128, 256};
QIcon programIcon();

} // namespace platform
