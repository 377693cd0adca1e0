// Faces decoded in the background: the board is in play before any face is
// decoded, a turned card's face comes first, and no face of an old game ever
// lands on a new one. The decoder here finishes only when the test says.

#include "GameFixture.h"
#include "decks/ExifThumbnail.h"
#include "decks/Faces.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/SingleInstance.h"
#include "platform/Timer.h"
#include "support/AccessibleEvents.h"
#include "support/ExifJpeg.h"
#include "support/ScriptedDecoder.h"
#include "themes/frmEditeur.h"

#include <QHash>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <condition_variable>
#include <memory>
#include <mutex>

using fixture::Game;

namespace {

// A window on a program directory with two plain folders, its decoder scripted.
struct Scripted : Game {
    fakes::ScriptedDecoder* decoder = nullptr;
    bool ready = false;

    Scripted() {
        ready = addPlainFolder("Photos") && addFolder("Autres", plainNames(10, ".jpg"));
        load();
        auto owned = std::make_unique<fakes::ScriptedDecoder>();
        decoder = owned.get();
        window().faces().setDecoder(std::move(owned));
    }

    // The deal as the mouse makes it, without waiting for any face.
    bool startDeal(const QString& entry) {
        openList();
        const int line = lineOf(entry);
        if (line < 0)
            return false;
        const QPoint point = linePoint(line);
        hover(point);
        release(point);
        return isDealt();
    }

    const QPixmap& pending() { return window().faces().pendingFace(); }
    bool holdsPending(int cell) {
        return window().state().aFaces[cell].cacheKey() == pending().cacheKey();
    }
    bool showsPending(int cell) { return window().imgCase[cell]->showsSameObject(pending()); }
    // A cell whose file is neither held by the decoder nor decoded yet.
    int queuedCell() {
        for (int cell = 0; cell < 20; ++cell) {
            if (holdsPending(cell) && !decoder->heldFiles().contains(window().imgCase[cell]->tag))
                return cell;
        }
        return -1;
    }
    bool showsColourOf(int cell, const QString& folder) {
        const QColor expected = colourOfFile(folder, window().imgCase[cell]->tag);
        return fixture::sameColour(fixture::colourOf(window().imgCase[cell]->picture()), expected);
    }
};

QImage halves(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(220, 30, 30));
    QPainter painter(&image);
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()),
                     QColor(30, 30, 220));
    return image;
}

// The real decoder, counting the decodes it is given and the answers it delivers.
class CountingDecoder final : public decks::IFaceDecoder {
public:
    struct Counts {
        int started = 0;
        int answered = 0;
    };
    explicit CountingDecoder(std::shared_ptr<Counts> counts) : m_counts(std::move(counts)) {}
    void decode(const QString& path, QSize deviceSize, std::function<void(QImage)> done) override {
        ++m_counts->started;
        m_real.decode(path, deviceSize, [counts = m_counts, done = std::move(done)](QImage image) {
            ++counts->answered;
            done(std::move(image));
        });
    }
    int parallelism() const override { return m_real.parallelism(); }

private:
    std::shared_ptr<Counts> m_counts;
    decks::ThreadFaceDecoder m_real;
};

// Decodes that hold their thread until the test lets them go, whether or not
// they are asked to stop: a picture that takes long between two reads.
class HeldDecodes {
public:
    decks::DecodeFunction function() {
        return [this](const QString&, QSize, const std::atomic<bool>& stop) {
            std::unique_lock lock(m_mutex);
            ++m_started;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_letGo; });
            m_stopAsked = m_stopAsked || stop.load();
            ++m_finished;
            m_changed.notify_all();
            return QImage();
        };
    }
    void waitStarted() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_started > 0; });
    }
    int finished() {
        const std::lock_guard lock(m_mutex);
        return m_finished;
    }
    // Lets every decode go and waits until those started have ended.
    bool letGo() {
        std::unique_lock lock(m_mutex);
        m_letGo = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_finished == m_started; });
        return m_stopAsked;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_started = 0;
    int m_finished = 0;
    bool m_letGo = false;
    bool m_stopAsked = false;
};

} // namespace

