#pragma once

#include "game/BoardLayout.h"
#include "game/CardReader.h"
#include "game/ComputerOpponent.h"
#include "game/Controls.h"
#include "game/EarTexts.h"
#include "game/GameState.h"
#include "platform/FontSmoothing.h"
#include "platform/ImageCell.h"
#include "platform/PictureBox.h"
#include "platform/Services.h"
#include "platform/SortedListBox.h"
#include "platform/Timer.h"
#include "themes/ThemeStore.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class frmMessageBox;
class QAction;
class QContextMenuEvent;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QMenu;

namespace decks {
class PathImporter;
} // namespace decks
namespace themes {
class frmEditeur;
} // namespace themes

namespace game {

class DeckMenu;
class EarGuide;
class EarPlay;
class FaceDisplay;
class FocusRing;
class PairCount;
class SwitchAccess;
class frmContacteur;
struct SwitchChoice;

// The main window: the board, the start button and its game list, the
// counters, the message line and the player-mode buttons. It owns the game in play.
class frmMemory : public QWidget {
    Q_OBJECT
public:
    frmMemory(const QString& programDirectory, platform::Services services,
              QWidget* parent = nullptr);
    ~frmMemory() override;

    // The window's Load event: everything from computing the paths to the first
    // game-list build. The single-instance check runs before, in main().
    void Form_Load();

    // Public operations.
    void xShowEditor();
    void xUpdateDossiers();
    void xTempAddItem(const QString& sItemText, std::int32_t lItemData);

    // Window operations, public so that the event handlers can be driven directly.
    void SetStartButtonFlashing(bool bOn);
    void ShowDefaultBacks();
    void HideGameList();
    void StopGame(bool bReset);
    void ShowPlayerScore(int iPlayer);
    void UpdateWindowCaption();
    void HighlightCurrentPlayer();
    void SetPlayerBlinking(bool bOn);
    void LoadThemes();
    void ApplyThemeFontToCard();
    void SetCardFontStyle(bool bBold, bool bItalic, bool bUnderline);
    // Draws every picture of the window again at a device pixel ratio (the
    // window moved to a screen of another density): the board's, each replaced
    // everywhere it is held, so that a card face down stays face down, and the
    // mode buttons'.
    void RedrawAtRatio(qreal ratio);

    // Event handlers.
    void imgCase_Click(int index);
    void tmrCache_Timer();
    void tmrChrono_Timer();
    void tmrFlash_Timer();
    void tmrJoueur_Timer();
    void optJoueur_Click(int index);
    void chkStart_MouseDown();
    void lstDossiers_MouseMove(const QPoint& viewportPoint);
    void lstDossiers_MouseUp(Qt::MouseButton button);
    bool Form_KeyDown(int key);

    // Files and folders from outside (FileDrops.cpp): dropped on the window,
    // given on the command line or handed over by a later start, each batch
    // brought in by the importer after the ones before it.
    void xOpenPaths(const QStringList& paths);
    decks::PathImporter& importer() const { return *m_importer; }
    // Brings the window (or the open editor) to the front.
    void xBringForward();

    // Selects a mode button from the program's own code: runs the mode change
    // when the selection really changes, as a click would.
    void selectPlayerMode(int index);

    // Keyboard play and screen readers (KeyboardPlay.cpp).
    // What a screen reader hears of the game in play (the attempts, the time,
    // with two players both scores and whose turn it is), said at once.
    void announceGameState();
    // The mode buttons described by their tooltips and the scores they show
    // now, none left over from a game of the other mode.
    void describeModeButtons();
    // The name a deal gives to the face of a cell: a picture's name or a card's text.
    void setCardFaceName(int cell, const QString& name);
    // A card pressed from the keyboard or by assistive technology: a click on it.
    void pressCard(int index);
    // Moves the keyboard focus onto a card of an enabled board.
    void focusCard(int index);
    // "Jouer" pressed from the keyboard: the game list opens on its first line.
    void openGameListFromKeyboard();
    // The card the arrows rest on, and whether the keyboard's mark is shown.
    int boardFocus() const { return m_boardFocus; }
    bool keyboardFocusShown() const { return m_keyboardFocusShown; }
    FocusRing* focusRing() const { return m_focusRing; }

    // The computer as player 2: none unless chosen in player 2's box. While it
    // is to play the child's clicks are ignored.
    ComputerOpponent& computer() const { return *m_computer; }
    // The faces of the game and the board's pictures at the screen's density.
    FaceDisplay& faces() const { return *m_faces; }
    // Games of fewer pairs, chosen in the window's menu.
    PairCount& pairCount() const { return *m_pairCount; }
    // Picture decks' own settings and their menu in the game list.
    DeckMenu& deckMenu() const { return *m_deckMenu; }
    // Played by ear and the black curtain, switched in the window's menu.
    EarGuide& earGuide() const { return *m_earGuide; }

    // The game in play: its cards, counts and players, changed by its rules.
    MemoryGame& game() { return m_game; }
    const MemoryGame& game() const { return m_game; }
    GameState& state() { return m_state; }
    const GameState& state() const { return m_state; }
    bool isDealing() const { return m_dealing; }
    // The About dialog and the theme editor: none until the first F1 and F9
    // make them; from then on they are only shown and hidden.
    frmMessageBox* aboutDialog() const { return m_about; }
    themes::frmEditeur* editorWindow() const { return m_editor; }

