#pragma once

#include "game/EarTexts.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace platform {
class IDialogs;
class IScreenReader;
class ISound;
class ISpeech;
class SortedListBox;
} // namespace platform

namespace game {

class CardReader;
class Curtain;
class EarFocus;
class EarPlay;

// A card as it is met by ear: its place among the cells shown, what it shows
// now, and its face's name and language.
struct EarCard {
    int row = 0;
    int column = 0;
    int columns = 1;
    CardSight sight = CardSight::FaceDown;
    QString name;
    QString language;
};

// What playing by ear needs of the window it plays in.
struct EarTable {
    // What the black curtain covers, and the game list, which stays above it.
    QList<QWidget*> covered;
    platform::SortedListBox* gameList = nullptr;
    // The text said at a step that says a message: the message line's, or
    // for the state key the game's state.
    std::function<QString(EarStep)> message;
    // Tells a screen reader at once, as a notice.
    std::function<void(const QString&)> notice;
    std::function<EarCard(int cell)> card;
    // The window's menu is open.
    std::function<bool()> menuOpen;
    // The button that starts a game, where the focus goes at the end.
    QWidget* startButton = nullptr;
    // The card a control of the board is; -1 for any other control.
    std::function<int(const QWidget*)> cellOf;
    // The switch scan is on, and says what it offers itself.
    std::function<bool()> scanning;
};

// Played by ear and the black curtain: "Jouer à l'oreille" (Ctrl+O),
// remembered for the player, and "Rideau noir" (Ctrl+R), for this run only,
// each said aloud when switched; and what the game says and plays at each
// step of play while it is played by ear.
class EarGuide : public QObject {
    Q_OBJECT
public:
    // The switches are actions of the window, so that their shortcuts work
    // there; its boxes tell what could not be remembered.
    EarGuide(EarTable table, platform::ISpeech* speech, platform::ISound* sound,
             platform::IScreenReader* screenReader, platform::IDialogs& dialogs, CardReader& reader,
             QWidget* window);

    QAction* action() const { return m_action; }
    QAction* curtainAction() const { return m_curtainAction; }
    EarPlay* ear() const { return m_ear; }
    // None until the curtain is first drawn.
    Curtain* curtain() const { return m_curtain; }

    // The window's menu opens: the item tells what is missing to play by ear.
    void menuOpening();

    // The steps of play.
    void message(EarStep step);
    void gameChosen(const QString& name);
    // The deal is done, with that many pairs: the board's size, and with two
    // players who starts.
    void boardDealt(int pairs);
    // A card reached by the arrows or the scan: what it shows; the first one
    // after a deal with its whole place.
    void cardReached(int cell);
    void cardTurned(int cell);
    void edgeKnocked();
    void pairFound();
    void gameOver();

private:
    void setPlayingByEar(bool on);
    void setEarOn(bool on);
    // A card with its whole place: entered by Tab, or the first of a deal.
    void cardEntered(int cell);
    EarFacts cardFacts(int cell) const;
    void setCurtainDrawn(bool on);
    // A way of playing switched on or off, said aloud.
    void announceSwitch(const QString& name, bool on);

    EarTable m_table;
    platform::IDialogs& m_dialogs;
    CardReader& m_reader;
    QWidget* m_window;
    EarPlay* m_ear;
    EarFocus* m_focus;
    bool m_placeNext = false;
    QAction* m_action;
    QAction* m_curtainAction;
    Curtain* m_curtain = nullptr;
};

} // namespace game
