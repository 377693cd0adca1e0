// Games of fewer pairs: the choice in the window menu, kept per user, and the
// cards of the board that are in play.
#include "game/frmMemory.h"

#include "game/BoardLayout.h"
#include "platform/Preferences.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace game {

namespace {

const QString kChangeBetweenGames =
    QStringLiteral("Le nombre de paires se change entre deux parties.");

} // namespace

void frmMemory::setUpPairCount() {
    const int remembered = platform::pairCountPreference(kDefaultPairCount);
    m_pairCount = IsPairCountChoice(remembered) ? remembered : kDefaultPairCount;

    m_pairCountMenu = new QMenu(QStringLiteral("Nombre de paires"), this);
    m_pairCountMenu->setToolTipsVisible(true);
    auto* group = new QActionGroup(m_pairCountMenu);
    for (int pairs : PairCountChoices()) {
        QAction* choice = m_pairCountMenu->addAction(QString::number(pairs));
        choice->setCheckable(true);
        choice->setData(pairs);
        group->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, pairs] {
            setPairCount(pairs);
            updatePairCountMenu();
        });
    }
    LayOutBoard();
    updatePairCountMenu();
}

bool frmMemory::isGameInPlay() const {
    return m_dealing || fraJeu->isEnabled();
}

void frmMemory::updatePairCountMenu() {
    const bool inPlay = isGameInPlay();
    QAction* item = m_pairCountMenu->menuAction();
    item->setEnabled(!inPlay);
    item->setToolTip(inPlay ? kChangeBetweenGames : QString());
    for (QAction* choice : m_pairCountMenu->actions())
        choice->setChecked(choice->data().toInt() == m_pairCount);
}

bool frmMemory::setPairCount(int pairs) {
    if (!IsPairCountChoice(pairs) || isGameInPlay())
        return false;
    if (pairs != m_pairCount) {
        m_pairCount = pairs;
        LayOutBoard();
    }
    if (!platform::rememberPairCount(pairs))
        m_services.dialogs.messageBox(
            this,
            QStringLiteral("Ce choix vaut jusqu'à la fin du jeu, mais il n'a pas pu être retenu "
                           "pour la prochaine fois : le dossier des préférences (~/.config) ne "
                           "peut pas être modifié."),
            platform::kOkOnly | platform::kExclamation, QStringLiteral("Nombre de paires"));
    return true;
}

void frmMemory::LayOutBoard() {
    const QList<QRect> places = CardPlaces(m_pairCount);
    for (int cell = 0; cell < static_cast<int>(imgCase.size()); ++cell) {
        // A cell out of play is hidden: neither the mouse, the keys nor a
        // screen reader meet it.
        if (cell < places.size()) {
            imgCase[cell]->setGeometry(places[cell]);
            imgCase[cell]->show();
        } else {
            imgCase[cell]->hide();
        }
    }
    // The board's Tab stop stays on a card in play.
    if (!isCellInPlay(m_boardFocus))
        focusCard(0);
}

} // namespace game
