#pragma once

#include "decks/FaceLoader.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
class ImageCell;
class PictureBox;
} // namespace platform

namespace game {

class CardCell;

// The pictures of the board that the faces are told apart by: each card's
// face, the cells that show them, the back of the game and the defaults.
struct FaceBoard {
    std::array<QPixmap, 20>* faces = nullptr;
    std::array<CardCell*, 20> cells{};
    platform::ImageCell* back = nullptr;        // imgDos: the back of the game in play
    platform::ImageCell* defaultBack = nullptr; // imgDefautDos
    platform::ImageCell* defaultFace = nullptr; // imgDefautFace
    platform::PictureBox* textCard = nullptr;   // pctCarte: where text cards are drawn
};

// The faces of a game as the board shows them: a folder's faces decoded in
// the background while the game is already in play, its back, word and text
// cards, all drawn at one device pixel ratio and drawn again at another. A
// card's picture is replaced wherever it is held, so that identity still
// tells a back from a face.
class FaceDisplay : public QObject {
    Q_OBJECT
public:
    FaceDisplay(FaceBoard board, qreal ratio, QObject* parent = nullptr);

    // Tests put a scripted decoder in.
    void setDecoder(std::unique_ptr<decks::IFaceDecoder> decoder);
    decks::FaceLoader& loader() const { return *m_loader; }
    // What a turned card shows until its face is decoded: one picture object
    // per game, never the back.
    const QPixmap& pendingFace() const { return m_pendingFace; }
    // The device pixel ratio the pictures are drawn at.
    qreal ratio() const { return m_ratio; }
    // The folder of the faces in play; none but during a folder deal's game.
    const QString& dealtFolder() const { return m_dealtFolder; }

    // "dos_defaut.jpg" and "face_defaut.jpg" of the program's folder, where
    // they can be decoded; the built-in ones stay otherwise.
    void loadDefaults(const QString& programFolder);
    // The default face at a ratio: the one shown at the board's own ratio,
    // otherwise drawn again from its file or the built-in one.
    QPixmap defaultFace(qreal ratio) const;

    // A folder deal: the files of its faces, decoded once each, and the file
    // of each cell among them; a word card is drawn at once.
    void dealFolder(const QString& folder, const QStringList& files);
    void setFaceFile(int cell, int file);
    QPixmap drawWordCard(int cell, const QString& word);
    // A theme deal: the cards drawn in that font, each kept to be drawn again.
    void dealTexts(const QFont& font);
    QPixmap drawTextCard(int cell, const QString& text, const QColor& colour);
    void keepTextCard(int cell, const QString& text, const QColor& colour);

    // The back the cards show: the folder's back file when there is one that
    // can be decoded (a large one in the background), else the default back.
    void showBack(const QString& backFile);
    // The faces not decoded yet show the pending face; their decodes start.
    void startDecoding();
    // A turned card still pending: its face is decoded next.
    void cardTurned(int cell);
    // Nothing of the game before is decoded or drawn again any more.
    void drop();

    // Draws the board's pictures again at a ratio; false when it is the one
    // they are drawn at already.
    bool redraw(qreal ratio);

private:
    struct DrawnText {
        int cell = 0;
        QString text;
        QColor colour;
    };
    // Queues the decodes of the dealt faces (and of the folder's back) at that ratio.
    void decodeDealtPictures(qreal ratio, bool withBack);
    void showDecodedFace(int file, QImage image);
    void showDecodedBack(QImage image);
    void replaceEverywhere(const QPixmap& old, const QPixmap& replacement);
    // At the board's own ratio unless told another.
    QPixmap loadDefaultPicture(const QString& path, bool back, qreal ratio = 0) const;

    FaceBoard m_board;
    decks::FaceLoader* m_loader;
    qreal m_ratio;
    QPixmap m_pendingFace;
    std::array<int, 20> m_faceFileOfCell{};
    QString m_dealtFolder;           // folder deal: where the faces and the back come from
    QStringList m_faceFiles;         // folder deal: the files decoded, in that folder
    QString m_backFile;              // folder deal: the back's file, or none
    bool m_backInBackground = false; // it is decoded with the faces
    QString m_defaultBackPath;       // "dos_defaut.jpg" when it was taken, or none
    QString m_defaultFacePath;       // "face_defaut.jpg" when it was taken, or none
    QFont m_textFont;                // theme deal: the card font and each card's text
    std::vector<DrawnText> m_drawnTexts;
    std::vector<std::pair<int, QString>> m_drawnWords;
};

} // namespace game
