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
    bool complete = false; // false when the folder ran out of pictures before ten pairs
};

// A free cell (one whose tag is still empty) drawn at random, drawing again
// while the cell drawn is taken; pendingEvents runs after every draw. Both
// deals place their pairs this way.
int DrawFreeCell(const std::array<QString, kCellCount>& tags, platform::IRandom& random,
                 const std::function<void()>& pendingEvents);

// pictureFiles is the folder's picture list (PictureFiles); pendingEvents is
// called after every random draw, as the game lets window events run there.
FolderDeal DealFolder(const QString& folderPath, const QStringList& pictureFiles,
                      platform::IRandom& random, const std::function<void()>& pendingEvents);

} // namespace decks
