// The window's own pictures drawn at the device pixel ratio of its screen.
#include "game/frmMemory.h"

#include "game/FaceDisplay.h"
#include "platform/Artwork.h"
#include "themes/frmEditeur.h"

#include <QIcon>

namespace game {

void frmMemory::ShowPlayerPictures() {
    const qreal ratio = m_faces->ratio();
    // Against the computer, a robot stands in for the second person.
    const std::array<QPixmap, 2> pictures{platform::onePlayerPicture(ratio),
                                          m_computer->level()
                                              ? platform::playerAndRobotPicture(ratio)
                                              : platform::twoPlayersPicture(ratio)};
    for (int i = 0; i < 2; ++i) {
        // The buttons keep their look while a game disables them: the scores
        // they show must stay readable.
        QIcon picture(pictures[i]);
        picture.addPixmap(pictures[i], QIcon::Disabled);
        optJoueur[i]->setIcon(picture);
        optJoueur[i]->setIconSize(pictures[i].deviceIndependentSize().toSize());
    }
}

void frmMemory::RedrawAtRatio(qreal ratio) {
    if (!m_faces->redraw(ratio))
        return;
    // The editor, on a screen of its own, draws its own pictures.
    if (m_editor && qFuzzyCompare(m_editor->pictureRatio(), ratio))
        m_editor->imgDefautFace->setPicture(imgDefautFace->picture());
    // The icon holds the sizes of one ratio.
    if (testAttribute(Qt::WA_SetWindowIcon))
        setWindowIcon(platform::programIcon(ratio));
    ShowPlayerPictures();
    update();
    // The computer's pending move starts its wait again on the redrawn board.
    m_computer->restartWait();
}

} // namespace game
