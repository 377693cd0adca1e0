#pragma once

#include "platform/Random.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The folder deal: which files go on which cells, decided before any picture
// is loaded so that the window only loads and shows.
namespace decks {

constexpr int kCellCount = 20;
constexpr int kPairCount = 10;

struct FolderDeal {
    std::array<QString, kCellCount> tags;      // pair key of each cell
    std::array<QString, kCellCount> faceFiles; // file name (in the folder) of each cell's face
    long elementCount = 0;                     // files in the picture list, backs included
    // With words: the cell shows its pair's word instead of a picture; its
    // faceFiles entry names the picture the word is taken from.
    std::array<bool, kCellCount> wordCards{};
    int pairCount = kPairCount; // pairs dealt, on cells 0 to 2 x pairCount - 1
    bool complete = false;      // false when the folder ran out of pictures before its pairs
};

// A free cell (one whose tag is still empty) among the first cellCount cells,
// drawn at random, drawing again while the cell drawn is taken; pendingEvents
// runs after every draw. Both deals place their pairs this way.
int DrawFreeCell(const std::array<QString, kCellCount>& tags, platform::IRandom& random,
                 const std::function<void()>& pendingEvents, int cellCount = kCellCount);

// pictureFiles is the folder's picture list (PictureFiles); pendingEvents is
// called after every random draw, as the game lets window events run there.
// pairCount pairs (1 to ten) go on the first 2 x pairCount cells. With
// words, the second card of each pair is its word card, and a partner picture
// found is used up as it is without words, its word being the pair's.
FolderDeal DealFolder(const QString& folderPath, const QStringList& pictureFiles,
                      platform::IRandom& random, const std::function<void()>& pendingEvents,
                      int pairCount = kPairCount, bool withWords = false);

} // namespace decks