    // Controls, named as the form names them.
    StartButton* chkStart = nullptr;
    CounterLabel* lblChrono = nullptr;
    CounterLabel* lblScore = nullptr;
    MessageLine* lblMessage = nullptr;
    GroupFrame* fraJoueurs = nullptr;
    std::array<ModeButton*, 2> optJoueur{};
    std::array<QFrame*, 2> shpJoueur{};
    GroupFrame* fraJeu = nullptr;
    std::array<CardCell*, 20> imgCase{};
    platform::SortedListBox* lstDossiers = nullptr;
    platform::SortedListBox* lstTemp = nullptr;
    platform::SortedListBox* lstFonts = nullptr;
    platform::PictureBox* pctCarte = nullptr;
    QWidget* pctDummy = nullptr;
    platform::ImageCell* imgDefautDos = nullptr;
    platform::ImageCell* imgDefautFace = nullptr;
    platform::ImageCell* imgDos = nullptr;
    platform::Timer* tmrFlash = nullptr;
    platform::Timer* tmrJoueur = nullptr;
    platform::Timer* tmrCache = nullptr;
    platform::Timer* tmrChrono = nullptr;

    // The hidden file and directory lists: a path and what was listed there.
    struct FileList {
        QString path;
        QStringList names;
    };
    FileList Dir1;
    FileList File1;

    // The theme editor's list, which LoadThemes fills; none until the editor exists.
    themes::IThemeList* editorThemeList = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // FileDrops.cpp
    bool isGameRunning() const;
    void setUpImporter();
    void setUpThemeFileCommands(themes::frmEditeur& editor);
    decks::PathImporter* m_importer = nullptr;

    // While a deal runs, the window's clicks and keys are refused there: the
    // deal lets window events run, and none may start a second game or act on
    // the old one.
    bool isInputToThisWindow(QObject* watched, const QEvent* event) const;

    void buildControls();
    void connectEvents();
    void showAbout();
    themes::frmEditeur& editor();

    // Game list (choice resolution); false when nothing is to be dealt.
    bool ResolveChoice();
    bool RandomChoice();
    void PointFile1At(const QString& folderPath);

    // Start sequence and deals.
    void StartSequence();
    bool DealFolder();
    bool DealTheme();
    QString ChosenThemeName() const;
    void AbandonStart(const QString& shortReason, const QString& reason);

    // Turn rules: the window's side of the game's changes.
    bool IsFaceDown(int index) const;
    void connectGame();
    void showCardTurned(int index);
    void showMiss();
    void showPair();
    void showGameOver();
    void showResolution(bool turnPassed);
    // The deal's cards handed to the game: each cell's pair key, face name and language.
    void handDealToGame();

    // Keyboard play and screen readers (KeyboardPlay.cpp).
    void setUpKeyboardAndSpeech();
    bool KeyboardPlay_KeyDown(QWidget* focus, QKeyEvent* event);
    bool focusNextStop(QWidget* focus, bool forward);
    void setKeyboardFocusShown(bool shown);
    void updateFocusRing();
    void announceCardChanges();
    bool cardRevealed(int index) const;

    ComputerTable computerTable();

    void setMessageBack(std::int32_t back);
    void setMessageFore(std::int32_t fore);
    std::int32_t markerColour(int player) const;

    // The window's context menu (WindowMenu.cpp), which holds the switch of
    // cards read aloud.
public:
    QAction* readAloudAction() const;
    QMenu* windowMenu() const { return m_windowMenu; }
    // Opens the window's context menu at a point of the screen, without waiting.
    void showWindowMenu(const QPoint& globalPos);
    CardReader& cardReader() const { return *m_reader; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The menu key or Shift+F10 on the window; true when it opened the menu.
    bool WindowMenu_KeyDown(QWidget* focus, QKeyEvent* event);

    CardReader* m_reader = nullptr;
    QMenu* m_windowMenu = nullptr;

    // Played by ear, the black curtain and switch access (PlayByEar.cpp,
    // SwitchAccess.cpp): items of the window's context menu, each with its
    // key shortcut. The switch access and the scan read the board through
    // cellPlace() and earPlay().
public:
    EarPlay* earPlay() const;
    // Where a card sits on the board as dealt: its row and column among the
    // cells shown, and how many columns there are.
    using CellPlace = CardPlace;
    CellPlace cellPlace(int index) const;

    // "Accès par contacteur": opens its settings dialog.
    QAction* switchAccessAction() const { return m_switchAction; }
    // None until switches are first used.
    SwitchAccess* switchAccess() const { return m_switchAccess; }
    frmContacteur* switchDialog() const { return m_switchDialog; }
    void showSwitchSettings();
    // Switch access on or off, with its settings; remembered when asked.
    void applySwitchChoice(const SwitchChoice& choice);

private:
    void setUpPlayByEar();
    bool SwitchAccess_KeyDown(QWidget* focus, QKeyEvent* event);
    CardSight cardSight(int index) const;

    QAction* m_switchAction = nullptr;
    SwitchAccess* m_switchAccess = nullptr;
    frmContacteur* m_switchDialog = nullptr;

private:
    void ShowPlayerPictures();

    MemoryGame m_game;
    GameState m_state{m_game};
    platform::Services m_services;
    platform::FontSmoothingGuard m_smoothing;
    frmMessageBox* m_about = nullptr;
    themes::frmEditeur* m_editor = nullptr;
    // The installed font names as start-up read them, in the system's order.
    QStringList m_fontNames;
    bool m_dealing = false;

    ComputerOpponent* m_computer = nullptr;
    FaceDisplay* m_faces = nullptr;
    PairCount* m_pairCount = nullptr;
    DeckMenu* m_deckMenu = nullptr;
    EarGuide* m_earGuide = nullptr;

    std::array<QString, 20> m_faceNames;
    // Where the game's state is said when asked for; never shown.
    MessageLine* m_stateNotice = nullptr;
    // The player count of the game the scores were counted in; 0 before any.
    int m_scoresPlayerCount = 0;
    int m_boardFocus = 0;
    bool m_keyboardFocusShown = false;
    FocusRing* m_focusRing = nullptr;
};

} // namespace game
