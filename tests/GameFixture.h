#pragma once

// A program directory filled with generated picture folders, and the main window
// loaded on it with scripted platform services. Window tests deal decks and
// play cards through the window's own controls.

#include "decks/Names.h"
#include "game/DeckMenu.h"
#include "game/EarGuide.h"
#include "game/FaceDisplay.h"
#include "game/PairCount.h"
#include "game/frmMemory.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <utility>

namespace fixture {

// Distinct colours, far enough apart (steps of 16 per channel) to be told apart
// after a JPEG round trip.
inline QColor distinctColour(int n) {
    return QColor(16 + (n % 14) * 16, 16 + ((n / 14) % 14) * 16, 16 + ((n / 196) % 14) * 16);
}

// Writes a picture of one plain colour. Qt writes no GIF, so a GIF is written
// by hand as a one-pixel picture of that colour.
inline bool writePicture(const QString& path, const QColor& colour, QSize size = QSize(8, 8)) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gif")) {
        QByteArray bytes = QByteArray::fromHex("47494638396101000100800000");
        bytes.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
        // Second colour of the table, the image block of one pixel of colour 0, the end.
        bytes.append(QByteArray::fromHex("000000"
                                         "2c000000000100010000"
                                         "0202440100"
                                         "3b"));
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QByteArray format =
        suffix == QLatin1String("jpeg") ? QByteArray("JPG") : suffix.toLatin1().toUpper();
    return image.save(path, format.constData(), 100);
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The colour at the middle of a picture; invalid for no picture.
inline QColor colourOf(const QPixmap& picture) {
    if (picture.isNull())
        return QColor();
    const QImage image = picture.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

inline bool sameColour(const QColor& a, const QColor& b, int tolerance = 6) {
    return a.isValid() && b.isValid() && qAbs(a.red() - b.red()) <= tolerance &&
           qAbs(a.green() - b.green()) <= tolerance && qAbs(a.blue() - b.blue()) <= tolerance;
}

// One program directory, one set of fakes and one main window.
class Game {
public:
    Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    fakes::Platform platform;

    QString programDir() const { return m_dir.path(); }
    bool dirValid() const { return m_dir.isValid(); }

    // A sub-folder holding the named files, each a picture of its own colour
    // (a name without a picture extension is written as a PNG or BMP as its
    // suffix says). Returns false when a file could not be written.
    bool addFolder(const QString& folder, const QStringList& files, QSize size = QSize(8, 8)) {
        if (!QDir(m_dir.path()).mkpath(folder))
            return false;
        for (const QString& file : files) {
            const QColor colour = distinctColour(m_nextColour++);
            m_colours.insert(folder + "/" + file, colour);
            if (!writePicture(m_dir.path() + "/" + folder + "/" + file, colour, size))
                return false;
        }
        return true;
    }

    // A folder of plain pictures named image01.bmp, image02.bmp, ...
    bool addPlainFolder(const QString& folder, int count = 10, QSize size = QSize(8, 8)) {
        return addFolder(folder, plainNames(count), size);
    }

    static QStringList plainNames(int count, const QString& suffix = QStringLiteral(".bmp")) {
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << QStringLiteral("image%1").arg(i, 2, 10, QLatin1Char('0')) + suffix;
        return names;
    }

    bool addRawFile(const QString& folder, const QString& file, const QByteArray& bytes) {
        return QDir(m_dir.path()).mkpath(folder) &&
               writeBytes(m_dir.path() + "/" + folder + "/" + file, bytes);
    }

    // The colour a file was written with by addFolder.
    QColor colourOfFile(const QString& folder, const QString& file) const {
        return m_colours.value(folder + "/" + file);
    }

    // Constructs the window on the program directory and runs its Load event.
    game::frmMemory& load() {
        m_window = std::make_unique<game::frmMemory>(m_dir.path(), platform.services());
        m_window->Form_Load();
        return *m_window;
    }

    game::frmMemory& window() { return *m_window; }
    // Destroys the window (after a close, for instance).
    void unload() { m_window.reset(); }

    // --- The game list ---------------------------------------------------------

    // A press on the start button, as the mouse gives it.
    void openList() { QTest::mousePress(m_window->chkStart, Qt::LeftButton); }

    // The visible line that names an entry; -1 when none.
    int lineOf(const QString& entryName) const {
        for (int i = 0; i < m_window->lstDossiers->lineCount(); ++i) {
            if (decks::NameFromGameListLine(m_window->lstDossiers->lineText(i)) == entryName)
                return i;
        }
        return -1;
    }

    // The middle of a line in the list's viewport, scrolled into view first.
    QPoint linePoint(int line) const {
        auto* list = m_window->lstDossiers;
        list->scrollToItem(list->item(line));
        return list->visualItemRect(list->item(line)).center();
    }

    // The pointer moving over the open list.
    void hover(const QPoint& viewportPoint) { m_window->lstDossiers_MouseMove(viewportPoint); }

    // A button released over the open list.
    void release(const QPoint& viewportPoint, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(m_window->lstDossiers->viewport(), button, Qt::NoModifier,
                            viewportPoint);
    }

    // Opens the list, moves onto the entry's line and releases the left button
    // there. True when a board was dealt.
    bool deal(const QString& entryName) {
        openList();
        const int line = lineOf(entryName);
        if (line < 0)
            return false;
        const QPoint point = linePoint(line);
        hover(point);
        release(point);
        settleFaces();
        return isDealt();
    }

    // Lets the faces of the board be decoded and shown, as they are in the
    // background a moment after the deal.
    bool settleFaces() {
        auto& loader = m_window->faces().loader();
        return QTest::qWaitFor([&] { return loader.remaining() == 0 && loader.running() == 0; },
                               20000);
    }

    bool isDealt() const {
        if (!m_window->fraJeu->isEnabled() || !m_window->fraJeu->isVisible())
            return false;
        // Every card in play holds a tag; the cells out of play none.
        for (int i = 0; i < 20; ++i) {
            if (m_window->imgCase[i]->tag.isEmpty() == m_window->pairCount().isCellInPlay(i))
                return false;
        }
        return true;
    }

    // --- The board ---------------------------------------------------------------

    QList<int> cellsTagged(const QString& tag) const {
        QList<int> cells;
        for (int i = 0; i < 20; ++i) {
            if (m_window->imgCase[i]->tag == tag)
                cells << i;
        }
        return cells;
    }

    // Every pair of the board by its tag: the two cells, lower index first.
    QMap<QString, std::pair<int, int>> pairs() const {
        QMap<QString, std::pair<int, int>> found;
        for (int i = 0; i < m_window->pairCount().cards(); ++i) {
            const QString& tag = m_window->imgCase[i]->tag;
            auto it = found.find(tag);
            if (it == found.end())
                found.insert(tag, {i, -1});
            else
                it->second = i;
        }
        return found;
    }

    QList<std::pair<int, int>> pairList() const { return pairs().values(); }

    // Two cells that do not make a pair: the first cells of two different pairs.
    std::pair<int, int> missPair(int which = 0) const {
        const auto all = pairList();
        const auto& a = all.at(which % all.size());
        const auto& b = all.at((which + 1) % all.size());
        return {a.first, b.first};
    }

    // The other cell of a cell's pair.
    int partnerOf(int cell) const {
        for (int i = 0; i < 20; ++i) {
            if (i != cell && m_window->imgCase[i]->tag == m_window->imgCase[cell]->tag)
                return i;
        }
        return -1;
    }

    // A key pressed while the window is active: it reaches the focused control,
    // and the window sees it first.
    void pressKey(Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != m_window.get())
            target = m_window.get();
        QTest::keyClick(target, key);
    }

    // A left click on a card through the mouse, so that a disabled board ignores it.
    void click(int cell) { QTest::mouseClick(m_window->imgCase[cell], Qt::LeftButton); }

    bool faceDown(int cell) const {
        return m_window->imgCase[cell]->showsSameObject(m_window->imgDos->picture());
    }
    bool showsFace(int cell) const {
        return m_window->imgCase[cell]->showsSameObject(m_window->state().aFaces[cell]);
    }
    bool showsDefaultBack(int cell) const {
        return m_window->imgCase[cell]->showsSameObject(m_window->imgDefautDos->picture());
    }
    int faceUpCount() const {
        int count = 0;
        for (int i = 0; i < 20; ++i)
            count += faceDown(i) ? 0 : 1;
        return count;
    }

private:
    QTemporaryDir m_dir;
    QHash<QString, QColor> m_colours;
    int m_nextColour = 0;
    // Last, so that it goes first: the window holds references to the fakes.
    std::unique_ptr<game::frmMemory> m_window;
};

} // namespace fixture
