/*
 * Builds and runs the game's main window. Every control is placed in twips on a window of fixed
 * size, and helper objects take over the card faces, the deck list, the pair count, the computer
 * opponent and reading aloud. An application-wide event filter sends mouse and key input to them
 * before the focused control sees it. The constructor makes the helpers and controls in a set
 * order; Form_Load reads fonts, themes and the game list once the window is shown; closeEvent
 * stops every timer and the game. The about box and the theme editor are made on first use, and
 * while m_dealing is set, input to this window is swallowed.
 */
#include "game/frmMemory.h"

#include "about/ProgramInfo.h"
#include "about/frmMessageBox.h"
#include "decks/TextCard.h"
#include "game/Accessible.h"
#include "game/Colours.h"
#include "game/DeckMenu.h"
#include "game/FaceDisplay.h"
#include "game/Messages.h"
#include "game/PairCount.h"
#include "platform/Artwork.h"
#include "platform/BorderedLabel.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/Pictures.h"
#include "platform/ProgramPaths.h"
#include "platform/ScreenRatioWatch.h"
#include "platform/Twips.h"
#include "themes/frmEditeur.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>

namespace game {

using platform::twips;
using platform::twipsRect;
using platform::windowsFont;

namespace {

// Colours packed by platform::rgb: the start button's flash colour and the two players' marker
// colours.
constexpr std::int32_t kFlashOrange = platform::rgb(255, 192, 96);
constexpr std::int32_t kMarker1 = platform::rgb(33, 138, 189);
constexpr std::int32_t kMarker2 = platform::rgb(222, 158, 24);

// A label of the window: single border, centred, its colours and font.
template <class Label>
Label* makeLabel(QWidget* parent, QRect geometry, const QString& caption, const QFont& font,
                 std::int32_t back, std::int32_t fore) {
    auto* label = new Label(parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // An ampersand shows as typed.
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    // The colour helpers take the same packed values as the constants above.
    setBackColour(label, back);
    setForeColour(label, fore);
    return label;
}

} // namespace

frmMemory::frmMemory(const QString& programDirectory, platform::Services services, QWidget* parent)
    : QWidget(parent), m_services(services), m_smoothing(services.smoothing) {
    // Before any control exists, so that Qt builds each one's accessible object right.
    a11y::installFactory();
    // Made absolute, so sAppPath, and the settings path that Form_Load builds from it, stay valid
    // if the working directory changes.
    app::sAppPath = QDir(programDirectory).absolutePath();
    // The computer sees the board only through computerTable's callbacks. They read the controls
    // only when called, so it can be made before buildControls.
    m_computer = new ComputerOpponent(m_services.random, computerTable(), this);
    setUpImporter();
    buildControls();
    // Must come after buildControls, since it is handed the cells, the back and face pictures and
    // pctCarte; its ratio is the one known before the window is shown.
    m_faces =
        new FaceDisplay({&m_state.aFaces, imgCase, imgDos, imgDefautDos, imgDefautFace, pctCarte},
                        devicePixelRatioF(), this);
    // Needs m_faces for the ratio and m_computer for its level.
    ShowPlayerPictures();
    // These callbacks read Dir1, m_dealing and m_reader only when called, which is why m_reader
    // can be made further down.
    m_deckMenu =
        new DeckMenu({lstDossiers, [this] { return Dir1.path; }, [this] { return m_dealing; },
                      [this] { return m_reader->voiceLanguages(); }},
                     m_services.dialogs, this);
    m_pairCount = new PairCount(
        imgCase, [this] { return m_dealing || m_game.isBoardInPlay(); }, m_services.dialogs, this);
    // Runs each time the pair count lays the board out.
    connect(m_pairCount, &PairCount::laidOut, this, [this] {
        // The board's Tab stop stays on a card in play.
        if (!m_pairCount->isCellInPlay(m_boardFocus))
            focusCard(0);
    });
    // Signals are connected only once every control and helper they name exists.
    connectEvents();
    connectGame();
    setUpKeyboardAndSpeech();
    m_reader = new CardReader(m_services.speech, m_services.dialogs, this);
    setUpPlayByEar();
}

frmMemory::~frmMemory() {
    // The application-wide filter from connectEvents goes first, so no event reaches eventFilter
    // while members are torn down.
    qApp->removeEventFilter(this);
    // The application goes on telling focus changes while the widget part of
    // this window is torn down; by then none of them is this window's business.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // Nor is a box opened or closed: the computer's table is this window.
    removeEventFilter(m_computer);
}

void frmMemory::buildControls() {
    setWindowTitle(about::kProgramTitle);
    // A fixed border: no maximise button, and the client area holds the whole
    // board at the form's design size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Every geometry here is in twips, converted to pixels by twips and twipsRect.
    setFixedSize(twips(9360), twips(8265));
    // Folders of pictures and theme files are dropped on it (FileDrops.cpp).
    setAcceptDrops(true);
    setFont(windowsFont("Comic Sans MS", 12, true));
    const QCursor& hand = platform::pointingHand();

    chkStart = new StartButton(QStringLiteral("Jouer"), this);
    chkStart->setCheckable(true);
    chkStart->setGeometry(twipsRect(120, 150, 1395, 405));
    chkStart->setFont(windowsFont("Comic Sans MS", 11.25, true));
    chkStart->setCursor(hand);
    // The start button never takes the keyboard focus.
    chkStart->setFocusPolicy(Qt::NoFocus);

    lblChrono = makeLabel<CounterLabel>(this, twipsRect(1605, 150, 930, 405),
                                        QStringLiteral("00:00"), windowsFont("Courier New", 14.25),
                                        platform::rgb(0, 128, 0), platform::rgb(0, 255, 0));
    lblScore = makeLabel<CounterLabel>(this, twipsRect(2640, 150, 495, 405), QStringLiteral("00"),
                                       windowsFont("Courier New", 14.25),
                                       platform::rgb(0, 128, 128), platform::rgb(0, 255, 255));
    lblMessage = makeLabel<MessageLine>(this, twipsRect(3240, 150, 4695, 405), QString(),
                                        windowsFont("Comic Sans MS", 12), kMsgGrey, kMsgWhite);
    // With mouse tracking, the counters get moves with no button down, which eventFilter uses to
    // close the game list when the pointer crosses them.
    lblChrono->setMouseTracking(true);
    lblScore->setMouseTracking(true);

    fraJoueurs = new GroupFrame(this);
    fraJoueurs->setGeometry(twipsRect(8010, 30, 1260, 705));
    fraJoueurs->setFont(windowsFont("Comic Sans MS", 11.25, true));
    const std::array<QRect, 2> markerPlaces{twipsRect(15, 15, 615, 675),
                                            twipsRect(630, 15, 615, 675)};
    const std::array<std::int32_t, 2> markerColours{kMarker1, kMarker2};
    for (int i = 0; i < 2; ++i) {
        shpJoueur[i] = new Decoration(fraJoueurs);
        shpJoueur[i]->setGeometry(markerPlaces[i]);
        shpJoueur[i]->setFrameShape(QFrame::Box);
        shpJoueur[i]->setLineWidth(3);
        QPalette palette = shpJoueur[i]->palette();
        palette.setColor(QPalette::WindowText, platform::toQColor(markerColours[i]));
        shpJoueur[i]->setPalette(palette);
        // The outline lets clicks fall through to the mode button beneath it.
        shpJoueur[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Only the first player's outline shows at first.
    shpJoueur[1]->hide();
    const std::array<QRect, 2> buttonPlaces{twipsRect(45, 45, 555, 615),
                                            twipsRect(660, 45, 555, 615)};
    const std::array<QString, 2> tips{QStringLiteral("1 joueur"), QStringLiteral("2 joueurs")};
    for (int i = 0; i < 2; ++i) {
        optJoueur[i] = new ModeButton(QStringLiteral("0"), fraJoueurs);
        optJoueur[i]->setCheckable(true);
        optJoueur[i]->setAutoExclusive(true);
        optJoueur[i]->setGeometry(buttonPlaces[i]);
        // The disabled text colour is set to the active one, so the scores stay readable while a
        // game disables the frame.
        QPalette readable = optJoueur[i]->palette();
        readable.setColor(QPalette::Disabled, QPalette::ButtonText,
                          readable.color(QPalette::Active, QPalette::ButtonText));
        optJoueur[i]->setPalette(readable);
        optJoueur[i]->setToolTip(tips[i]);
        optJoueur[i]->setFont(windowsFont("Comic Sans MS", 8.25));
        optJoueur[i]->setCursor(hand);
        optJoueur[i]->setFocusPolicy(Qt::NoFocus);
    }
    // The outlines are drawn around the buttons, above them.
    shpJoueur[0]->raise();
    shpJoueur[1]->raise();

    fraJeu = new GroupFrame(this);
    fraJeu->setGeometry(twipsRect(120, 690, 9135, 7455));
    fraJeu->setFrameShape(QFrame::Box);
    fraJeu->setFont(windowsFont("Comic Sans MS", 8.25));
    // Twenty cells in a grid five wide, 1800 twips apart. Cell 7 sits at column 2, row 1, so at x
    // = 120 + 3600 = 3720 and y = 240 + 1800 = 2040 twips.
    for (int i = 0; i < 20; ++i) {
        imgCase[i] = new CardCell(fraJeu);
        imgCase[i]->setGeometry(twipsRect(120 + 1800 * (i % 5), 240 + 1800 * (i / 5), 1695, 1695));
        imgCase[i]->setCursor(hand);
    }

    // The game list floats over the board, hidden until asked for, and never takes the focus.
    lstDossiers = new platform::SortedListBox(this);
    lstDossiers->setGeometry(twipsRect(120, 540, 5055, 4155));
    lstDossiers->setFont(windowsFont("Comic Sans MS", 11.25, true));
    lstDossiers->setCursor(hand);
    lstDossiers->viewport()->setCursor(hand);
    lstDossiers->setMouseTracking(true);
    lstDossiers->viewport()->setMouseTracking(true);
    lstDossiers->setFocusPolicy(Qt::NoFocus);
    lstDossiers->hide();

    // Hidden helpers: LoadThemes fills lstTemp through xTempAddItem and checks theme fonts against
    // lstFonts, and pctCarte carries the card font used to draw text faces.
    lstTemp = new platform::SortedListBox(this);
    lstTemp->setGeometry(twipsRect(7080, 330, 1575, 375));
    lstTemp->setFont(windowsFont("Comic Sans MS", 11.25, true));
    lstTemp->hide();

    lstFonts = new platform::SortedListBox(this);
    lstFonts->setGeometry(twipsRect(6720, 600, 1335, 270));
    lstFonts->setFont(windowsFont("Tahoma", 9));
    lstFonts->hide();

    pctCarte = new platform::PictureBox(this);
    pctCarte->setGeometry(twipsRect(6120, 330, 1635, 1635));
    pctCarte->setFont(windowsFont("Comic Sans MS", 8.25));
    pctCarte->hide();

    // Placed left of the client area, so it can hold the focus unseen; WindowMenu_KeyDown treats
    // focus here as focus on the window.
    pctDummy = new FocusParking(this);
    pctDummy->setGeometry(twipsRect(-720, 690, 375, 375));
    pctDummy->setFocusPolicy(Qt::StrongFocus);

    // Hidden holders of the built-in back and face pictures, and of the back in use, which other
    // code copies into the cells.
    imgDefautDos = new platform::ImageCell(this);
    imgDefautDos->setGeometry(twipsRect(3960, 330, 1695, 1695));
    imgDefautDos->setPicture(platform::builtinCardBack(devicePixelRatioF()));
    imgDefautDos->hide();
    imgDefautFace = new platform::ImageCell(this);
    imgDefautFace->setGeometry(twipsRect(5280, 330, 1635, 1635));
    imgDefautFace->setFrameShape(QFrame::NoFrame);
    imgDefautFace->setPicture(platform::builtinCardFace(devicePixelRatioF()));
    imgDefautFace->hide();
    imgDos = new platform::ImageCell(this);
    imgDos->setGeometry(twipsRect(0, 660, 1695, 1695));
    imgDos->hide();

    // Intervals in ms: the flash and the player blink every 500, a shown attempt 2000 before it
    // resolves, the chronometer each second.
    tmrFlash = new platform::Timer(500, this);
    tmrJoueur = new platform::Timer(500, this);
    tmrCache = new platform::Timer(2000, this);
    tmrChrono = new platform::Timer(1000, this);
}

void frmMemory::connectEvents() {
    for (int i = 0; i < 20; ++i)
        connect(imgCase[i], &platform::ImageCell::clicked, this, [this, i] { imgCase_Click(i); });
    for (int i = 0; i < 2; ++i) {
        // The button that auto-exclusion turns off also emits toggled, with false; only the one
        // turned on runs the mode change.
        connect(optJoueur[i], &QPushButton::toggled, this, [this, i](bool on) {
            if (on)
                optJoueur_Click(i);
        });
    }
    connect(tmrFlash, &platform::Timer::tick, this, &frmMemory::tmrFlash_Timer);
    connect(tmrJoueur, &platform::Timer::tick, this, &frmMemory::tmrJoueur_Timer);
    connect(tmrCache, &platform::Timer::tick, this, &frmMemory::tmrCache_Timer);
    connect(tmrChrono, &platform::Timer::tick, this, &frmMemory::tmrChrono_Timer);

    // These filters feed the mouse cases of eventFilter for the start button, the list's viewport
    // and the two counters.
    chkStart->installEventFilter(this);
    lstDossiers->viewport()->installEventFilter(this);
    lblChrono->installEventFilter(this);
    lblScore->installEventFilter(this);
    // The window sees every key before the focused control does.
    qApp->installEventFilter(this);
}

void frmMemory::Form_Load() {
    app::sIniPath = app::sAppPath + "/" + QStringLiteral("Cartapareil.ini");
    // Shown first, since the frame geometry and the screen are known only for a shown window.
    show();
    // Centred as the player sees it, with its frame and title bar.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    UpdateWindowCaption();
    // The window font takes the list's family at 12 pt bold, and its line height is measured next.
    setFont(windowsFont(lstDossiers->font().family(), 12, true));
    update();

    const QFontMetricsF metrics(font());
    // The line height is kept in twips: its height in pixels times kTwipsPerPixel.
    m_state.sngLineHeight = static_cast<float>(metrics.height() * platform::kTwipsPerPixel);
    m_state.sngTwipsPerPixelX = platform::kTwipsPerPixel;
    m_state.sngTwipsPerPixelY = platform::kTwipsPerPixel;

    // Drawn at the screen's density, which the shown window now knows.
    RedrawAtRatio(devicePixelRatioF());
    // The default pictures are loaded once the ratio of the real screen is known.
    m_faces->loadDefaults(app::sAppPath);
    // Each later change of screen density goes through the same RedrawAtRatio.
    new platform::ScreenRatioWatch(this, [this](qreal ratio) { RedrawAtRatio(ratio); });

    m_smoothing.atStartUp();
    // The smoothing state found at start-up is recorded in the game state.
    m_state.lSmoothingAtStart = static_cast<std::int32_t>(m_smoothing.smoothingAtStart());
    m_state.lSmoothingParam = 0;

    ShowDefaultBacks();

    lstFonts->clear();
    m_fontNames = platform::installedFontNames();
    for (const QString& family : m_fontNames)
        lstFonts->addLine(family);

    // Per player, entry 0 of the turn colours is the button face, and entry 1 is derived from that
    // player's marker colour.
    const std::int32_t face = buttonFaceColour();
    m_state.alTurnColours[0][1] = kMarker1 + 4210752;
    m_state.alTurnColours[1][1] = kMarker2 + 2105376;
    m_state.alTurnColours[0][0] = face;
    m_state.alTurnColours[1][0] = face;

    SetStartButtonFlashing(false);

    m_game.setPlayerCount(0);
    // optJoueur[0] starts unchecked, so this checks it, and its toggled signal runs
    // optJoueur_Click(0).
    selectPlayerMode(0);

    LoadThemes();
    xUpdateDossiers();
    // Drawing the icon at its sizes takes longer than making the window: it
    // comes last, once the window is on screen, and the desktop shows it as
    // soon as it is set.
    setWindowIcon(platform::programIcon(devicePixelRatioF()));
}

void frmMemory::selectPlayerMode(int index) {
    // Already checked: setChecked would emit nothing, so there is nothing to do.
    if (optJoueur[index]->isChecked())
        return;
    // Checking the button emits toggled, which runs the mode change.
    optJoueur[index]->setChecked(true);
}

void frmMemory::SetStartButtonFlashing(bool bOn) {
    if (bOn) {
        // The board leaves play; only a deal brings one back.
        m_game.setAside();
        fraJeu->setEnabled(false);
        // The count restarts, so each call that turns the flash on gives the full 60 ticks of 500
        // ms, 30 seconds.
        m_state.iFlashTicks = 0;
    }
    // The face colour is set whether the flash starts or stops, so a flash stopped on an orange
    // tick leaves the normal colour.
    setBackColour(chkStart, buttonFaceColour());
    tmrFlash->setEnabled(bOn);
}

void frmMemory::tmrFlash_Timer() {
    ++m_state.iFlashTicks;
    // Odd ticks show orange, even ticks the face colour.
    setBackColour(chkStart, m_state.iFlashTicks % 2 == 0 ? buttonFaceColour() : kFlashOrange);
    // Stopping here does not set the board aside again: only turning the flash on does that.
    if (m_state.iFlashTicks >= 60)
        SetStartButtonFlashing(false);
}

void frmMemory::ShowDefaultBacks() {
    // All 20 cells get the default back, whatever the pair count in play.
    for (m_state.iLoop = 0; m_state.iLoop < 20; ++m_state.iLoop)
        imgCase[m_state.iLoop]->setPicture(imgDefautDos->picture());
}

void frmMemory::HideGameList() {
    if (!lstDossiers->isVisible())
        return;
    lstDossiers->hide();
    // The start button is unchecked together with closing the list.
    chkStart->setChecked(false);
}

bool frmMemory::Form_KeyDown(int key) {
    // A deal lets window events run: no key may stop the old game or open a
    // window inside the new start.
    if (m_dealing)
        return key == Qt::Key_Escape || key == Qt::Key_F1 || key == Qt::Key_F9;
    switch (key) {
    case Qt::Key_Escape:
        HideGameList();
        // Only a running game asks to be stopped; without one, Esc only closes the list.
        if (m_game.isChronometerRunning()) {
            const int answer = m_services.dialogs.messageBox(
                this, QStringLiteral("On arrête cette partie ?"),
                platform::kOkCancel | platform::kQuestion | platform::kDefaultButton2,
                QStringLiteral("On arrête ?"));
            // The reset also drops the faces, shows the backs and clears the chronometer and the
            // message.
            if (answer == platform::kAnswerOk)
                StopGame(true);
        }
        return true;
    case Qt::Key_F1:
        // No about box during a timed game, though the key is still used up.
        if (!m_game.isChronometerRunning())
            showAbout();
        return true;
    case Qt::Key_F9:
        // xShowEditor itself refuses during a running game or a deal.
        xShowEditor();
        return true;
    default:
        return false;
    }
}

void frmMemory::showAbout() {
    // Made at the first F1, so that start-up builds only the main window.
    if (!m_about)
        m_about = new frmMessageBox(this, m_services.urls, [this] { xShowEditor(); });
    m_about->prepare();
    m_services.dialogs.showModal(*m_about);
}

themes::frmEditeur& frmMemory::editor() {
    // Made, hidden, at the first F9 rather than at start-up, so that start-up
    // builds only the main window; it gets the face picture and the font names
    // that start-up read, as if it had been made then.
    if (!m_editor) {
        themes::EditorHost host;
        host.LoadThemes = [this] { LoadThemes(); };
        host.xUpdateDossiers = [this] { xUpdateDossiers(); };
        host.facePicture = [this](qreal ratio) { return m_faces->defaultFace(ratio); };
        host.voiceLanguages = [this] { return m_reader->voiceLanguages(); };
        m_editor = new themes::frmEditeur(m_services.dialogs, host, this);
        // From now on, LoadThemes fills the editor's list too, through targets.editorList.
        editorThemeList = m_editor;
        setUpThemeFileCommands(*m_editor);
        // The face is drawn at the editor's own ratio, which may differ from the main window's.
        m_editor->imgDefautFace->setPicture(m_faces->defaultFace(m_editor->pictureRatio()));
        m_editor->clearFontNames();
        for (const QString& family : m_fontNames)
            m_editor->addFontName(family);
    }
    return *m_editor;
}

void frmMemory::xShowEditor() {
    // No editor while the chronometer runs or a deal is under way.
    if (m_game.isChronometerRunning() || m_dealing)
        return;
    // Called only to make sure the editor exists.
    editor();
    // The editor starts from the settings file as stored; its closing reloads
    // the themes and rebuilds the game list.
    LoadThemes();
    // The themes just loaded match the file, so nothing counts as changed yet.
    themes::bThemesDirty = 0;
    // Both preview cards start blank on the default face.
    decks::DrawTextCard(*m_editor->imgDefautFace, *m_editor->pctCarte1, QString());
    decks::DrawTextCard(*m_editor->imgDefautFace, *m_editor->pctCarte2, QString());
    m_editor->txtData1->clear();
    m_editor->txtData2->clear();
    m_editor->txtDataFormat1->clear();
    m_editor->txtDataFormat2->clear();
    m_services.dialogs.showModal(*m_editor);
}

void frmMemory::LoadThemes() {
    themes::LoadTargets targets;
    targets.sIniPath = app::sIniPath;
    // A font counts as installed when lstFonts, filled in Form_Load, holds its exact name.
    targets.isInstalledFont = [this](const QString& fontName) {
        return lstFonts->findExact(fontName) >= 0;
    };
    targets.clearGameList = [this] { lstTemp->clear(); };
    targets.xTempAddItem = [this](const QString& sItemText, std::int32_t lItemData) {
        xTempAddItem(sItemText, lItemData);
    };
    // Null until the editor is first made, so themes loaded before then fill no editor list.
    targets.editorList = editorThemeList;
    themes::LoadThemes(targets);
}

std::int32_t frmMemory::markerColour(int player) const {
    // Any player other than 0 gets the second marker colour.
    return player == 0 ? kMarker1 : kMarker2;
}

void frmMemory::setMessageBack(std::int32_t back) {
    setBackColour(lblMessage, back);
}
void frmMemory::setMessageFore(std::int32_t fore) {
    setForeColour(lblMessage, fore);
}

void frmMemory::UpdateWindowCaption() {
    m_state.sScratch =
        WindowCaption(m_state.sDeckName, m_state.iPlayerCount, m_state.aPlayers[0].sPlayerName,
                      m_state.aPlayers[1].sPlayerName);
    setWindowTitle(m_state.sScratch);
}

bool frmMemory::eventFilter(QObject* watched, QEvent* event) {
    // During a deal every mouse-button and key event aimed at this window is swallowed, before any
    // other case is looked at.
    if (m_dealing && isInputToThisWindow(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::Paint:
        // Each paint of the window itself tells the reader the window is shown.
        if (watched == this)
            m_reader->windowShown();
        break;
    case QEvent::KeyPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A key goes to the first handler that takes it: switch access, the deck menu, the window
        // menu, keyboard play, then the window's own keys. Only widgets of this window count, as
        // the filter sees the whole application.
        if (widget && widget->window() == this &&
            (SwitchAccess_KeyDown(widget, static_cast<QKeyEvent*>(event)) ||
             m_deckMenu->keyPressed(static_cast<QKeyEvent*>(event))))
            return true;
        if (widget && widget->window() == this &&
            WindowMenu_KeyDown(widget, static_cast<QKeyEvent*>(event)))
            return true;
        if (widget && widget->window() == this &&
            KeyboardPlay_KeyDown(widget, static_cast<QKeyEvent*>(event)))
            return true;
        if (widget && widget->window() == this &&
            Form_KeyDown(static_cast<QKeyEvent*>(event)->key()))
            return true;
        break;
    }
    case QEvent::ContextMenu: {
        auto* asked = static_cast<QContextMenuEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // A menu asked for from the keyboard goes to the deck menu wherever the focus is in this
        // window; one asked for with the mouse goes there only from the list.
        const bool fromKeys =
            asked->reason() == QContextMenuEvent::Keyboard && widget && widget->window() == this;
        if ((watched == lstDossiers->viewport() || fromKeys) && m_deckMenu->contextMenuAsked(asked))
            return true;
        break;
    }
    case QEvent::Hide:
        // Hiding the list clears its current row, so it opens again with nothing chosen.
        if (watched == lstDossiers)
            lstDossiers->setCurrentRow(-1);
        break;
    case QEvent::MouseButtonPress:
        // The keyboard's marks are for keyboard players: the mouse hides them.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == this)
            setKeyboardFocusShown(false);
        // The press is taken whole, so the button's own toggle never runs and chkStart_MouseDown
        // decides what happens.
        if (watched == chkStart) {
            chkStart_MouseDown();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == chkStart) {
            // A press on the button, a drag onto the list and a release there chooses too.
            const QPoint inList =
                lstDossiers->viewport()->mapFromGlobal(mouse->globalPosition().toPoint());
            if (lstDossiers->isVisible() && lstDossiers->viewport()->rect().contains(inList))
                lstDossiers_MouseUp(mouse->button());
            // The release on the start button is swallowed even when it ends outside the list.
            return true;
        }
        if (watched == lstDossiers->viewport()) {
            lstDossiers_MouseUp(mouse->button());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // A double click on the start button is dropped, so it does not act as another press.
        if (watched == chkStart)
            return true;
        break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == lstDossiers->viewport()) {
            lstDossiers_MouseMove(mouse->position().toPoint());
            return true;
        }
        // While the list is open, a drag from the start button across the list moves its selection
        // as a move over the list would.
        if (watched == chkStart && lstDossiers->isVisible()) {
            const QPoint inList =
                lstDossiers->viewport()->mapFromGlobal(mouse->globalPosition().toPoint());
            if (lstDossiers->viewport()->rect().contains(inList))
                lstDossiers_MouseMove(inList);
            return true;
        }
        // Crossing either counter closes the game list.
        if (watched == lblScore || watched == lblChrono)
            HideGameList();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmMemory::isInputToThisWindow(QObject* watched, const QEvent* event) const {
    // Only mouse buttons and keys count as input, so moves, the wheel and paints still get through
    // during a deal.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        return widget && widget->window() == this;
    }
    default:
        return false;
    }
}

void frmMemory::mousePressEvent(QMouseEvent* event) {
    // A press on a free part of the window closes the game list.
    if (!childAt(event->position().toPoint()))
        HideGameList();
    QWidget::mousePressEvent(event);
}

void frmMemory::closeEvent(QCloseEvent* event) {
    // The computer and the attempt timer stop first, so no pending move or tick runs into a window
    // that is closing.
    m_computer->cancel();
    tmrCache->setEnabled(false);
    // The chronometer stops with the game's clocks.
    m_game.halt();
    tmrFlash->setEnabled(false);
    tmrJoueur->setEnabled(false);
    // Nothing of the game is decoded any more once its window is closed.
    m_faces->drop();
    // The smoothing parameter is cleared before the smoothing state is handled at shutdown.
    m_state.lSmoothingParam = 0;
    m_smoothing.atShutdown();
    event->accept();
    // Unloading the main window ends the program with its hidden windows.
    if (m_about)
        m_about->hide();
}

} // namespace game
