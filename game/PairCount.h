#pragma once

#include <QObject>
#include <array>
#include <functional>

class QMenu;
class QWidget;

namespace platform {
class IDialogs;
} // namespace platform

namespace game {

class CardCell;

// The pairs a game deals: 3, 4, 5, 6, 8 or 10, chosen in "Nombre de paires",
// a sub-menu of the window's menu, and remembered for the player. Only the
// first 2 x pairs cells of the board are in play, laid out as a block in the
// middle of the board; the others are hidden.
class PairCount : public QObject {
    Q_OBJECT
public:
    // gameInPlay says when a game is dealt or in play: no change then. The
    // menu and the boxes are the window's.
    PairCount(std::array<CardCell*, 20> cells, std::function<bool()> gameInPlay,
              platform::IDialogs& dialogs, QWidget* window);

    int pairs() const { return m_pairs; }
    int cards() const { return 2 * m_pairs; }
    bool isCellInPlay(int cell) const { return cell >= 0 && cell < cards(); }
    // Between games only: false, and nothing changed, during a game or for a
    // count that is not a choice. The choice is remembered for the next start.
    bool setPairs(int pairs);

    QMenu* menu() const { return m_menu; }
    // The menu shows the count, and is closed during a game.
    void updateMenu();

signals:
    // The cells in play were laid out anew.
    void laidOut();

private:
    void layOut();

    std::array<CardCell*, 20> m_cells;
    std::function<bool()> m_gameInPlay;
    platform::IDialogs& m_dialogs;
    QWidget* m_window;
    int m_pairs = 10;
    QMenu* m_menu = nullptr;
};

} // namespace game
