// Playing from the keyboard alone, and what a screen reader is told: the Tab
// order, the keys of the start button, the game list and the board, the
// keyboard's mark on the board, and the accessible names of the controls.
#include "game/frmMemory.h"

#include "game/Accessible.h"
#include "game/AccessibleTexts.h"
#include "game/BoardLayout.h"
#include "game/EarGuide.h"
#include "game/FocusRing.h"
#include "game/PairCount.h"
#include "platform/ShortcutKeys.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace game {

namespace {

constexpr int kCards = 20;

bool isActivationKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

bool isNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return isActivationKey(key);
    }
}

} // namespace

void frmMemory::setUpKeyboardAndSpeech() {
    a11y::installFactory();

    // Tab goes through "Jouer", the two mode buttons and the board, in this
    // order. A click gives none of them the focus: it stays where it was, or
    // on the off-screen box, which Tab itself never stops on.
    chkStart->setFocusPolicy(Qt::TabFocus);
    optJoueur[0]->setFocusPolicy(Qt::TabFocus);
    optJoueur[1]->setFocusPolicy(Qt::TabFocus);
    pctDummy->setFocusPolicy(Qt::ClickFocus);
    setTabOrder(chkStart, optJoueur[0]);
    setTabOrder(optJoueur[0], optJoueur[1]);
    QWidget* previous = optJoueur[1];
    for (int i = 0; i < kCards; ++i) {
        // The board is one Tab stop: the card the arrows rest on.
        imgCase[i]->setFocusPolicy(i == m_boardFocus ? Qt::TabFocus : Qt::NoFocus);
        setTabOrder(previous, imgCase[i]);
        previous = imgCase[i];
    }

    lblChrono->setAccessibleName(QStringLiteral("Temps écoulé"));
    lblScore->setAccessibleName(QStringLiteral("Nombre de coups"));
    lstDossiers->setAccessibleName(QStringLiteral("Liste des jeux"));
    fraJeu->setAccessibleName(QStringLiteral("Plateau"));
    fraJeu->setAccessibleDescription(
        QStringLiteral("Les flèches vont d'une carte à l'autre, Entrée retourne la carte, "
                       "la touche S dit où en est la partie."));
    fraJoueurs->setAccessibleName(QStringLiteral("Nombre de joueurs"));
    optJoueur[0]->setAccessibleName(QStringLiteral("Un joueur"));
    optJoueur[1]->setAccessibleName(QStringLiteral("Deux joueurs"));
    describeModeButtons();
    announceCardChanges();

    m_stateNotice = new MessageLine(this);
    m_stateNotice->setAccessibleName(QStringLiteral("État de la partie"));
    m_stateNotice->hide();

    connect(chkStart, &StartButton::openRequested, this, &frmMemory::openGameListFromKeyboard);
    for (int i = 0; i < kCards; ++i) {
        connect(imgCase[i], &CardCell::focusRequested, this, [this, i] { focusCard(i); });
        // The last card of a game: its new name comes before the final message.
        connect(imgCase[i], &CardCell::nameLeftUntold, m_stateNotice, &MessageLine::tell);
    }
    // A list that closes keeps no line current: only the control that has
    // the focus now may say it is focused.
    lstDossiers->installEventFilter(this);

    m_focusRing = new FocusRing(fraJeu);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A game that ends disables the board under the keyboard's feet:
        // the focus goes on to the start button, which now reads "Rejouer".
        // It moves once the game's last message was told, so that a screen
        // reader says the message first, then where the focus is.
        if (!now && old && old->parentWidget() == fraJeu && !old->isEnabled() &&
            old->window()->isActiveWindow())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!QApplication::focusWidget() && isActiveWindow())
                        chkStart->setFocus(Qt::OtherFocusReason);
                },
                Qt::QueuedConnection);
        updateFocusRing();
    });
    for (auto* cell : imgCase)
        connect(cell, &platform::ImageCell::pictureChanged, this, &frmMemory::announceCardChanges);
}

bool frmMemory::cardRevealed(int index) const {
    // Only the face the deal gave the cell, shown in it, may be named.
    return !m_faceNames[index].isEmpty() && !IsFaceDown(index) &&
           imgCase[index]->showsSameObject(m_state.aFaces[index]);
}

