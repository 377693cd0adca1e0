#pragma once

#include "game/GameState.h"
#include "platform/FontSmoothing.h"
#include "platform/ImageCell.h"
#include "platform/PictureBox.h"
#include "platform/Services.h"
#include "platform/SortedListBox.h"
#include "platform/Timer.h"
#include "themes/ThemeStore.h"

#include "decks/FaceLoader.h"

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
class QKeyEvent;
class QMenu;

namespace themes {
class frmEditeur;
} // namespace themes

namespace game {

class FocusRing;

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

    // Selects a mode button from the program's own code: runs the mode change
    // when the selection really changes, as a click would.
    void selectPlayerMode(int index);

    // Keyboard play and screen readers (KeyboardPlay.cpp).
    // What a screen reader may say of a card (never its face while it lies face down).
    QString accessibleCardName(int index) const;
    // A mode button's description: its tooltip and the score it shows.
    QString accessibleModeDescription(int index) const;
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

    GameState& state() { return m_state; }
    const GameState& state() const { return m_state; }
    bool isDealing() const { return m_dealing; }
    // The About dialog and the theme editor: none until the first F1 and F9
    // make them; from then on they are only shown and hidden.
    frmMessageBox* aboutDialog() const { return m_about; }
    themes::frmEditeur* editorWindow() const { return m_editor; }

    // Controls, named as the form names them.
    QPushButton* chkStart = nullptr;
    QLabel* lblChrono = nullptr;
    QLabel* lblScore = nullptr;
    QLabel* lblMessage = nullptr;
    QWidget* fraJoueurs = nullptr;
    std::array<QPushButton*, 2> optJoueur{};
    std::array<QFrame*, 2> shpJoueur{};
    QFrame* fraJeu = nullptr;
    std::array<platform::ImageCell*, 20> imgCase{};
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

private:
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

    // Turn rules.
    bool IsFaceDown(int index) const;

    // Keyboard play and screen readers (KeyboardPlay.cpp).
    void setUpKeyboardAndSpeech();
    bool KeyboardPlay_KeyDown(QWidget* focus, QKeyEvent* event);
    bool focusNextStop(QWidget* focus, bool forward);
    void setKeyboardFocusShown(bool shown);
    void updateFocusRing();
    void announceCardChanges();
    bool cardRevealed(int index) const;

    void setMessageBack(std::int32_t back);
    void setMessageFore(std::int32_t fore);
    std::int32_t markerColour(int player) const;

    // Faces decoded in the background and pictures drawn at the screen's
    // device pixel ratio (FaceDisplay.cpp).
public:
    // The face decoder of folder deals; tests put a scripted one in.
    void setFaceDecoder(std::unique_ptr<decks::IFaceDecoder> decoder);
    decks::FaceLoader& faceLoader() { return *m_faceLoader; }
    // What a turned card shows until its face is decoded: one picture object
    // per game, never the back.
    const QPixmap& pendingFace() const { return m_pendingFace; }
    // The device pixel ratio the window's own pictures are drawn at.
    qreal pictureRatio() const { return m_pictureRatio; }
    // Draws every picture of the window again at a device pixel ratio (the
    // window moved to a screen of another density): backs, faces turned or
    // not, the defaults and the mode buttons, each replaced everywhere it is
    // held, so that a card face down stays face down.
    void RedrawAtRatio(qreal ratio);

    // Cards read aloud (ReadAloud.cpp).
public:
    // "Lire les cartes à voix haute": checkable, in the window's context menu,
    // with its key shortcut.
    QAction* readAloudAction() const { return m_readAloud; }
    QMenu* windowMenu() const { return m_windowMenu; }
    // Opens the window's context menu at a point of the screen, without waiting.
    void showWindowMenu(const QPoint& globalPos);
    // The language a dealt card is read in ("fr", "en").
    void setCardLanguage(int cell, const QString& language);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setUpReadAloud();
    void setReadingAloud(bool on);
    void updateReadAloudAction();
    void speakTurnedCard(int index);
    void speakFinalMessage();
    // The menu key or Shift+F10 on the window; true when it opened the menu.
    bool WindowMenu_KeyDown(QWidget* focus, QKeyEvent* event);
    void noticePaint();

    QAction* m_readAloud = nullptr;
    QMenu* m_windowMenu = nullptr;
    std::array<QString, 20> m_cardLanguages;
    bool m_painted = false;

private:
    struct DrawnText {
        int cell = 0;
        QString text;
        QColor colour;
    };
    void StartFaceDecoding(bool withBack);
    // Queues the decodes of the dealt faces (and of the folder's back) at that ratio.
    void DecodeDealtPictures(qreal ratio, bool withBack);
    void ShowDecodedFace(int file, QImage image);
    void ShowDecodedBack(QImage image);
    void DropFaceDecoding();
    void ReplacePictureEverywhere(const QPixmap& old, const QPixmap& replacement);
    // At the window's own ratio unless told another.
    QPixmap LoadDefaultPicture(const QString& path, bool back, qreal ratio = 0) const;
    // The default face at a ratio: the one shown at the window's own ratio,
    // otherwise drawn again from its file or the built-in one.
    QPixmap DefaultFacePicture(qreal ratio) const;
    void ShowPlayerPictures();
    void WatchScreenRatio();

    decks::FaceLoader* m_faceLoader = nullptr;
    QObject* m_watchedWindow = nullptr;
    qreal m_pictureRatio = 1;
    QPixmap m_pendingFace;
    std::array<int, 20> m_faceFileOfCell{};
    QStringList m_faceFiles;         // folder deal: the files decoded, in the folder
    QString m_backFile;              // folder deal: the back's file, or none
    bool m_backInBackground = false; // it is decoded with the faces
    QString m_defaultBackPath;       // "dos_defaut.jpg" when it was taken, or none
    QString m_defaultFacePath;       // "face_defaut.jpg" when it was taken, or none
    QFont m_textFont;                // theme deal: the card font and each card's text
    std::vector<DrawnText> m_drawnTexts;

    GameState m_state;
    platform::Services m_services;
    platform::FontSmoothingGuard m_smoothing;
    frmMessageBox* m_about = nullptr;
    themes::frmEditeur* m_editor = nullptr;
    // The installed font names as start-up read them, in the system's order.
    QStringList m_fontNames;
    bool m_dealing = false;

    std::array<QString, 20> m_faceNames;
    std::array<QString, 20> m_spokenCardNames;
    int m_boardFocus = 0;
    bool m_keyboardFocusShown = false;
    FocusRing* m_focusRing = nullptr;
};

} // namespace game
