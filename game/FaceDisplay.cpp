// Faces decoded in the background while the game is in play, and the board's
// pictures drawn at the device pixel ratio of its screen.
#include "game/FaceDisplay.h"

#include "decks/Faces.h"
#include "decks/TextCard.h"
#include "game/Controls.h"
#include "platform/Artwork.h"
#include "platform/PictureBox.h"
#include "platform/Pictures.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>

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

FaceDisplay::FaceDisplay(FaceBoard board, qreal ratio, QObject* parent)
    : QObject(parent), m_board(board), m_loader(new decks::FaceLoader(this)), m_ratio(ratio) {}

void FaceDisplay::setDecoder(std::unique_ptr<decks::IFaceDecoder> decoder) {
    m_loader->setDecoder(std::move(decoder));
}

void FaceDisplay::loadDefaults(const QString& programFolder) {
    // A default picture that cannot be decoded leaves the built-in one in place.
    const auto loadDefault = [this](platform::ImageCell* target, const QString& path, bool back,
                                    QString& taken) {
        if (!QFileInfo::exists(path))
            return;
        const QPixmap picture = loadDefaultPicture(path, back);
        if (!picture.isNull()) {
            target->setPicture(picture);
            taken = path;
        }
    };
    loadDefault(m_board.defaultBack, programFolder + "/dos_defaut.jpg", true, m_defaultBackPath);
    loadDefault(m_board.defaultFace, programFolder + "/face_defaut.jpg", false, m_defaultFacePath);
}

void FaceDisplay::dealFolder(const QString& folder, const QStringList& files) {
    m_dealtFolder = folder;
    m_faceFiles = files;
}

void FaceDisplay::setFaceFile(int cell, int file) {
    m_faceFileOfCell[cell] = file;
}

QPixmap FaceDisplay::drawWordCard(int cell, const QString& word) {
    m_faceFileOfCell[cell] = -1;
    m_drawnWords.emplace_back(cell, word);
    return decks::DrawWordCard(word, m_ratio);
}

void FaceDisplay::dealTexts(const QFont& font) {
    m_textFont = font;
    m_drawnTexts.clear();
}

QPixmap FaceDisplay::drawTextCard(int cell, const QString& text, const QColor& colour) {
    m_board.textCard->setForeColor(colour);
    decks::DrawTextCard(*m_board.defaultFace, *m_board.textCard, text, m_ratio);
    keepTextCard(cell, text, colour);
    return m_board.textCard->picture();
}

void FaceDisplay::keepTextCard(int cell, const QString& text, const QColor& colour) {
    m_drawnTexts.push_back({cell, text, colour});
}

void FaceDisplay::showBack(const QString& backFile) {
    m_board.back->setPicture(m_board.defaultBack->picture());
    m_backFile.clear();
    m_backInBackground = false;
    if (backFile.isEmpty())
        return;
    const QString path = m_dealtFolder + "/" + backFile;
    if (decks::DecodesSlowly(path, decks::cardDeviceSize(m_ratio))) {
        // A large photo as the back is decoded first of all in the
        // background; the board shows the default back until then.
        m_backFile = backFile;
        m_backInBackground = true;
        return;
    }
    // A back that cannot be decoded leaves the default back in place.
    const QPixmap picture = decks::LoadBackPicture(path, m_ratio);
    if (!picture.isNull()) {
        m_board.back->setPicture(picture);
        m_backFile = backFile;
    }
}

void FaceDisplay::startDecoding() {
    // A new object every game: a turned card of an old game is never taken
    // for one of this game.
    m_pendingFace = PendingFacePicture(m_ratio);
    std::array<QPixmap, 20>& faces = *m_board.faces;
    // Word cards are drawn already; they wait for no file.
    for (int cell = 0; cell < static_cast<int>(faces.size()); ++cell) {
        if (m_faceFileOfCell[cell] >= 0)
            faces[cell] = m_pendingFace;
    }
    decodeDealtPictures(m_ratio, m_backInBackground);
}

void FaceDisplay::cardTurned(int cell) {
    if (m_board.cells[cell]->showsSameObject(m_pendingFace))
        m_loader->prioritise(m_faceFileOfCell[cell]);
}

void FaceDisplay::decodeDealtPictures(qreal ratio, bool withBack) {
    QStringList paths;
    for (const QString& file : m_faceFiles)
        paths.append(m_dealtFolder + "/" + file);
    // The back, when it is decoded here, comes after the faces in the list and
    // first in the queue: every card shows it.
    if (withBack)
        paths.append(m_dealtFolder + "/" + m_backFile);
    m_loader->start(
        paths, ratio, [this](int file, QImage image) { showDecodedFace(file, std::move(image)); },
        withBack ? static_cast<int>(m_faceFiles.size()) : -1);
}

void FaceDisplay::showDecodedBack(QImage image) {
    // One that cannot be decoded leaves the default back.
    if (image.isNull())
        return;
    image.setDevicePixelRatio(m_ratio);
    const QPixmap back = QPixmap::fromImage(std::move(image));
    // The cards face down and imgDos change together, so they stay face down;
    // the default back, which imgDos held until now, stays as it is.
    const QPixmap old = m_board.back->picture();
    for (platform::ImageCell* cell : m_board.cells) {
        if (cell->showsSameObject(old))
            cell->setPicture(back);
    }
    m_board.back->setPicture(back);
}

