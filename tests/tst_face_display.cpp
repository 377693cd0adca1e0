// The faces of a game on a board of bare cells, without the main window: a
// folder's faces wait for their decode behind one pending picture, a turned
// card's face is decoded next and shows at once, and a change of density
// draws every picture again where it is held, so a face-down card stays
// face down.

#include "game/Controls.h"
#include "game/FaceDisplay.h"
#include "platform/ImageCell.h"
#include "platform/PictureBox.h"
#include "support/ScriptedDecoder.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using game::FaceDisplay;

namespace {

// Twenty cells, the back and default pictures and the faces, as a window
// holds them; the decoder finishes only when the test says.
struct Board {
    QWidget frame;
    std::array<QPixmap, 20> faces;
    std::array<game::CardCell*, 20> cells{};
    platform::ImageCell* back = new platform::ImageCell(&frame);
    platform::ImageCell* defaultBack = new platform::ImageCell(&frame);
    platform::ImageCell* defaultFace = new platform::ImageCell(&frame);
    platform::PictureBox* textCard = new platform::PictureBox(&frame);
    std::unique_ptr<FaceDisplay> display;
    fakes::ScriptedDecoder* decoder = nullptr;

    explicit Board(qreal ratio = 1) {
        for (auto*& cell : cells)
            cell = new game::CardCell(&frame);
        defaultBack->setPicture(QPixmap(QSize(10, 10)));
        defaultFace->setPicture(QPixmap(QSize(10, 10)));
        display = std::make_unique<FaceDisplay>(
            game::FaceBoard{&faces, cells, back, defaultBack, defaultFace, textCard}, ratio);
        auto owned = std::make_unique<fakes::ScriptedDecoder>();
        owned->parallel = 1;
        decoder = owned.get();
        display->setDecoder(std::move(owned));
    }

    // A folder deal of those files, two cells each, in order, every cell
    // showing the back.
    void deal(const QString& folder, const QStringList& files) {
        display->drop();
        display->dealFolder(folder, files);
        for (int cell = 0; cell < 20; ++cell)
            display->setFaceFile(cell, cell / 2 < files.size() ? cell / 2 : 0);
        display->showBack(QString());
        for (game::CardCell* cell : cells)
            cell->setPicture(back->picture());
        display->startDecoding();
    }

    void turn(int cell) {
        cells[cell]->setPicture(faces[cell]);
        display->cardTurned(cell);
    }
};

// A board dealt from a folder of ten pictures, image0.png to image9.png.
struct DealtBoard : Board {
    QTemporaryDir dir;
    bool ready = dir.isValid();

    DealtBoard() {
        QStringList files;
        for (int i = 0; i < 10 && ready; ++i) {
            QImage image(40, 40, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 30, 200, 200));
            files.append(QStringLiteral("image%1.png").arg(i));
            ready = image.save(dir.filePath(files.last()));
        }
        if (ready)
            deal(dir.path(), files);
    }
};

} // namespace

class TestFaceDisplay : public QObject {
    Q_OBJECT

private slots:
    void turnedCardIsDecodedNextAndShownAtOnce() {
        DealtBoard board;
        QVERIFY(board.ready);

        const QPixmap pending = board.display->pendingFace();
        QVERIFY(!pending.isNull());
        for (int cell = 0; cell < 20; ++cell) {
            QCOMPARE(board.faces[cell].cacheKey(), pending.cacheKey());
            QVERIFY(board.cells[cell]->showsSameObject(board.back->picture()));
        }
        QCOMPARE(board.decoder->heldFiles(), QStringList{"image0.png"});

        // Cell 14 holds the eighth file: it goes before the ones queued ahead of it.
        board.turn(14);
        QVERIFY(board.cells[14]->showsSameObject(pending));
        QVERIFY(board.decoder->finishNext());
        QCOMPARE(board.decoder->heldFiles(), QStringList{"image7.png"});
        QVERIFY(board.decoder->finishNext());

        // Both cells of the file have their face; only the turned one shows it.
        QVERIFY(!board.faces[14].isNull());
        QCOMPARE(board.faces[15].cacheKey(), board.faces[14].cacheKey());
        QVERIFY(board.faces[14].cacheKey() != pending.cacheKey());
        QVERIFY(board.cells[14]->showsSameObject(board.faces[14]));
        QVERIFY(board.cells[15]->showsSameObject(board.back->picture()));
        QCOMPARE(board.display->loader().remaining(), 8);
    }

    void droppedGameGetsNoLateFace() {
        DealtBoard board;
        QVERIFY(board.ready);
        board.turn(0);
        const QPixmap pending = board.display->pendingFace();

        const qint64 back = board.back->picture().cacheKey();

        board.display->drop();
        QVERIFY(board.display->dealtFolder().isEmpty());
        QCOMPARE(board.display->loader().remaining(), 0);
        // The decode already running answers after the drop: nothing changes,
        // neither the faces nor the back.
        board.decoder->finishAll();
        QCOMPARE(board.faces[0].cacheKey(), pending.cacheKey());
        QVERIFY(board.cells[0]->showsSameObject(pending));
        QCOMPARE(board.back->picture().cacheKey(), back);
        QCOMPARE(board.decoder->started.size(), 1);
    }

    void redrawReplacesEachPictureWhereItIsHeld() {
        DealtBoard board;
        QVERIFY(board.ready);
        board.turn(2);
        QVERIFY(board.decoder->finishNext());
        const qint64 oldBack = board.back->picture().cacheKey();

        QVERIFY(board.display->redraw(2));
        QCOMPARE(board.display->ratio(), qreal(2));
        // The default back, which the board shows, is drawn anew and stays
        // the back everywhere: face down is still face down.
        QVERIFY(board.back->picture().cacheKey() != oldBack);
        QCOMPARE(board.back->picture().devicePixelRatio(), qreal(2));
        QCOMPARE(board.defaultBack->picture().cacheKey(), board.back->picture().cacheKey());
        for (int cell : {0, 1, 3, 19})
            QVERIFY(board.cells[cell]->showsSameObject(board.back->picture()));
        // The turned card still waiting shows the new pending face, which
        // its cells' faces hold too.
        const QPixmap pending = board.display->pendingFace();
        QCOMPARE(pending.devicePixelRatio(), qreal(2));
        QVERIFY(board.cells[2]->showsSameObject(pending));
        QCOMPARE(board.faces[3].cacheKey(), pending.cacheKey());
        // Every face is decoded again at the new density.
        QCOMPARE(board.display->loader().remaining(), 10);

        QVERIFY(!board.display->redraw(2));
        QVERIFY(!board.display->redraw(0));
    }
};

QTEST_MAIN(TestFaceDisplay)
#include "tst_face_display.moc"
