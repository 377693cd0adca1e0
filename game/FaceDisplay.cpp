// Faces decoded in the background while the game is in play, and the window's
// own pictures drawn at the device pixel ratio of its screen.
#include "game/frmMemory.h"

#include "decks/Faces.h"
#include "decks/TextCard.h"
#include "platform/Artwork.h"
#include "platform/Pictures.h"
#include "themes/frmEditeur.h"

#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QScreen>

namespace game {

namespace {

// A card turned before its face is decoded: the face's paper with a row of
// dots, plainly not a back.
QPixmap PendingFacePicture(qreal ratio) {
    const QSize card = decks::cardPictureSize();
    QPixmap picture(decks::cardDeviceSize(ratio));
    picture.setDevicePixelRatio(ratio);
    picture.fill(QColor(236, 236, 232));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 150, 146));
    const QPointF middle(card.width() / 2.0, card.height() / 2.0);
    for (int dot = -1; dot <= 1; ++dot)
        painter.drawEllipse(middle + QPointF(dot * 14.0, 0), 4.0, 4.0);
    return picture;
}

} // namespace

void frmMemory::setFaceDecoder(std::unique_ptr<decks::IFaceDecoder> decoder) {
    m_faceLoader->setDecoder(std::move(decoder));
}

void frmMemory::StartFaceDecoding(bool withBack) {
    // A new object every game: a turned card of an old game is never taken
    // for one of this game.
    m_pendingFace = PendingFacePicture(m_pictureRatio);
    // Word cards are drawn already; they wait for no file.
    for (int cell = 0; cell < static_cast<int>(m_state.aFaces.size()); ++cell) {
        if (m_faceFileOfCell[cell] >= 0)
            m_state.aFaces[cell] = m_pendingFace;
    }
    DecodeDealtPictures(m_pictureRatio, withBack);
}

void frmMemory::DecodeDealtPictures(qreal ratio, bool withBack) {
    QStringList paths;
    for (const QString& file : m_faceFiles)
        paths.append(m_dealtFolder + "/" + file);
    // The back, when it is decoded here, comes after the faces in the list and
    // first in the queue: every card shows it.
    if (withBack)
        paths.append(m_dealtFolder + "/" + m_backFile);
    m_faceLoader->start(
        paths, ratio, [this](int file, QImage image) { ShowDecodedFace(file, std::move(image)); },
        withBack ? static_cast<int>(m_faceFiles.size()) : -1);
}

void frmMemory::ShowDecodedBack(QImage image) {
    // One that cannot be decoded leaves the default back.
    if (image.isNull())
        return;
    image.setDevicePixelRatio(m_pictureRatio);
    const QPixmap back = QPixmap::fromImage(std::move(image));
    // The cards face down and imgDos change together, so they stay face down;
    // the default back, which imgDos held until now, stays as it is.
    const QPixmap old = imgDos->picture();
    for (platform::ImageCell* cell : imgCase) {
        if (cell->showsSameObject(old))
            cell->setPicture(back);
    }
    imgDos->setPicture(back);
}

void frmMemory::ShowDecodedFace(int file, QImage image) {
    if (file >= m_faceFiles.size()) {
        ShowDecodedBack(std::move(image));
        return;
    }
    const QPixmap face = decks::FaceFromImage(m_dealtFolder + "/" + m_faceFiles.at(file),
                                              std::move(image), m_pictureRatio);
    for (int cell = 0; cell < 20; ++cell) {
        if (m_faceFileOfCell[cell] != file)
            continue;
        // A turned card shows its face at once; one face down keeps the back.
        // The face is recorded first: what the cell shows is read against it
        // as soon as it changes (its accessible name).
        const bool turned = imgCase[cell]->showsSameObject(m_state.aFaces[cell]);
        m_state.aFaces[cell] = face;
        if (turned)
            imgCase[cell]->setPicture(face);
    }
}

void frmMemory::DropFaceDecoding() {
    m_faceLoader->drop();
    m_faceFiles.clear();
    // A back still waiting for its decode would otherwise be loaded at the
    // next change of density, over the default back the board shows again.
    m_backFile.clear();
    m_backInBackground = false;
    m_dealtFolder.clear();
    m_drawnTexts.clear();
    m_drawnWords.clear();
}

void frmMemory::ReplacePictureEverywhere(const QPixmap& old, const QPixmap& replacement) {
    if (old.isNull())
        return;
    // A copy: old may be one of the references replaced below.
    const qint64 key = old.cacheKey();
    // The faces first: a cell's accessible name reads what it shows against
    // them as soon as the cell changes.
    for (QPixmap& face : m_state.aFaces) {
        if (!face.isNull() && face.cacheKey() == key)
            face = replacement;
    }
    if (!m_pendingFace.isNull() && m_pendingFace.cacheKey() == key)
        m_pendingFace = replacement;
    for (platform::ImageCell* cell : imgCase) {
        if (!cell->picture().isNull() && cell->picture().cacheKey() == key)
            cell->setPicture(replacement);
    }
    for (platform::ImageCell* image : {imgDos, imgDefautDos, imgDefautFace}) {
        if (!image->picture().isNull() && image->picture().cacheKey() == key)
            image->setPicture(replacement);
    }
}

