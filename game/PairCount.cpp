// Games of fewer pairs: the choice in the window menu, kept per user, and the
// cards of the board that are in play.
#include "game/PairCount.h"

#include "game/BoardLayout.h"
#include "game/Controls.h"
#include "platform/ChoiceNotKept.h"
#include "platform/Dialogs.h"
#include "platform/Preferences.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace game {

namespace {

// The tooltip on the greyed sub-menu while a game is dealt or in play.
const QString kChangeBetweenGames =
    QStringLiteral("Le nombre de paires se change entre deux parties.");

} // namespace

// The object and the menu are both children of the window, which owns them.
PairCount::PairCount(std::array<CardCell*, 20> cells, std::function<bool()> gameInPlay,
                     platform::IDialogs& dialogs, QWidget* window)
    : QObject(window), m_cells(cells), m_gameInPlay(std::move(gameInPlay)), m_dialogs(dialogs),
      m_window(window) {
    const int remembered = platform::pairCountPreference(kDefaultPairCount);
    // A remembered value that is not one of the choices falls back to the default.
    m_pairs = IsPairCountChoice(remembered) ? remembered : kDefaultPairCount;

    m_menu = new QMenu(QStringLiteral("Nombre de paires"), window);
    m_menu->setToolTipsVisible(true);
    // An exclusive group, so only one count shows as checked.
    auto* group = new QActionGroup(m_menu);
    for (int pairs : PairCountChoices()) {
        QAction* choice = m_menu->addAction(QString::number(pairs));
        choice->setCheckable(true);
        choice->setData(pairs);
        group->addAction(choice);
        // updateMenu runs even when setPairs refuses, so a click during a game does not leave the
        // wrong count checked.
        connect(choice, &QAction::triggered, this, [this, pairs] {
            setPairs(pairs);
            updateMenu();
        });
    }
    // The board is laid out for the remembered count before any game is dealt.
    layOut();
    updateMenu();
}

void PairCount::updateMenu() {
    const bool inPlay = m_gameInPlay();
    QAction* item = m_menu->menuAction();
    // Disabling the sub-menu's own action closes the whole list at once.
    item->setEnabled(!inPlay);
    item->setToolTip(inPlay ? kChangeBetweenGames : QString());
    for (QAction* choice : m_menu->actions())
        choice->setChecked(choice->data().toInt() == m_pairs);
}

bool PairCount::setPairs(int pairs) {
    if (!IsPairCountChoice(pairs) || m_gameInPlay())
        return false;
    if (pairs != m_pairs) {
        m_pairs = pairs;
        // The cells are laid out anew only on a real change, but the count is remembered every
        // time.
        layOut();
    }
    // A preference that could not be written is reported, yet the new count still holds and true
    // is returned.
    if (!platform::rememberPairCount(pairs))
        platform::TellPreferenceNotKept(m_dialogs, m_window, QStringLiteral("Nombre de paires"));
    return true;
}

void PairCount::layOut() {
    const QList<QRect> places = CardPlaces(m_pairs);
    for (int cell = 0; cell < static_cast<int>(m_cells.size()); ++cell) {
        // A cell out of play is hidden: neither the mouse, the keys nor a
        // screen reader meet it.
        if (cell < places.size()) {
            m_cells[cell]->setGeometry(places[cell]);
            m_cells[cell]->show();
        } else {
            m_cells[cell]->hide();
        }
    }
    // Emitted after every layout, including the first one in the constructor.
    emit laidOut();
}

} // namespace game
