#include "decks/ThemeDeal.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace decks {

namespace {

QStringList Elements(const QString& expanded) {
    // An empty list has no element at all, not one empty element.
    return expanded.isEmpty() ? QStringList() : expanded.split(u',');
}

} // namespace

long DistinctElementCount(const QString& expanded) {
    QSet<QString> texts;
    for (const QString& element : Elements(expanded)) {
        if (!element.isEmpty())
            texts.insert(element);
    }
    return static_cast<long>(texts.size());
}

ThemeDeal DealTheme(const themes::ThemeRecord& theme, platform::IRandom& random,
                    const std::function<void()>& pendingEvents, int pairCount) {
    ThemeDeal deal;
    const int pairs = std::clamp(pairCount, 1, kPairCount);
    const int cellCount = 2 * pairs;
    const QStringList list1 = Elements(theme.sList1Expanded);
    const QStringList list2 = Elements(theme.sList2Expanded);
    const int n = static_cast<int>(list1.size());
    deal.elementCount = n;
    deal.withPartners = !theme.sList2.isEmpty();

    // A text already on the board, and an empty text, are drawn again: with
    // fewer different texts than pairs the draws below would never end.
    if (DistinctElementCount(theme.sList1Expanded) < pairs)
        return deal;

    std::vector<bool> used(static_cast<std::size_t>(n), false);
    deal.pairs.resize(static_cast<std::size_t>(pairs));
    for (ThemePair& pair : deal.pairs) {
        int r = 0;
        for (;;) {
            do {
                r = platform::drawIndex(random, n);
                pendingEvents();
            } while (used[static_cast<std::size_t>(r)]);

            // Looked up among the cells: the free ones have an empty tag, so an
            // empty element counts as on the board and is never dealt.
            deal.alreadyOnBoard = false;
            for (const QString& tag : deal.tags) {
                if (tag == list1[r]) {
                    deal.alreadyOnBoard = true;
                    break;
                }
            }
            if (!deal.alreadyOnBoard)
                break;
            pendingEvents();
        }
        pair.element = list1[r];
        used[static_cast<std::size_t>(r)] = true;

        pair.firstCell = DrawFreeCell(deal.tags, random, pendingEvents, cellCount);
        deal.tags[static_cast<std::size_t>(pair.firstCell)] = pair.element;
        pair.secondCell = DrawFreeCell(deal.tags, random, pendingEvents, cellCount);
        deal.tags[static_cast<std::size_t>(pair.secondCell)] = pair.element;

        if (deal.withPartners) {
            // A list 2 shorter than list 1 has no partner for this element: its
            // second card shows the element itself, in the second colour, so the
            // pair can still be told and the deal goes on.
            pair.partnerText = r < list2.size() ? list2[r] : pair.element;
        }
    }
    deal.complete = true;
    return deal;
}

} // namespace decks
