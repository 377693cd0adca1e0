/*
 * Lays out the cards of a game as a block centred on the full five-by-four board and moves between
 * them with keys. The shape comes from the pair count, and CardPlaces, PlaceOfCard and
 * CardAfterKey all read that same shape, so positions, rows and columns agree. Places are worked
 * out in twips and turned into pixels one card at a time.
 */
#include "game/BoardLayout.h"

#include "platform/Twips.h"

#include <Qt>

namespace game {

namespace {

// The full board's geometry, as the form places its twenty cells.
constexpr int kFirstLeft = 120;
constexpr int kFirstTop = 240;
// The pitch is 105 twips larger than a card's side, which leaves that gap between neighbouring
// cards.
constexpr int kPitch = 1800;
constexpr int kCardSide = 1695;
constexpr int kFullColumns = 5;
constexpr int kFullRows = 4;

} // namespace

QList<int> PairCountChoices() {
    return {3, 4, 5, 6, 8, 10};
}

bool IsPairCountChoice(int pairs) {
    return PairCountChoices().contains(pairs);
}

BoardShape BoardShapeFor(int pairs) {
    switch (pairs) {
    case 3:
        return {3, 2};
    case 4:
        return {4, 2};
    case 5:
        return {5, 2};
    case 6:
        return {4, 3};
    case 8:
        return {4, 4};
    default:
        return {kFullColumns, kFullRows};
    }
}

QList<QRect> CardPlaces(int pairs) {
    const BoardShape shape = BoardShapeFor(pairs);
    // A count that is not among the choices gives all twenty cells, matching BoardShapeFor's
    // default.
    const int cards = IsPairCountChoice(pairs) ? 2 * pairs : kFullColumns * kFullRows;
    // Worked out in twips, as the form's own table is, so that ten pairs lie
    // exactly where the form puts its cells.
    const auto span = [](int count) { return kPitch * (count - 1) + kCardSide; };
    // For three pairs (3 x 2): span(5)=8895 and span(3)=5295, so left = 120 + 1800 = 1920;
    // span(4)=7095 and span(2)=3495, so top = 240 + 1800 = 2040. Ten pairs give no offset at all.
    const int left = kFirstLeft + (span(kFullColumns) - span(shape.columns)) / 2;
    const int top = kFirstTop + (span(kFullRows) - span(shape.rows)) / 2;
    QList<QRect> places;
    places.reserve(cards);
    for (int card = 0; card < cards; ++card) {
        places.append(platform::twipsRect(left + kPitch * (card % shape.columns),
                                          top + kPitch * (card / shape.columns), kCardSide,
                                          kCardSide));
    }
    return places;
}

CardPlace PlaceOfCard(int card, int pairs) {
    const BoardShape shape = BoardShapeFor(pairs);
    // Uses the same reading order as CardPlaces. For example, card 7 of six pairs (4 columns) lies
    // in row 1, column 3.
    return {card / shape.columns, card % shape.columns, shape.columns};
}

int CardAfterKey(int card, int key, BoardShape shape, int cards) {
    const int column = card % shape.columns;
    switch (key) {
    case Qt::Key_Left:
        return column > 0 ? card - 1 : card;
    case Qt::Key_Right:
        // Right stops at the end of the row and also at the last card, so a short last row is
        // never passed.
        return column < shape.columns - 1 && card + 1 < cards ? card + 1 : card;
    case Qt::Key_Up:
        return card >= shape.columns ? card - shape.columns : card;
    case Qt::Key_Down:
        // Down stays put when the cell below would be past the last card.
        return card + shape.columns < cards ? card + shape.columns : card;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return cards - 1;
    default:
        // The -1 lets the caller tell an unhandled key from a move that stayed where it was.
        return -1;
    }
}

} // namespace game
