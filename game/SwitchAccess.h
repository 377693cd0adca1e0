#pragma once

#include "game/SwitchScan.h"

#include <QObject>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

namespace game {

class frmMemory;
class ScanOutline;

// What a switch user is offered, level by level, over the whole game: the
// start button and the two mode buttons, the game list's lines once it is
// open, and on the board its rows, then the cards of the chosen row. A
// choice does what a person's press does, through the same handlers.
class SwitchAccess : public QObject {
    Q_OBJECT
public:
    enum class Level { Controls, GameList, Rows, Cards };

    SwitchAccess(frmMemory& window, QObject* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return m_on; }
    void setSettings(const ScanSettings& settings);
    const ScanSettings& settings() const { return m_scan->settings(); }

    // A key of the window: true when it was a switch, used up here.
    bool keyPressed(int key, bool autoRepeat);
    // The game moved on by itself (a deal ended, a game ended, the computer
    // played): the scan starts again on what can be chosen now.
    void refresh();

    SwitchScan* scan() const { return m_scan; }
    ScanOutline* outline() const { return m_outline; }
    Level level() const { return m_level; }
    // The cells of the chosen row, when the cards are scanned.
    const std::vector<int>& rowCells() const { return m_rowCells; }
    // The cells the outline surrounds now: a row's, or one card.
    std::vector<int> offeredCells() const;
    // The cell offered, when the cards are scanned; -1 otherwise.
    int offeredCell() const;

private:
    struct Row {
        int top = 0;
        std::vector<int> cells;
    };
    void beginLevel(Level level);
    void followGame();
    bool sameLevel(Level now) const;
    Level levelNow() const;
    std::vector<QWidget*> controls() const;
    std::vector<Row> rows() const;
    bool isCardToTurn(int cell) const;
    void offered(int index);
    void chosen(int index);
    void rested();
    QRect inWindow(const QWidget* widget, const QRect& rect) const;

    frmMemory& m_window;
    SwitchScan* m_scan;
    ScanOutline* m_outline = nullptr;
    bool m_on = false;
    Level m_level = Level::Controls;
    std::vector<QWidget*> m_controls;
    std::vector<Row> m_rows;
    std::vector<int> m_rowCells;
    int m_row = -1;
};

} // namespace game