class TestFaceLoading : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::Timer::setManualMode(true);
        platform::installFontSubstitutions();
    }

    void boardIsReadyBeforeAnyFace() {
        Scripted g;
        QVERIFY(g.ready);
        QVERIFY(g.startDeal("Photos"));
        auto& w = g.window();
        QCOMPARE(g.decoder->held.size(), 2);
        QCOMPARE(w.faces().loader().remaining(), 10);
        QCOMPARE(w.windowTitle(), QString("Photos - [1 joueur] - Cartapareil 1.91"));
        QVERIFY(!g.pending().isNull());
        QVERIFY(!w.imgDos->showsSameObject(g.pending()));
        for (int cell = 0; cell < 20; ++cell) {
            QVERIFY(g.faceDown(cell));
            QVERIFY(g.holdsPending(cell));
        }
        // Decoded faces wait in their cells' face; the board stays face down.
        g.decoder->finishAll();
        QCOMPARE(g.decoder->started.size(), 10);
        QCOMPARE(w.faces().loader().remaining(), 0);
        for (int cell = 0; cell < 20; ++cell) {
            QVERIFY(g.faceDown(cell));
            QVERIFY(!g.holdsPending(cell));
            const QColor expected = g.colourOfFile("Photos", w.imgCase[cell]->tag);
            QVERIFY(fixture::sameColour(fixture::colourOf(w.state().aFaces[cell]), expected));
        }
    }

    void clickBeforeTheFaceIsReady() {
        Scripted g;
        QVERIFY(g.ready);
        QVERIFY(g.startDeal("Photos"));
        auto& w = g.window();
        const int cell = g.queuedCell();
        QVERIFY(cell >= 0);
        const QString file = w.imgCase[cell]->tag;

        g.click(cell);
        // Taken at once: the card counts as turned and the chronometer runs.
        QVERIFY(!g.faceDown(cell));
        QVERIFY(g.showsPending(cell));
        QCOMPARE(w.state().iTurnedInAttempt, std::int16_t(1));
        QCOMPARE(w.state().iFirstCard, std::int16_t(cell));
        QVERIFY(w.tmrChrono->isEnabled());
        // Clicked again, it is face up and ignored.
        g.click(cell);
        QCOMPARE(w.state().iTurnedInAttempt, std::int16_t(1));

        // Its file is the next one decoded, ahead of those queued before it.
        QVERIFY(g.decoder->finishNext());
        QCOMPARE(g.decoder->started.at(2), file);
        QVERIFY(g.decoder->finish(file));
        QVERIFY(g.showsColourOf(cell, "Photos"));
        QVERIFY(g.showsFace(cell));
    }

    void turnedCardKeepsItsNameWhenItsFaceArrives() {
        Scripted g;
        QVERIFY(g.ready);
        fixture::AccessibleEvents heard;
        QVERIFY(g.startDeal("Photos"));
        auto& w = g.window();
        const int cell = g.queuedCell();
        QVERIFY(cell >= 0);
        const QString turned = QString("Carte %1 : %2")
                                   .arg(cell + 1)
                                   .arg(QFileInfo(w.imgCase[cell]->tag).completeBaseName());

        heard.clear();
        g.click(cell);
        QCOMPARE(heard.names(w.imgCase[cell], QAccessible::NameChanged), QStringList{turned});
        // The face that arrives changes what the card shows, not what it says:
        // a screen reader must not hear it turned back.
        QVERIFY(g.decoder->finishNext());
        QVERIFY(g.decoder->finish(w.imgCase[cell]->tag));
        QVERIFY(g.showsColourOf(cell, "Photos"));
        QCOMPARE(heard.names(w.imgCase[cell], QAccessible::NameChanged), QStringList{turned});
        QCOMPARE(QAccessible::queryAccessibleInterface(w.imgCase[cell])->text(QAccessible::Name),
                 turned);
    }

    void pairTurnedBeforeItsFaceIsDecoded() {
        Scripted g;
        QVERIFY(g.ready);
        QVERIFY(g.startDeal("Photos"));
        auto& w = g.window();
        const int first = g.queuedCell();
        QVERIFY(first >= 0);
        const int second = g.partnerOf(first);
        const QString file = w.imgCase[first]->tag;

        g.click(first);
        g.click(second);
        // The attempt is judged on the tags: a pair, both cards stay up.
        QCOMPARE(w.lblScore->text(), QString("01"));
        QCOMPARE(w.state().iPairsFound, std::int16_t(0));
        QVERIFY(g.showsPending(first) && g.showsPending(second));
        w.tmrCache_Timer();
        QVERIFY(!g.faceDown(first) && !g.faceDown(second));

        g.decoder->finishAll();
        // One decode for the two cards, which share its picture.
        QCOMPARE(g.decoder->started.count(file), 1);
        QCOMPARE(g.decoder->started.size(), 10);
        QVERIFY(g.showsColourOf(first, "Photos"));
        QVERIFY(w.imgCase[first]->showsSameObject(w.imgCase[second]->picture()));
    }

    void newDealWhileFacesDecode_data() {
        QTest::addColumn<QString>("next");
        QTest::newRow("same folder") << "Photos";
        QTest::newRow("other folder") << "Autres";
    }
    void newDealWhileFacesDecode() {
        QFETCH(QString, next);
        Scripted g;
        QVERIFY(g.ready);
        QVERIFY(g.startDeal("Photos"));
        auto& w = g.window();
        g.click(g.queuedCell());
        const QList<fakes::ScriptedDecoder::Request> old = g.decoder->held;
        QCOMPARE(old.size(), 2);

        QVERIFY(g.startDeal(next));
        // The old game's decodes still run; the new game waits for a free worker.
        QCOMPARE(g.decoder->held.size(), 2);
        QCOMPARE(w.faces().loader().remaining(), 10);
        QVERIFY(g.decoder->finishNext());
        QVERIFY(g.decoder->finishNext());
        // Their answers land nowhere.
        for (int cell = 0; cell < 20; ++cell) {
            QVERIFY(g.faceDown(cell));
            QVERIFY(g.holdsPending(cell));
        }
        QCOMPARE(w.faces().loader().remaining(), 10);
        QCOMPARE(g.decoder->held.size(), 2);

        g.decoder->finishAll();
        QCOMPARE(g.decoder->started.size(), 2 + 10);
        for (int cell = 0; cell < 20; ++cell) {
            g.click(cell);
            QVERIFY(g.showsColourOf(cell, next));
            w.tmrCache_Timer();
        }
    }

    // A large photo as the folder's back is decoded first, in the background:
    // until then the board shows the default back, and face down stays face
    // down across the change.
    void largeBackDecodedFirstInTheBackground() {
        Scripted g;
        QVERIFY(g.ready);
        QVERIFY(g.addPlainFolder("Grand"));
        QVERIFY(g.addFolder("Grand", {"dos.jpg"}, QSize(2400, 1800)));
        g.window().xUpdateDossiers();
        QVERIFY(g.startDeal("Grand"));
        auto& w = g.window();
        QCOMPARE(g.decoder->started.first(), QString("dos.jpg"));
        for (int cell = 0; cell < 20; ++cell)
            QVERIFY(g.faceDown(cell) && g.showsDefaultBack(cell));
        const int turned = g.queuedCell();
        g.click(turned);

        QVERIFY(g.decoder->finish("dos.jpg"));
        QVERIFY(!w.imgDos->showsSameObject(w.imgDefautDos->picture()));
        QVERIFY(fixture::sameColour(fixture::colourOf(w.imgDos->picture()),
                                    g.colourOfFile("Grand", "dos.jpg")));
        QVERIFY(qFuzzyCompare(w.imgDos->picture().devicePixelRatio(), w.faces().ratio()));
        for (int cell = 0; cell < 20; ++cell) {
            QCOMPARE(g.faceDown(cell), cell != turned);
            QVERIFY(!g.showsDefaultBack(cell));
        }
        g.decoder->finishAll();
        QCOMPARE(g.decoder->started.size(), 11);
        QVERIFY(g.showsColourOf(turned, "Grand"));
    }

    // Finish a game of one folder, rescan the program's folder (closing the
    // editor does), then move to a screen of another density: the faces and
    // the back are drawn again from the folder dealt, not from the folder the
    // scan ended on, though it holds files of the same names.
    void facesRedrawnFromTheDealtFolder() {
        Scripted g;
        QVERIFY(g.ready);
        const QStringList files = Game::plainNames(10) << QStringLiteral("dos.bmp");
        QVERIFY(g.addFolder("Alpha", files));
        QVERIFY(g.addFolder("Zoulou", files));
        auto& w = g.window();
        w.xUpdateDossiers();
        QVERIFY(g.startDeal("Alpha"));
        g.decoder->finishAll();
        for (const auto& [first, second] : g.pairList()) {
            g.click(first);
            g.click(second);
        }
        QCOMPARE(w.state().iPairsFound, std::int16_t(9));
        QVERIFY(!w.fraJeu->isEnabled());

        w.xShowEditor();
        w.editorWindow()->cmdFermer_Click();
        // The scan ended on the other folder.
        QVERIFY2(w.File1.path.endsWith("/Zoulou"), qPrintable(w.File1.path));

        const int before = static_cast<int>(g.decoder->started.size());
        w.RedrawAtRatio(w.faces().ratio() + 1);
        g.decoder->finishAll();
        QCOMPARE(static_cast<int>(g.decoder->started.size()), before + 10);
        for (int cell = 0; cell < 20; ++cell) {
            QVERIFY(g.showsFace(cell));
            QVERIFY2(g.showsColourOf(cell, "Alpha"), qPrintable(w.imgCase[cell]->tag));
        }
        QVERIFY(fixture::sameColour(fixture::colourOf(w.imgDos->picture()),
                                    g.colourOfFile("Alpha", "dos.bmp")));
    }

    // A game stopped while its large back was still to be decoded leaves the
    // default back on the board, at any density.
    void stoppedGameForgetsItsPendingBack() {
        Scripted g;
        QVERIFY(g.ready);
        QVERIFY(g.addPlainFolder("Grand"));
        QVERIFY(g.addFolder("Grand", {"dos.jpg"}, QSize(2400, 1800)));
        auto& w = g.window();
        w.xUpdateDossiers();
        QVERIFY(g.startDeal("Grand"));
        QCOMPARE(g.decoder->started.first(), QString("dos.jpg"));
        g.click(g.queuedCell());
        g.platform.dialogs.messageAnswers = {platform::kAnswerOk};
        g.pressKey(Qt::Key_Escape);
        QVERIFY(!w.tmrChrono->isEnabled());
        g.decoder->finishAll();

        const int before = static_cast<int>(g.decoder->started.size());
        w.RedrawAtRatio(w.faces().ratio() + 1);
        g.decoder->finishAll();
        QCOMPARE(static_cast<int>(g.decoder->started.size()), before);
        const QColor folderBack = g.colourOfFile("Grand", "dos.jpg");
        QVERIFY(!fixture::sameColour(fixture::colourOf(w.imgDefautDos->picture()), folderBack));
        for (int cell = 0; cell < 20; ++cell)
            QVERIFY(g.showsDefaultBack(cell));
    }

    void stoppedGameDropsItsFaces() {
        Scripted g;
        QVERIFY(g.ready);
        QVERIFY(g.startDeal("Photos"));
        auto& w = g.window();
        const int cell = g.queuedCell();
        g.click(cell);
        g.platform.dialogs.messageAnswers = {platform::kAnswerOk};
        g.pressKey(Qt::Key_Escape);
        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        QCOMPARE(w.faces().loader().remaining(), 0);

        g.decoder->finishAll();
        // Nothing more is decoded, and the idle board keeps its default backs.
        QCOMPARE(g.decoder->started.size(), 2);
        for (int i = 0; i < 20; ++i)
            QVERIFY(g.showsDefaultBack(i));
    }

    void closedWindowDropsItsFaces() {
        Scripted g;
        QVERIFY(g.ready);
        QVERIFY(g.startDeal("Photos"));
        auto& w = g.window();
        g.click(g.queuedCell());
        w.close();
        QCOMPARE(w.faces().loader().remaining(), 0);
        g.decoder->finishAll();
        QCOMPARE(g.decoder->started.size(), 2);
        g.unload();
    }

    // With the real decoder, the window is closed, or goes, while photos are
    // being decoded: no decode starts afterwards, the answers of those in
    // flight change nothing, and none arrives once the window is gone.
    void closedWindowWithRealDecoder_data() {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed") << false;
        QTest::newRow("closed and destroyed") << true;
    }
    void closedWindowWithRealDecoder() {
        QFETCH(bool, destroyed);
        Game g;
        QVERIFY(g.addFolder("Photos", Game::plainNames(10, ".jpg"), QSize(1600, 1200)));
        auto& w = g.load();
        const auto counts = std::make_shared<CountingDecoder::Counts>();
        w.faces().setDecoder(std::make_unique<CountingDecoder>(counts));
        g.openList();
        const QPoint point = g.linePoint(g.lineOf("Photos"));
        g.hover(point);
        g.release(point);
        QVERIFY(g.isDealt());
        // The answers come through the event loop, which has not run since the deal.
        const int inFlight = counts->started;
        QVERIFY(inFlight > 0);
        QCOMPARE(counts->answered, 0);
        QVERIFY(w.faces().loader().remaining() > inFlight);

        w.close();
        QCOMPARE(w.faces().loader().remaining(), 0);
        if (destroyed) {
            g.unload();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            QCOMPARE(counts->answered, 0);
        } else {
            QVERIFY(QTest::qWaitFor([&] { return w.faces().loader().running() == 0; }, 20000));
            QCOMPARE(counts->answered, inFlight);
            for (int cell = 0; cell < 20; ++cell) {
                QVERIFY(w.state().aFaces[cell].cacheKey() == w.faces().pendingFace().cacheKey());
                QVERIFY(g.faceDown(cell));
            }
        }
        QCOMPARE(counts->started, inFlight);
    }

    // The window closes and goes while a decode holds its thread: nothing of
    // the ending waits for it, the lock is free for a new start, and the
    // decode is told to stop; its answer, when it comes, reaches nobody.
    void endingDoesNotWaitForADecode() {
        const auto held = std::make_shared<HeldDecodes>();
        // Whatever fails, the held threads are let go: they are the program's.
        const auto letGo = qScopeGuard([held] { held->letGo(); });
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        platform::SingleInstance running(runtime.path() + "/jeu", runtime.path());
        QCOMPARE(running.acquire(), platform::SingleInstance::Outcome::Acquired);
        {
            Game g;
            QVERIFY(g.addFolder("Photos", Game::plainNames(10, ".jpg")));
            auto& w = g.load();
            w.faces().setDecoder(std::make_unique<decks::ThreadFaceDecoder>(held->function()));
            g.openList();
            const QPoint point = g.linePoint(g.lineOf("Photos"));
            g.hover(point);
            g.release(point);
            QVERIFY(g.isDealt());
            held->waitStarted();
            QVERIFY(decks::DecodesUnderWay() > 0);

            // The program's ending: the window closes, the lock goes, the window goes.
            w.close();
            running.release();
            g.unload();
        }
        QCOMPARE(held->finished(), 0);
        platform::SingleInstance later(runtime.path() + "/jeu", runtime.path());
        QCOMPARE(later.acquire(), platform::SingleInstance::Outcome::Acquired);

        QVERIFY(held->letGo());
        QTRY_COMPARE_WITH_TIMEOUT(decks::DecodesUnderWay(), 0, 20000);
        QCoreApplication::sendPostedEvents();
    }

    // A real picture that claims to be huge stops decoding once asked to.
    void stoppedDecodeGivesUp() {
        QTemporaryDir dir;
        const QString path = dir.filePath("grande.png");
        QVERIFY(fixture::writePicture(path, Qt::red, QSize(2000, 2000)));
        const std::atomic<bool> stop{true};
        QVERIFY(decks::DecodeFaceImage(path, QSize(100, 100), stop).isNull());
        const std::atomic<bool> go{false};
        QVERIFY(!decks::DecodeFaceImage(path, QSize(100, 100), go).isNull());
    }

    // The preview stored with red, blue, yellow and white quarters (top left,
    // top right, bottom left, bottom right), shown as each of the eight tags
    // says: the letters give the quarters as seen, in the same order.
    void previewTurnedAsTagged_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("motorola");
        QTest::addColumn<QString>("quarters");
        QTest::newRow("1 upright") << 1 << false << "RBYW";
        QTest::newRow("2 mirrored") << 2 << false << "BRWY";
        QTest::newRow("3 upside down") << 3 << false << "WYBR";
        QTest::newRow("4 flipped top to bottom") << 4 << false << "YWRB";
        QTest::newRow("5 mirrored along the main diagonal") << 5 << false << "RYBW";
        QTest::newRow("6 quarter clockwise") << 6 << false << "YRWB";
        QTest::newRow("6 quarter clockwise, Motorola order") << 6 << true << "YRWB";
        QTest::newRow("7 mirrored along the other diagonal") << 7 << false << "WBYR";
        QTest::newRow("8 quarter anticlockwise") << 8 << false << "BWRY";
        QTest::newRow("8 quarter anticlockwise, Motorola order") << 8 << true << "BWRY";
    }
    void previewTurnedAsTagged() {
        QFETCH(int, orientation);
        QFETCH(bool, motorola);
        QFETCH(QString, quarters);
        const QHash<QChar, QColor> colours{{'R', QColor(220, 30, 30)},
                                           {'B', QColor(30, 30, 220)},
                                           {'Y', QColor(230, 210, 30)},
                                           {'W', QColor(240, 240, 240)}};
        const QSize stored(240, 160);
        QImage preview(stored, QImage::Format_RGB32);
        {
            QPainter painter(&preview);
            const int w = stored.width() / 2, h = stored.height() / 2;
            painter.fillRect(QRect(0, 0, w, h), colours['R']);
            painter.fillRect(QRect(w, 0, w, h), colours['B']);
            painter.fillRect(QRect(0, h, w, h), colours['Y']);
            painter.fillRect(QRect(w, h, w, h), colours['W']);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.jpg");
        QImage photo(900, 600, QImage::Format_RGB32);
        photo.fill(QColor(30, 200, 30));
        const QByteArray bytes = fixture::withExifPreview(
            fixture::jpegBytes(photo), fixture::jpegBytes(preview), orientation, motorola);
        QVERIFY(fixture::writeBytes(path, bytes));

        // Large enough for the card: the preview, turned.
        const QImage face = decks::DecodeFaceImage(path, QSize(111, 111));
        QCOMPARE(face.size(), orientation >= 5 ? stored.transposed() : stored);
        QString seen;
        for (const QPoint quarter : {QPoint(1, 1), QPoint(3, 1), QPoint(1, 3), QPoint(3, 3)}) {
            const QColor colour =
                face.pixelColor(face.width() * quarter.x() / 4, face.height() * quarter.y() / 4);
            QChar nearest = '?';
            for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
                if (fixture::sameColour(colour, it.value(), 40))
                    nearest = it.key();
            }
            seen.append(nearest);
        }
        QCOMPARE(seen, quarters);

        // Smaller than the card at twice the density: the photo itself.
        const QImage sharp = decks::DecodeFaceImage(path, QSize(222, 222));
        const QColor middle = sharp.pixelColor(sharp.width() / 2, sharp.height() / 2);
        QVERIFY2(middle.green() > 150 && middle.red() < 100, qPrintable(middle.name()));
    }

    // A preview whose header claims a huge picture, and damaged segments, are
    // refused without harm.
    void damagedPreviewsAreRefused_data() {
        QTest::addColumn<int>("cut");
        QTest::newRow("whole") << 0;
        QTest::newRow("segment cut short") << 40;
        QTest::newRow("preview cut short") << 200;
    }
    void damagedPreviewsAreRefused() {
        QFETCH(int, cut);
        QImage big(4000, 8, QImage::Format_RGB32);
        big.fill(Qt::red);
        const QByteArray preview = fixture::jpegBytes(big);
        QByteArray bytes = fixture::withExifPreview(
            fixture::jpegBytes(QImage(8, 8, QImage::Format_RGB32)),
            cut ? fixture::jpegBytes(halves(QSize(240, 160))) : preview, 1);
        if (cut)
            bytes.truncate(cut);
        QVERIFY(decks::ExifThumbnailFromBytes(bytes).isNull());
    }
};

QTEST_MAIN(TestFaceLoading)
#include "tst_face_loading.moc"
