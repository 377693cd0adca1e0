#pragma once

#include "decks/FolderDeal.h"
#include "platform/Random.h"
#include "themes/ThemeStore.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

// The theme deal: which elements go on which cells, decided before any card is
// drawn, so that the window only draws and shows.
namespace decks {

struct ThemePair {
    int firstCell = -1;  // shows the list-1 element in the first colour
    int secondCell = -1; // shows the partner in the second colour, or the same card
    QString element;     // the list-1 element: both cells' tag, the first card's text
    QString partnerText; // the second card's text when the theme has a list 2
};

struct ThemeDeal {
    std::vector<ThemePair> pairs;         // one per pair dealt
    std::array<QString, kCellCount> tags; // pair key of each cell
    bool withPartners = false;            // list 2 typed: second cards show partnerText
    long elementCount = 0;                // elements of the expanded list 1
    bool alreadyOnBoard = false;          // the last draw's finding, as the game keeps it
    bool complete = false;                // false when list 1 has too few different texts to deal
};

// The distinct non-empty texts of an expanded list: how many pairs a deal can make.
long DistinctElementCount(const QString& expanded);

// pendingEvents is called after every random draw, as the game lets window
// events run there. pairCount pairs (1 to ten) go on the first 2 x pairCount
// cells. A theme whose list 1 holds fewer distinct non-empty texts than that
// is refused before any draw: its deal could never end.
ThemeDeal DealTheme(const themes::ThemeRecord& theme, platform::IRandom& random,
                    const std::function<void()>& pendingEvents, int pairCount = kPairCount);

} // namespace decks
