// One or two players: the mode buttons, the names, and the turn marker.
#include "game/frmMemory.h"

#include "game/Colours.h"
#include "game/Messages.h"
#include "platform/Conversions.h"

#include <QCoreApplication>

namespace game {

namespace {
// Gives the offered default answer of a name box.
QString NonEmptyOr(const QString& sText, const QString& sFallback) {
    return sText.isEmpty() ? sFallback : sText;
}
} // namespace

// Index 0 is the one-player button and index 1 the two-player button; the player count is index +
// 1.
void frmMemory::optJoueur_Click(int index) {
    m_game.setCurrentPlayer(index);
    HighlightCurrentPlayer();
    m_game.setPlayerCount(index + 1);

    const auto& first = m_game.player(0);
    const auto& second = m_game.player(1);
    // The name boxes appear only in two-player mode, and only when a name is missing.
    if (m_game.playerCount() == 2 &&
        (first.sPlayerName.isEmpty() || second.sPlayerName.isEmpty())) {
        m_game.setPlayerName(
            0, conv::properCase(m_services.dialogs.inputBox(
                   this, QStringLiteral("Qui est le joueur 1 ?"), QStringLiteral("Joueur 1"),
                   NonEmptyOr(first.sPlayerName, QStringLiteral("Joueur 1")))));
        // An empty answer for player 1 falls back to "Joueur 1".
        if (first.sPlayerName.isEmpty())
            m_game.setPlayerName(0, QStringLiteral("Joueur 1"));
        // Player 2 may be the computer, chosen in the box's list; it plays as
        // "Robot", a name no person may take against it.
        const QStringList computerChoices = ComputerChoices();
        std::optional<ComputerLevel> level;
        // Asks again while both names match or a person took the computer's name. Choosing a
        // computer level from the list is the only way to get that name.
        do {
            // After a computer choice, the box offers that same choice again.
            const QString offered =
                level ? computerChoices.at(static_cast<int>(*level))
                      : NonEmptyOr(second.sPlayerName, QStringLiteral("Joueur 2"));
            const QString answer = m_services.dialogs.inputBoxWithChoices(
                this, QStringLiteral("Qui est le joueur 2 ?"), QStringLiteral("Joueur 2"), offered,
                computerChoices);
            // Cased as a name is, so that "robot (moyen)" chooses it too.
            const QString typed = conv::properCase(answer);
            level = ComputerLevelOfChoice(typed);
            m_game.setPlayerName(1, level ? ComputerName() : typed);
            // Lets pending events run before the next box or the screen update.
            QCoreApplication::processEvents();
        } while (second.sPlayerName == first.sPlayerName ||
                 (!level && second.sPlayerName == ComputerName()));
        // An empty name for player 2 means no computer opponent.
        m_computer->setLevel(second.sPlayerName.isEmpty() ? std::nullopt : level);
        ShowPlayerPictures();

        if (!second.sPlayerName.isEmpty()) {
            optJoueur[1]->setToolTip(first.sPlayerName + " et " + second.sPlayerName);
            setMessageFore(kMsgWhite);
            lblMessage->setText(MsgNamesPrompt(chkStart->text()));
        } else {
            // Without a second name, the window returns to one-player mode.
            selectPlayerMode(0);
        }
    }
    UpdateWindowCaption();
    describeModeButtons();
    pctDummy->setFocus();
}

void frmMemory::HighlightCurrentPlayer() {
    const int p = m_state.iCurrentPlayer;
    // The other player: 0 becomes 1 and 1 becomes 0.
    const int q = (p + 1) & 1;
    shpJoueur[p]->show();
    // Column 1 of alTurnColours is the colour of the player whose turn it is; column 0 is the
    // colour of the one waiting.
    setBackColour(optJoueur[p], m_state.alTurnColours[p][1]);
    shpJoueur[q]->hide();
    setBackColour(optJoueur[q], m_state.alTurnColours[q][0]);
}

void frmMemory::SetPlayerBlinking(bool bOn) {
    HighlightCurrentPlayer();
    if (m_state.iPlayerCount == 2)
        setMessageBack(markerColour(m_state.iCurrentPlayer));
    // Restarting the blink resets the count, so each turn blinks for the full 30 ticks.
    if (bOn)
        m_state.iBlinkTicks = 0;
    tmrJoueur->setEnabled(bOn);
}

void frmMemory::tmrJoueur_Timer() {
    ++m_state.iBlinkTicks;
    const int p = m_state.iCurrentPlayer;
    // Even ticks show the marker and odd ticks hide it, so the first tick after a restart hides
    // it.
    const bool shown = m_state.iBlinkTicks % 2 == 0;
    shpJoueur[p]->setVisible(shown);
    setBackColour(optJoueur[p], m_state.alTurnColours[p][shown ? 1 : 0]);
    // Tick 30 is even, so blinking stops on the shown state, and SetPlayerBlinking redraws the
    // highlight.
    if (m_state.iBlinkTicks >= 30)
        SetPlayerBlinking(false);
}

} // namespace game
