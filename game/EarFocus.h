#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace game {

class EarPlay;

// What the keys meet while the game is played by ear: each control of the
// window as the focus reaches it ("Jouer", "Un joueur, choisi"), and every
// box and menu opened over the window: a box's question and the answer it
// proposes, a menu's opening, then each button, field, choice or item as it
// is reached.
class EarFocus : public QObject {
    Q_OBJECT
public:
    // What the window leaves to others: the game list says its lines, and a
    // card reached by the arrows says itself; a card the focus reaches any
    // other way (Tab, a box closing) goes to cardEntered.
    struct Window {
        QWidget* window = nullptr;
        QWidget* gameList = nullptr;
        // Held down while the game list is open: no choice of the player's.
        QWidget* startButton = nullptr;
        std::function<int(const QWidget*)> cellOf; // -1 for no card
        std::function<void(int cell)> cardEntered;
        // The switch scan is on: it says what it offers, the focus following.
        std::function<bool()> scanning;
    };
    EarFocus(Window window, EarPlay& ear, QObject* parent = nullptr);

    // Follows the keys while on; nothing is watched while off.
    void setOn(bool on);
    // The game moves the focus itself, having said why: not said again.
    void moveQuietly(QWidget* to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOverWindow(const QWidget* widget) const;
    void boxShown(QDialog* box);
    void menuShown(QMenu* menu);
    void focusReached(QWidget* widget, Qt::FocusReason reason);
    void sayFocus(QWidget* widget, Qt::FocusReason reason);
    void menuItemReached(QAction* action);
    void choiceReached(int index);
    void say(const QString& text);

    Window m_window;
    EarPlay& m_ear;
    bool m_on = false;
    QWidget* m_quiet = nullptr;
    QPointer<QWidget> m_lastFocus;
    // A box just shown: its first focus is on the answer it said it proposes.
    QPointer<QDialog> m_boxShown;
    // The control holding that answer, said with its box.
    QPointer<QWidget> m_boxAnswer;
};

} // namespace game
