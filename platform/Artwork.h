#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn at run time.
namespace platform {

// Each picture is drawn at its logical size times the device pixel ratio it
// is shown at, and carries that ratio: on a high-density screen it is as
// sharp as the window's frame, and it still lays out at its logical size.
QPixmap builtinCardBack(qreal ratio = 1);   // 111 x 111, pale finely textured green-grey
QPixmap builtinCardFace(qreal ratio = 1);   // 109 x 109, light green with a darker green border
QPixmap onePlayerPicture(qreal ratio = 1);  // small picture of the "1 joueur" button
QPixmap twoPlayersPicture(qreal ratio = 1); // small picture of the "2 joueurs" button
// The "2 joueurs" button against the computer: a person and a robot.
QPixmap playerAndRobotPicture(qreal ratio = 1);
// The number of device pixels of a side of logical length `side` at a ratio.
int devicePixels(qreal side, qreal ratio);
const QCursor& pointingHand(); // 32 x 32, hot spot at the fingertip (5, 0)
// The program's icon: two cards, the front one marked with a red question mark.
QPixmap programIconPicture(int side);
// The sizes at which the icon is installed for the desktop's menus.
inline constexpr int kProgramIconSides[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The icon of a window on a screen of that device pixel ratio: the sizes a
// window manager shows, up to 64 pixels at that ratio, and the next larger
// one to scale down from. The menus take the installed icons.
QIcon programIcon(qreal ratio = 1);

} // namespace platform