void FaceDisplay::showDecodedFace(int file, QImage image) {
    if (file >= m_faceFiles.size()) {
        showDecodedBack(std::move(image));
        return;
    }
    const QPixmap face =
        decks::FaceFromImage(m_dealtFolder + "/" + m_faceFiles.at(file), std::move(image), m_ratio);
    std::array<QPixmap, 20>& faces = *m_board.faces;
    for (int cell = 0; cell < 20; ++cell) {
        if (m_faceFileOfCell[cell] != file)
            continue;
        // A turned card shows its face at once; one face down keeps the back.
        // The face is recorded first: what the cell shows is read against it
        // as soon as it changes (its accessible name).
        const bool turned = m_board.cells[cell]->showsSameObject(faces[cell]);
        faces[cell] = face;
        if (turned)
            m_board.cells[cell]->setPicture(face);
    }
}

void FaceDisplay::drop() {
    m_loader->drop();
    m_faceFiles.clear();
    // A back still waiting for its decode would otherwise be loaded at the
    // next change of density, over the default back the board shows again.
    m_backFile.clear();
    m_backInBackground = false;
    m_dealtFolder.clear();
    m_drawnTexts.clear();
    m_drawnWords.clear();
}

void FaceDisplay::replaceEverywhere(const QPixmap& old, const QPixmap& replacement) {
    if (old.isNull())
        return;
    // A copy: old may be one of the references replaced below.
    const qint64 key = old.cacheKey();
    // The faces first: a cell's accessible name reads what it shows against
    // them as soon as the cell changes.
    for (QPixmap& face : *m_board.faces) {
        if (!face.isNull() && face.cacheKey() == key)
            face = replacement;
    }
    if (!m_pendingFace.isNull() && m_pendingFace.cacheKey() == key)
        m_pendingFace = replacement;
    for (platform::ImageCell* cell : m_board.cells) {
        if (!cell->picture().isNull() && cell->picture().cacheKey() == key)
            cell->setPicture(replacement);
    }
    for (platform::ImageCell* image : {m_board.back, m_board.defaultBack, m_board.defaultFace}) {
        if (!image->picture().isNull() && image->picture().cacheKey() == key)
            image->setPicture(replacement);
    }
}

QPixmap FaceDisplay::loadDefaultPicture(const QString& path, bool back, qreal ratio) const {
    if (ratio <= 0)
        ratio = m_ratio;
    const int side = back ? 111 : decks::kTextCardSize;
    const QSize size(platform::devicePixels(side, ratio), platform::devicePixels(side, ratio));
    return platform::loadPicture(path, size, ratio);
}

QPixmap FaceDisplay::defaultFace(qreal ratio) const {
    if (qFuzzyCompare(ratio, m_ratio))
        return m_board.defaultFace->picture();
    const QPixmap face = m_defaultFacePath.isEmpty()
                             ? QPixmap()
                             : loadDefaultPicture(m_defaultFacePath, false, ratio);
    return face.isNull() ? platform::builtinCardFace(ratio) : face;
}

bool FaceDisplay::redraw(qreal ratio) {
    if (ratio <= 0 || qFuzzyCompare(ratio, m_ratio))
        return false;
    m_ratio = ratio;

    QPixmap back =
        m_defaultBackPath.isEmpty() ? QPixmap() : loadDefaultPicture(m_defaultBackPath, true);
    if (back.isNull())
        back = platform::builtinCardBack(ratio);
    replaceEverywhere(m_board.defaultBack->picture(), back);
    QPixmap face =
        m_defaultFacePath.isEmpty() ? QPixmap() : loadDefaultPicture(m_defaultFacePath, false);
    if (face.isNull())
        face = platform::builtinCardFace(ratio);
    replaceEverywhere(m_board.defaultFace->picture(), face);
    const bool backInBackground =
        !m_backFile.isEmpty() && !m_faceFiles.isEmpty() &&
        decks::DecodesSlowly(m_dealtFolder + "/" + m_backFile, decks::cardDeviceSize(ratio));
    if (!m_backFile.isEmpty() && !backInBackground) {
        const QPixmap folderBack = decks::LoadBackPicture(m_dealtFolder + "/" + m_backFile, ratio);
        if (!folderBack.isNull())
            replaceEverywhere(m_board.back->picture(), folderBack);
    }
    if (!m_pendingFace.isNull())
        replaceEverywhere(m_pendingFace, PendingFacePicture(ratio));

    if (!m_faceFiles.isEmpty()) {
        // Faces already shown stay until their sharper copies arrive.
        decodeDealtPictures(ratio, backInBackground);
    }
    std::array<QPixmap, 20>& faces = *m_board.faces;
    for (const auto& [cell, word] : m_drawnWords)
        replaceEverywhere(faces[cell], decks::DrawWordCard(word, ratio));
    if (!m_drawnTexts.empty()) {
        platform::PictureBox& box = *m_board.textCard;
        const QFont font = box.font();
        const QColor colour = box.foreColor();
        box.setFont(m_textFont);
        QHash<qint64, QPixmap> redrawn;
        for (const DrawnText& drawn : m_drawnTexts) {
            const QPixmap old = faces[drawn.cell];
            if (old.isNull() || redrawn.contains(old.cacheKey()))
                continue;
            box.setForeColor(drawn.colour);
            decks::DrawTextCard(*m_board.defaultFace, box, drawn.text, ratio);
            // Both keys: a card sharing the picture now holds the new one.
            redrawn.insert(old.cacheKey(), box.picture());
            redrawn.insert(box.picture().cacheKey(), box.picture());
            replaceEverywhere(old, box.picture());
        }
        box.setFont(font);
        box.setForeColor(colour);
    }
    return true;
}

} // namespace game
