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

namespace {
// The chronometer counts in a 16-bit number of seconds; it holds at the last
// one rather than wrap to a negative time.
constexpr std::int16_t kLastSecond = 32767;
} // namespace

bool frmMemory::IsFaceDown(int index) const {
    const QPixmap& shown = imgCase[index]->picture();
    return shown.isNull() || imgCase[index]->showsSameObject(imgDos->picture());
}

ComputerTable frmMemory::computerTable() {
    ComputerTable table;
    table.itsTurn = [this] {
        if (m_dealing || m_state.iPlayerCount != 2 || m_state.iCurrentPlayer != 1 ||
            !fraJeu->isEnabled() || !fraJeu->isVisible())
            return false;
        // Its missed cards still shown: the turn is about to pass to the child,
        // whose click closes the delay as any click does.
        return !(tmrCache->isEnabled() && m_state.bLastMissed);
    };
    table.resolving = [this] { return tmrCache->isEnabled(); };
    table.cardsUpInAttempt = [this] { return int(m_state.iTurnedInAttempt); };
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

void frmMemory::imgCase_Click(int index) {
    // Inside a deal the old board is no longer in play.
    if (m_dealing)
        return;
    // While the computer is to play, the child's clicks are ignored; nothing is queued.
    if (!m_computer->isPressing() && m_computer->isToPlay())
        return;
    if (lstDossiers->isVisible() && tmrChrono->isEnabled())
        lstDossiers->hide();
    SetPlayerBlinking(false);
    if (lstDossiers->isVisible())
        return;
    if (!m_state.bChronoStarted) {
        m_state.bChronoStarted = kTrue;
        tmrChrono->setEnabled(true);
    }
    if (tmrCache->isEnabled())
        tmrCache_Timer();
    // That resolution passed the turn to the computer: the click has closed
    // the delay and turns nothing.
    if (!m_computer->isPressing() && m_computer->isToPlay())
        return;
    if (!IsFaceDown(index))
        return;

    imgCase[index]->setPicture(m_state.aFaces[index]);
    if (m_state.iPlayerCount == 2)
        m_computer->cardShown(index, imgCase[index]->tag);
    // A card turned before its face is decoded shows the pending face; its
    // face is decoded next.
    m_faces->cardTurned(index);
    m_reader->cardTurned(index, m_faceNames[index], m_state.lDeckKind == kThemeEntry);
    m_earGuide->cardTurned(index);
    ++m_state.iTurnedInAttempt;
    if (m_state.iTurnedInAttempt == 1) {
        m_state.iFirstCard = static_cast<std::int16_t>(index);
        return;
    }

    m_state.iSecondCard = static_cast<std::int16_t>(index);
    m_state.iTurnedInAttempt = 0;
    const auto attempts = conv::toNumber(lblScore->text()).value_or(0);
    lblScore->setText(conv::format00(static_cast<long long>(attempts) + 1));

    if (imgCase[m_state.iFirstCard]->tag != imgCase[m_state.iSecondCard]->tag) {
        setMessageBack(kMsgDarkRed);
        setMessageFore(kMsgRed);
        lblMessage->setText(MsgMiss(m_services.random));
        m_state.bLastMissed = kTrue;
        m_earGuide->message(EarStep::Verdict);
        tmrCache->setEnabled(true);
        return;
    }

    setMessageBack(kMsgDarkGreen);
    ++m_state.iPairsFound;
    auto& player = m_state.aPlayers[m_state.iCurrentPlayer];
    if (m_state.iPairsFound == m_pairCount->pairs() - 1) {
        ++player.iScore;
        ShowPlayerScore(m_state.iCurrentPlayer);
        tmrChrono->setEnabled(false);
        if (m_state.iPlayerCount == 1) {
            setMessageFore(kMsgLightGreen);
            lblMessage->setText(MsgSoloWin());
        } else {
            setMessageFore(kMsgWhite);
            const auto& first = m_state.aPlayers[0];
            const auto& second = m_state.aPlayers[1];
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
        return;
    }
    lblMessage->setText(MsgPairFound(m_services.random));
    m_earGuide->pairFound();
    m_earGuide->message(EarStep::Verdict);
    ++player.iScore;
    ShowPlayerScore(m_state.iCurrentPlayer);
    m_state.bLastMissed = kFalse;
    tmrCache->setEnabled(true);
}

void frmMemory::tmrCache_Timer() {
    tmrCache->setEnabled(false);
    if (imgCase[m_state.iFirstCard]->tag != imgCase[m_state.iSecondCard]->tag) {
        imgCase[m_state.iFirstCard]->setPicture(imgDos->picture());
        imgCase[m_state.iSecondCard]->setPicture(imgDos->picture());
    }
    setMessageBack(kMsgGrey);
    setMessageFore(kMsgWhite);
    if (m_state.iPlayerCount == 1) {
        lblMessage->clear();
        return;
    }
    if (m_state.bLastMissed) {
        m_state.iCurrentPlayer = static_cast<std::int16_t>((m_state.iCurrentPlayer + 1) & 1);
        lblMessage->setText(MessageWithName(
            [this](const QString& name) { return MsgTurnPasses(m_services.random, name); },
            m_state.aPlayers[m_state.iCurrentPlayer].sPlayerName, lblMessage->face()));
    } else {
        lblMessage->setText(MessageWithName(
            [this](const QString& name) { return MsgPlaysAgain(m_services.random, name); },
            m_state.aPlayers[m_state.iCurrentPlayer].sPlayerName, lblMessage->face()));
    }
    m_earGuide->message(EarStep::Turn);
    SetPlayerBlinking(true);
    m_computer->takeTurnIfDue();
}

void frmMemory::tmrChrono_Timer() {
    if (m_state.iSeconds < kLastSecond)
        ++m_state.iSeconds;
    m_state.sScratch = conv::format00(m_state.iSeconds / 60) + ":" +
                       QStringLiteral("%1").arg(m_state.iSeconds % 60, 2, 10, QLatin1Char('0'));
    lblChrono->setText(m_state.sScratch);
}

void frmMemory::StopGame(bool bReset) {
    m_computer->cancel();
    fraJeu->setEnabled(false);
    fraJoueurs->setEnabled(true);
    SetPlayerBlinking(false);
    m_state.iCurrentPlayer = static_cast<std::int16_t>(m_state.iPlayerCount - 1);
    HighlightCurrentPlayer();
    if (bReset) {
        // The stopped game's faces are no longer wanted.
        m_faces->drop();
        ShowDefaultBacks();
        lblChrono->setText(QStringLiteral("00:00"));
        lblScore->setText(QStringLiteral("00"));
        setMessageBack(kMsgGrey);
        lblMessage->clear();
    }
    tmrChrono->setEnabled(false);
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
