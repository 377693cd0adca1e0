// The computer as player 2: when it plays, what it is shown, and what
// cancels its pending moves. Its choices are made by ComputerMemory, which
// learns the faces only as the cards are turned face up.
#include "game/frmMemory.h"

namespace game {

namespace {
// About a second before each of its cards, so that a child can follow.
constexpr int kComputerWaitMs = 1000;
} // namespace

void frmMemory::SetComputerOpponent(std::optional<ComputerLevel> level) {
    m_computerLevel = level;
    ComputerCancel();
    if (level)
        m_computerMemory = std::make_unique<ComputerMemory>(ModelOf(*level), m_services.random);
    else
        m_computerMemory.reset();
    ShowPlayerPictures();
}

bool frmMemory::computerIsToPlay() const {
    if (!m_computerLevel || !m_computerMemory || m_dealing || m_state.iPlayerCount != 2 ||
        m_state.iCurrentPlayer != 1 || !fraJeu->isEnabled() || !fraJeu->isVisible())
        return false;
    // Its missed cards still shown: the turn is about to pass to the child,
    // whose click closes the delay as any click does.
    return !(tmrCache->isEnabled() && m_state.bLastMissed);
}

void frmMemory::ComputerSawCard(int index) {
    if (m_computerMemory && m_state.iPlayerCount == 2)
        m_computerMemory->cardShown(index, imgCase[index]->tag);
}

void frmMemory::ComputerNewGame() {
    ComputerCancel();
    if (m_computerMemory)
        m_computerMemory->newGame();
}

void frmMemory::ComputerTakeTurnIfDue() {
    if (m_computerHeld || m_computerStep > 0 || !computerIsToPlay() || tmrCache->isEnabled())
        return;
    m_computerStep = m_state.iTurnedInAttempt == 1 ? 1 : 2;
    tmrRobot->setInterval(kComputerWaitMs);
    tmrRobot->setEnabled(true);
}

void frmMemory::ComputerCancel() {
    m_computerStep = 0;
    if (tmrRobot)
        tmrRobot->setEnabled(false);
}

void frmMemory::ComputerHold(bool held) {
    m_computerHeld = held;
    if (held) {
        tmrRobot->setEnabled(false);
        return;
    }
    if (m_computerStep > 0 && computerIsToPlay())
        tmrRobot->setEnabled(true);
    else if (m_computerStep > 0)
        ComputerCancel();
    else
        ComputerTakeTurnIfDue();
}

void frmMemory::tmrRobot_Timer() {
    if (m_computerHeld)
        return;
    if (m_computerStep == 0 || !computerIsToPlay()) {
        ComputerCancel();
        return;
    }
    // The child has the deck list open: it waits until the list is closed.
    if (lstDossiers->isVisible())
        return;
    QList<int> inPlay;
    for (int cell = 0; cell < cardCount(); ++cell) {
        if (IsFaceDown(cell))
            inPlay.append(cell);
    }
    const int cell = m_computerMemory->chooseCard(inPlay);
    if (cell < 0) {
        ComputerCancel();
        return;
    }
    --m_computerStep;
    if (m_computerStep == 0)
        tmrRobot->setEnabled(false);
    // The same path as a person's click, so that every rule, message and
    // accessible name is the one a person gets.
    m_computerPressing = true;
    pressCard(cell);
    m_computerPressing = false;
}

} // namespace game