void frmMemory::describeModeButtons() {
    const int count = m_state.iPlayerCount;
    // Scores counted in a game of the other mode are not the players' now.
    const bool scoresCurrent = m_scoresPlayerCount == 0 || m_scoresPlayerCount == count;
    for (int i = 0; i < 2; ++i) {
        QString description = optJoueur[i]->toolTip();
        if (scoresCurrent && i < std::max(count, 1)) {
            const auto& player = m_state.aPlayers[i];
            description +=
                QStringLiteral(". ") + PlayerScoreText(i, player.sPlayerName, player.iScore);
        }
        optJoueur[i]->setAccessibleDescription(description);
    }
}

void frmMemory::announceGameState() {
    GameStateView view;
    view.attempts = m_game.attempts();
    view.seconds = m_state.iSeconds;
    view.playerCount = m_state.iPlayerCount;
    view.inGame = m_game.isBoardInPlay();
    view.currentPlayer = m_state.iCurrentPlayer;
    for (int i = 0; i < 2; ++i) {
        view.names[i] = m_state.aPlayers[i].sPlayerName;
        view.scores[i] = m_state.aPlayers[i].iScore;
    }
    m_stateNotice->setText(GameStateText(view));
    m_earGuide->message(EarStep::State);
}

void frmMemory::setCardFaceName(int cell, const QString& name) {
    m_faceNames[cell] = name;
}

void frmMemory::announceCardChanges() {
    // Only the cards in play are counted: "Carte 1" to the last one shown.
    std::vector<CardView> board(m_pairCount->cards());
    for (int i = 0; i < m_pairCount->cards(); ++i) {
        board[i].faceName = m_faceNames[i];
        board[i].pairKey = imgCase[i]->tag;
        board[i].faceShown = cardRevealed(i);
    }
    const QStringList names = CardNames(board);
    for (int i = 0; i < kCards; ++i)
        imgCase[i]->setSpokenName(i < names.size() ? names[i] : QString());
}

void frmMemory::pressCard(int index) {
    // The same guards as a click: a disabled or hidden board refuses it.
    if (m_pairCount->isCellInPlay(index))
        imgCase[index]->press();
}

void frmMemory::focusCard(int index) {
    if (!m_pairCount->isCellInPlay(index))
        return;
    const int previous = m_boardFocus;
    m_boardFocus = index;
    imgCase[index]->setFocusPolicy(Qt::TabFocus);
    if (previous != index)
        imgCase[previous]->setFocusPolicy(Qt::NoFocus);
    if (imgCase[index]->isEnabled() && imgCase[index]->isVisible())
        imgCase[index]->setFocus(Qt::OtherFocusReason);
    updateFocusRing();
    m_earGuide->cardReached(index);
}

void frmMemory::openGameListFromKeyboard() {
    if (m_dealing)
        return;
    chkStart_MouseDown();
    if (!lstDossiers->isVisible())
        return;
    // Focused first: the line then made current is told as the focused one.
    lstDossiers->setFocus(Qt::OtherFocusReason);
    if (lstDossiers->lineCount() > 0)
        lstDossiers->setCurrentRow(0);
    // Taking the focus made the first line current before the list itself
    // was told focused; the line is told last, so that it is what is read.
    if (lstDossiers->currentRow() >= 0) {
        QAccessibleEvent line(lstDossiers, QAccessible::Focus);
        line.setChild(lstDossiers->currentRow());
        QAccessible::updateAccessibility(&line);
    }
}

void frmMemory::setKeyboardFocusShown(bool shown) {
    if (shown == m_keyboardFocusShown)
        return;
    m_keyboardFocusShown = shown;
    // Buttons draw their own focus mark only after keyboard use too.
    setAttribute(Qt::WA_KeyboardFocusChange, shown);
    if (QWidget* focus = focusWidget())
        focus->update();
    updateFocusRing();
}

void frmMemory::updateFocusRing() {
    if (!m_focusRing)
        return;
    // The window's own focus: keys reach it there even while the window is not
    // the active one (as under a bare X server).
    QWidget* focus = focusWidget();
    QWidget* target = nullptr;
    if (m_keyboardFocusShown && focus && focus->parentWidget() == fraJeu) {
        for (auto* cell : imgCase) {
            if (cell == focus)
                target = cell;
        }
    }
    m_focusRing->setTarget(target);
}

