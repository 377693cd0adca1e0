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
#include <QWindow>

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

void frmMemory::StartFaceDecoding(const QStringList& files) {
    m_faceFiles = files;
    // A new object every game: a turned card of an old game is never taken
    // for one of this game.
    m_pendingFace = PendingFacePicture(m_pictureRatio);
    for (QPixmap& face : m_state.aFaces)
        face = m_pendingFace;
    QStringList paths;
    for (const QString& file : files)
        paths.append(File1.path + "/" + file);
    m_faceLoader->start(paths, m_pictureRatio,
                        [this](int file, const QPixmap& face) { ShowDecodedFace(file, face); });
}

void frmMemory::ShowDecodedFace(int file, const QPixmap& face) {
    for (int cell = 0; cell < 20; ++cell) {
        if (m_faceFileOfCell[cell] != file)
            continue;
        // A turned card shows its face at once; one face down keeps the back.
        if (imgCase[cell]->showsSameObject(m_state.aFaces[cell]))
            imgCase[cell]->setPicture(face);
        m_state.aFaces[cell] = face;
    }
}

void frmMemory::DropFaceDecoding() {
    m_faceLoader->drop();
    m_faceFiles.clear();
    m_drawnTexts.clear();
}

void frmMemory::ReplacePictureEverywhere(const QPixmap& old, const QPixmap& replacement) {
    if (old.isNull())
        return;
    // A copy: old may be one of the references replaced below.
    const qint64 key = old.cacheKey();
    for (platform::ImageCell* cell : imgCase) {
        if (!cell->picture().isNull() && cell->picture().cacheKey() == key)
            cell->setPicture(replacement);
    }
    for (platform::ImageCell* image : {imgDos, imgDefautDos, imgDefautFace}) {
        if (!image->picture().isNull() && image->picture().cacheKey() == key)
            image->setPicture(replacement);
    }
    for (QPixmap& face : m_state.aFaces) {
        if (!face.isNull() && face.cacheKey() == key)
            face = replacement;
    }
    if (!m_pendingFace.isNull() && m_pendingFace.cacheKey() == key)
        m_pendingFace = replacement;
}

QPixmap frmMemory::LoadDefaultPicture(const QString& path, bool back) const {
    const int side = back ? 111 : decks::kTextCardSize;
    const QSize size(platform::devicePixels(side, m_pictureRatio),
                     platform::devicePixels(side, m_pictureRatio));
    return platform::loadPicture(path, size, m_pictureRatio);
}

void frmMemory::ShowPlayerPictures() {
    const std::array<QPixmap, 2> pictures{platform::onePlayerPicture(m_pictureRatio),
                                          platform::twoPlayersPicture(m_pictureRatio)};
    for (int i = 0; i < 2; ++i) {
        // The buttons keep their look while a game disables them: the scores
        // they show must stay readable.
        QIcon picture(pictures[i]);
        picture.addPixmap(pictures[i], QIcon::Disabled);
        optJoueur[i]->setIcon(picture);
        optJoueur[i]->setIconSize(pictures[i].deviceIndependentSize().toSize());
    }
}

void frmMemory::WatchScreenRatio() {
    QWindow* window = windowHandle();
    if (!window)
        return;
    if (m_watchedWindow == window)
        return;
    m_watchedWindow = window;
    connect(window, &QWindow::screenChanged, this, [this] { RedrawAtRatio(devicePixelRatioF()); });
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
    if (m_editor)
        m_editor->imgDefautFace->setPicture(imgDefautFace->picture());
    if (!m_backFile.isEmpty()) {
        const QPixmap folderBack = decks::LoadBackPicture(File1.path + "/" + m_backFile, ratio);
        if (!folderBack.isNull())
            ReplacePictureEverywhere(imgDos->picture(), folderBack);
    }
    if (!m_pendingFace.isNull())
        ReplacePictureEverywhere(m_pendingFace, PendingFacePicture(ratio));

    if (!m_faceFiles.isEmpty()) {
        // Faces already shown stay until their sharper copies arrive.
        QStringList paths;
        for (const QString& file : m_faceFiles)
            paths.append(File1.path + "/" + file);
        m_faceLoader->start(paths, ratio, [this](int file, const QPixmap& decoded) {
            ShowDecodedFace(file, decoded);
        });
    }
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
}

} // namespace game
