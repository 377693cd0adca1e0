#pragma once

#include <QList>
#include <QRect>

// Where the cards of a game lie on the board. A game of fewer pairs than
// the board holds shows its cards as one compact block in the middle of the
// board, cards of the usual size and spacing, in reading order: the first
// card top left, then along the row, row after row.
namespace game {

// The pair counts a player can choose, smallest first; ten fills the board.
QList<int> PairCountChoices();
constexpr int kDefaultPairCount = 10;
bool IsPairCountChoice(int pairs);

struct BoardShape {
    int columns = 5;
    int rows = 4;
};

// The block of 2 x pairs cards: 3 x 2 for three pairs, 4 x 2, 5 x 2, 4 x 3,
// 4 x 4, and the whole 5 x 4 board for ten. A count that is not a choice
// gives the whole board.
BoardShape BoardShapeFor(int pairs);

// Each card's place inside the board frame, in pixels, card 0 first; 2 x
// pairs places. The block's middle is the middle of the area the full board
// of twenty cards covers.
QList<QRect> CardPlaces(int pairs);

// Where a card of a game of `pairs` lies: its row and column in the block,
// counted from 0, and how many columns the block has.
struct CardPlace {
    int row = 0;
    int column = 0;
    int columns = 1;
};
CardPlace PlaceOfCard(int card, int pairs);

// The card an arrow, Home or End leads to from a card of a block of that
// shape holding `cards` cards; a move past an edge stays where it is. -1 for
// any other key.
int CardAfterKey(int card, int key, BoardShape shape, int cards);

} // namespace game