bool frmMemory::focusNextStop(QWidget* focus, bool forward) {
    // Qt's own order would stop on the checked mode button only, as in a
    // group of radio buttons; here each button is a stop of its own.
    const std::array<QWidget*, 4> stops{chkStart, optJoueur[0], optJoueur[1],
                                        imgCase[m_boardFocus]};
    const auto available = [](const QWidget* stop) {
        return stop->isEnabled() && stop->isVisibleTo(stop->window());
    };
    int at = -1;
    for (int i = 0; i < 4; ++i) {
        if (stops[i] == focus)
            at = i;
    }
    if (at < 0 && focus && focus != pctDummy && focus != lstDossiers)
        return false;
    const int step = forward ? 1 : 3;
    int next = at < 0 ? (forward ? 0 : 3) : (at + step) % 4;
    for (int tries = 0; tries < 4; ++tries, next = (next + step) % 4) {
        if (available(stops[next])) {
            stops[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

bool frmMemory::KeyboardPlay_KeyDown(QWidget* focus, QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_S && !(event->modifiers() & ~Qt::KeypadModifier)) {
        announceGameState();
        return true;
    }
    if (!isNavigationKey(key) && key != Qt::Key_Escape)
        return false;
    if (isNavigationKey(key))
        setKeyboardFocusShown(true);
    // Only plain keys: the window's other keys (and Alt, Ctrl combinations) keep their meaning.
    if (platform::IsShortcutModified(event))
        return false;

    if (lstDossiers->isVisible()) {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int last = lstDossiers->lineCount() - 1;
            const int row = lstDossiers->currentRow();
            int next = key == Qt::Key_Up ? row - 1 : row + 1;
            next = row < 0 ? 0 : std::clamp(next, 0, std::max(last, 0));
            if (last >= 0)
                lstDossiers->setCurrentRow(next);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (event->isAutoRepeat())
                return true;
            // The same start sequence as the left button released on the line.
            lstDossiers_MouseUp(Qt::LeftButton);
            if (m_game.isBoardInPlay() && fraJeu->isVisible()) {
                focusCard(0);
            } else if (!lstDossiers->isVisible()) {
                chkStart->setFocus(Qt::OtherFocusReason);
            }
            return true;
        case Qt::Key_Escape:
            // The window's Esc closes the list; a list opened from the keyboard
            // gives the focus back to the button.
            if (focus == lstDossiers)
                chkStart->setFocus(Qt::OtherFocusReason);
            return false;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Tab leaves the list closed and goes on from the start button.
            HideGameList();
            if (focus == lstDossiers)
                focus = chkStart;
            break;
        default:
            return false;
        }
    }

    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        focusNextStop(focus, key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier)))
        return true;

    if (focus == chkStart) {
        if (isActivationKey(key) || key == Qt::Key_Down) {
            if (!event->isAutoRepeat())
                openGameListFromKeyboard();
            return true;
        }
        return false;
    }

    for (int i = 0; i < 2; ++i) {
        if (focus != optJoueur[i])
            continue;
        // The arrows only move between the two buttons: a mode changes by a press alone.
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            QPushButton* other = optJoueur[key == Qt::Key_Left ? 0 : 1];
            if (other->isEnabled())
                other->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            return true;
        if (!isActivationKey(key))
            continue;
        if (!event->isAutoRepeat() && optJoueur[i]->isEnabled()) {
            optJoueur[i]->click();
            // The mode change parks the focus off-screen, as after a click;
            // a keyboard player stays on the button pressed.
            if (optJoueur[i]->isEnabled())
                optJoueur[i]->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }

    for (int i = 0; i < kCards; ++i) {
        if (focus != imgCase[i])
            continue;
        if (isActivationKey(key)) {
            if (!event->isAutoRepeat())
                pressCard(i);
            return true;
        }
        const int next =
            CardAfterKey(i, key, BoardShapeFor(m_pairCount->pairs()), m_pairCount->cards());
        // An arrow against the board's edge knocks, and the card stays.
        if (next == i && key != Qt::Key_Home && key != Qt::Key_End) {
            m_earGuide->edgeKnocked();
            return true;
        }
        if (next >= 0) {
            focusCard(next);
            return true;
        }
        return false;
    }

    // After a deal by the mouse the focus rests off-screen: an arrow reaches the board.
    if (CardAfterKey(0, key, BoardShapeFor(m_pairCount->pairs()), m_pairCount->cards()) >= 0 &&
        (focus == pctDummy || focus == this) && m_game.isBoardInPlay() && fraJeu->isVisible()) {
        focusCard(m_boardFocus);
        return true;
    }

    // Enter presses whichever other button has the focus, as Space does.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
        if (auto* button = qobject_cast<QAbstractButton*>(focus); button && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace game
