// The rules of play: a click on a card, an attempt and its resolution, the
// chronometer, and the end of a game.
#include "game/frmMemory.h"

#include "decks/EntryKind.h"
#include "game/Colours.h"
#include "game/EarGuide.h"
#include "game/FaceDisplay.h"
#include "game/Messages.h"
#include "game/PairCount.h"
#include "platform/Conversions.h"

namespace game {

bool frmMemory::IsFaceDown(int index) const {
    return m_game.isFaceDown(index);
}

ComputerTable frmMemory::computerTable() {
    ComputerTable table;
    table.itsTurn = [this] {
        if (m_dealing || m_game.playerCount() != 2 || m_game.currentPlayer() != 1 ||
            !m_game.isBoardInPlay() || !fraJeu->isVisible())
            return false;
        // Its missed cards still shown: the turn is about to pass to the child,
        // whose click closes the delay as any click does.
        return !m_game.isMissShown();
    };
    table.resolving = [this] { return m_game.isAttemptShown(); };
    table.cardsUpInAttempt = [this] { return m_game.cardsUpInAttempt(); };
    table.listOpen = [this] { return lstDossiers->isVisible(); };
    table.cellsFaceDown = [this] {
        QList<int> cells;
        for (int cell = 0; cell < m_pairCount->cards(); ++cell) {
            if (IsFaceDown(cell))
                cells.append(cell);
        }
        return cells;
    };
    table.press = [this](int cell) { pressCard(cell); };
    return table;
}

void frmMemory::connectGame() {
    // The game decides; the window shows each change where the player sees it.
    connect(&m_game, &MemoryGame::chronometerChanged, tmrChrono, &platform::Timer::setEnabled);
    connect(&m_game, &MemoryGame::attemptsChanged, lblScore,
            [this](int attempts) { lblScore->setText(conv::format00(attempts)); });
    connect(&m_game, &MemoryGame::cardTurned, this, &frmMemory::showCardTurned);
    connect(&m_game, &MemoryGame::missShown, this, &frmMemory::showMiss);
    connect(&m_game, &MemoryGame::pairFound, this, &frmMemory::showPair);
    connect(&m_game, &MemoryGame::gameOver, this, &frmMemory::showGameOver);
    connect(&m_game, &MemoryGame::missResolved, this, [this](int first, int second) {
        imgCase[first]->setPicture(imgDos->picture());
        imgCase[second]->setPicture(imgDos->picture());
    });
    connect(&m_game, &MemoryGame::attemptResolved, this,
            [this](int, bool turnPassed) { showResolution(turnPassed); });
}

void frmMemory::handDealToGame() {
    QList<MemoryGame::Card> cards;
    for (int cell = 0; cell < int(imgCase.size()); ++cell)
        cards.append({imgCase[cell]->tag, m_faceNames[cell], m_reader->cardLanguage(cell)});
    m_game.deal(cards, m_pairCount->pairs());
}

void frmMemory::imgCase_Click(int index) {
    // Inside a deal the old board is no longer in play.
    if (m_dealing)
        return;
    // While the computer is to play, the child's clicks are ignored; nothing is queued.
    if (!m_computer->isPressing() && m_computer->isToPlay())
        return;
    if (lstDossiers->isVisible() && m_game.isChronometerRunning())
        lstDossiers->hide();
    SetPlayerBlinking(false);
    if (lstDossiers->isVisible())
        return;
    m_game.startChronometer();
    if (m_game.isAttemptShown())
        tmrCache_Timer();
    // That resolution passed the turn to the computer: the click has closed
    // the delay and turns nothing.
    if (!m_computer->isPressing() && m_computer->isToPlay())
        return;
    m_game.turnOver(index);
}

void frmMemory::showCardTurned(int index) {
    imgCase[index]->setPicture(m_state.aFaces[index]);
    if (m_game.playerCount() == 2)
        m_computer->cardShown(index, m_game.card(index).pairKey);
    // A card turned before its face is decoded shows the pending face; its
    // face is decoded next.
    m_faces->cardTurned(index);
    m_reader->cardTurned(index, m_faceNames[index], m_state.lDeckKind == kThemeEntry);
    m_earGuide->cardTurned(index);
}

void frmMemory::showMiss() {
    setMessageBack(kMsgDarkRed);
    setMessageFore(kMsgRed);
    lblMessage->setText(MsgMiss(m_services.random));
    m_earGuide->message(EarStep::Verdict);
    tmrCache->setEnabled(true);
}

void frmMemory::showPair() {
    setMessageBack(kMsgDarkGreen);
    // The last pair is told as the end of the game.
    if (m_game.isOver())
        return;
    lblMessage->setText(MsgPairFound(m_services.random));
    m_earGuide->pairFound();
    m_earGuide->message(EarStep::Verdict);
    ShowPlayerScore(m_game.currentPlayer());
    tmrCache->setEnabled(true);
}

void frmMemory::showGameOver() {
    ShowPlayerScore(m_game.currentPlayer());
    if (m_game.playerCount() == 1) {
        setMessageFore(kMsgLightGreen);
        lblMessage->setText(MsgSoloWin());
    } else {
        setMessageFore(kMsgWhite);
        const auto& first = m_game.player(0);
        const auto& second = m_game.player(1);
        if (first.iScore != second.iScore) {
            const auto& winner = first.iScore > second.iScore ? first : second;
            lblMessage->setText(MessageWithName(
                [this](const QString& name) { return MsgWinner(m_services.random, name); },
                winner.sPlayerName, lblMessage->face()));
        } else {
            lblMessage->setText(MsgTie(m_services.random));
        }
    }
    m_reader->gameEnded(lblMessage->text());
    m_earGuide->gameOver();
    StopGame(false);
}

void frmMemory::tmrCache_Timer() {
    tmrCache->setEnabled(false);
    m_game.resolveAttempt();
}

void frmMemory::showResolution(bool turnPassed) {
    setMessageBack(kMsgGrey);
    setMessageFore(kMsgWhite);
    if (m_game.playerCount() == 1) {
        lblMessage->clear();
        return;
    }
    const QString& name = m_game.player(m_game.currentPlayer()).sPlayerName;
    if (turnPassed) {
        lblMessage->setText(MessageWithName(
            [this](const QString& name) { return MsgTurnPasses(m_services.random, name); }, name,
            lblMessage->face()));
    } else {
        lblMessage->setText(MessageWithName(
            [this](const QString& name) { return MsgPlaysAgain(m_services.random, name); }, name,
            lblMessage->face()));
    }
    m_earGuide->message(EarStep::Turn);
    SetPlayerBlinking(true);
    m_computer->takeTurnIfDue();
}

void frmMemory::tmrChrono_Timer() {
    m_game.tickChronometer();
    const int seconds = m_game.seconds();
    m_state.sScratch = conv::format00(seconds / 60) + ":" +
                       QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    lblChrono->setText(m_state.sScratch);
}

void frmMemory::StopGame(bool bReset) {
    m_computer->cancel();
    fraJeu->setEnabled(false);
    fraJoueurs->setEnabled(true);
    SetPlayerBlinking(false);
    // Out of play, the turn marker back on the selected mode; the attempts
    // start again after a stop asked for.
    m_game.stop(bReset);
    HighlightCurrentPlayer();
    if (bReset) {
        // The stopped game's faces are no longer wanted.
        m_faces->drop();
        ShowDefaultBacks();
        lblChrono->setText(QStringLiteral("00:00"));
        setMessageBack(kMsgGrey);
        lblMessage->clear();
    }
    tmrCache->setEnabled(false);
    chkStart->setChecked(false);
    chkStart->setText(QStringLiteral("Rejouer"));
    SetStartButtonFlashing(true);
}

void frmMemory::ShowPlayerScore(int iPlayer) {
    optJoueur[iPlayer]->setText(QString::number(m_state.aPlayers[iPlayer].iScore));
    m_scoresPlayerCount = m_state.iPlayerCount;
    describeModeButtons();
}

} // namespace game