QPixmap frmMemory::LoadDefaultPicture(const QString& path, bool back, qreal ratio) const {
    if (ratio <= 0)
        ratio = m_pictureRatio;
    const int side = back ? 111 : decks::kTextCardSize;
    const QSize size(platform::devicePixels(side, ratio), platform::devicePixels(side, ratio));
    return platform::loadPicture(path, size, ratio);
}

QPixmap frmMemory::DefaultFacePicture(qreal ratio) const {
    if (qFuzzyCompare(ratio, m_pictureRatio))
        return imgDefautFace->picture();
    const QPixmap face = m_defaultFacePath.isEmpty()
                             ? QPixmap()
                             : LoadDefaultPicture(m_defaultFacePath, false, ratio);
    return face.isNull() ? platform::builtinCardFace(ratio) : face;
}

void frmMemory::ShowPlayerPictures() {
    // Against the computer, a robot stands in for the second person.
    const std::array<QPixmap, 2> pictures{platform::onePlayerPicture(m_pictureRatio),
                                          m_computer->level()
                                              ? platform::playerAndRobotPicture(m_pictureRatio)
                                              : platform::twoPlayersPicture(m_pictureRatio)};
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
    if (ratio <= 0 || qFuzzyCompare(ratio, m_pictureRatio))
        return;
    m_pictureRatio = ratio;

    // Each picture is replaced wherever it is held, so identity still tells a
    // back from a face.
    QPixmap back =
        m_defaultBackPath.isEmpty() ? QPixmap() : LoadDefaultPicture(m_defaultBackPath, true);
    if (back.isNull())
        back = platform::builtinCardBack(ratio);
    ReplacePictureEverywhere(imgDefautDos->picture(), back);
    QPixmap face =
        m_defaultFacePath.isEmpty() ? QPixmap() : LoadDefaultPicture(m_defaultFacePath, false);
    if (face.isNull())
        face = platform::builtinCardFace(ratio);
    ReplacePictureEverywhere(imgDefautFace->picture(), face);
    // The editor, on a screen of its own, draws its own pictures.
    if (m_editor && qFuzzyCompare(m_editor->pictureRatio(), ratio))
        m_editor->imgDefautFace->setPicture(imgDefautFace->picture());
    // The icon holds the sizes of one ratio.
    if (testAttribute(Qt::WA_SetWindowIcon))
        setWindowIcon(platform::programIcon(ratio));
    const bool backInBackground =
        !m_backFile.isEmpty() && !m_faceFiles.isEmpty() &&
        decks::DecodesSlowly(m_dealtFolder + "/" + m_backFile, decks::cardDeviceSize(ratio));
    if (!m_backFile.isEmpty() && !backInBackground) {
        const QPixmap folderBack = decks::LoadBackPicture(m_dealtFolder + "/" + m_backFile, ratio);
        if (!folderBack.isNull())
            ReplacePictureEverywhere(imgDos->picture(), folderBack);
    }
    if (!m_pendingFace.isNull())
        ReplacePictureEverywhere(m_pendingFace, PendingFacePicture(ratio));

    if (!m_faceFiles.isEmpty()) {
        // Faces already shown stay until their sharper copies arrive.
        DecodeDealtPictures(ratio, backInBackground);
    }
    for (const auto& [cell, word] : m_drawnWords)
        ReplacePictureEverywhere(m_state.aFaces[cell], decks::DrawWordCard(word, ratio));
    if (!m_drawnTexts.empty()) {
        const QFont font = pctCarte->font();
        const QColor colour = pctCarte->foreColor();
        pctCarte->setFont(m_textFont);
        QHash<qint64, QPixmap> redrawn;
        for (const DrawnText& drawn : m_drawnTexts) {
            const QPixmap old = m_state.aFaces[drawn.cell];
            if (old.isNull() || redrawn.contains(old.cacheKey()))
                continue;
            pctCarte->setForeColor(drawn.colour);
            decks::DrawTextCard(*imgDefautFace, *pctCarte, drawn.text, ratio);
            // Both keys: a card sharing the picture now holds the new one.
            redrawn.insert(old.cacheKey(), pctCarte->picture());
            redrawn.insert(pctCarte->picture().cacheKey(), pctCarte->picture());
            ReplacePictureEverywhere(old, pctCarte->picture());
        }
        pctCarte->setFont(font);
        pctCarte->setForeColor(colour);
    }
    ShowPlayerPictures();
    update();
    // The computer's pending move starts its wait again on the redrawn board.
    m_computer->restartWait();
}

} // namespace game
