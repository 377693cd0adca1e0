#pragma once

#include "game/SwitchScan.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;

namespace game {

class frmMemory;
class ScanOutline;

// What a switch user is offered, level by level, over the whole game: the
// start button and the two mode buttons, the game list's lines once it is
// open, and on the board its rows, then the cards of the chosen row. A
// choice does what a person's press does, through the same handlers.
//
// A box that asks a question over the window (the players' names, a yes or
// no) is scanned in its turn: its answers, with the same outline, timing and
// switches, and the scan goes back to the window when it closes. Typing is out
// of reach of a switch: a name box's answer is the name it proposes, or one
// of its list's choices. Other windows (settings, files) wait for a person.
class SwitchAccess : public QObject {
    Q_OBJECT
public:
    enum class Level { Controls, GameList, Rows, Cards, Box };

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
    // The box whose answers are scanned, if any; the answer offered in it,
    // as its text (a button's, or a choice of its list).
    QWidget* box() const { return m_box; }
    QString offeredAnswer() const;
    // The switch user is in the middle of a choice: a box's answers, or the
    // cards of a row, are being offered. The computer waits meanwhile.
    bool isChoosing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        int row = 0;
        std::vector<int> cells;
    };
    // A box's answer: one of its buttons, or one of its list's choices.
    struct Answer {
        QAbstractButton* button = nullptr;
        int choice = -1;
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
    // A box over the window: scanned when it asks for answers; otherwise
    // the scan waits for it to close.
    void boxOpened(QWidget* box);
    void leaveBox();
    void boxMayHaveClosed();
    static std::vector<Answer> answersOf(QWidget* box);
    QAbstractButton* acceptButton() const;
    void offeredInBox(int index);
    void chosenInBox(int index);
    // Tells the computer when the choice it waits for is over.
    void noteChoosing();

    frmMemory& m_window;
    SwitchScan* m_scan;
    ScanOutline* m_outline = nullptr;
    bool m_on = false;
    Level m_level = Level::Controls;
    std::vector<QWidget*> m_controls;
    std::vector<Row> m_rows;
    std::vector<int> m_rowCells;
    int m_row = -1;
    QPointer<QWidget> m_box;
    QPointer<ScanOutline> m_boxOutline;
    std::vector<Answer> m_answers;
    QString m_proposed;
    bool m_watchingKeys = false;
    // Choices of the window under way (a box they open runs inside them).
    int m_windowChoices = 0;
    bool m_wasChoosing = false;
};

} // namespace game
