/*
 * Deals a folder's pictures onto cells before anything is loaded. DealFolder runs one pass per
 * pair: it draws a file that is neither a back nor used, puts it on two free cells drawn by
 * DrawFreeCell, and, when the file's partner exists in the folder, shows that partner on the
 * second cell and marks it used. A deal that runs out of files returns early with complete left
 * false.
 */
#include "decks/FolderDeal.h"

#include "decks/Folder.h"
#include "decks/Names.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace decks {

int DrawFreeCell(const std::array<QString, kCellCount>& tags, platform::IRandom& random,
                 const std::function<void()>& pendingEvents, int cellCount) {
    // The loop ends only on an empty tag, so at least one free cell must remain among the first
    // cellCount; each deal pass fills two of its 2 x pairCount cells, which leaves one free for
    // every draw.
    int cell = 0;
    do {
        cell = platform::drawIndex(random, cellCount);
        pendingEvents();
    } while (!tags[static_cast<std::size_t>(cell)].isEmpty());
    return cell;
}

FolderDeal DealFolder(const QString& folderPath, const QStringList& pictureFiles,
                      platform::IRandom& random, const std::function<void()>& pendingEvents,
                      int pairCount, bool withWords) {
    FolderDeal deal;
    // For example, 0 becomes 1 pair on cells 0 and 1, and 15 becomes ten pairs on all twenty
    // cells.
    deal.pairCount = std::clamp(pairCount, 1, kPairCount);
    const int cellCount = 2 * deal.pairCount;
    const int n = static_cast<int>(pictureFiles.size());
    deal.elementCount = n;

    std::vector<bool> used(static_cast<std::size_t>(n), false);
    std::vector<bool> back(static_cast<std::size_t>(n), false);
    for (int i = 0; i < n; ++i)
        back[static_cast<std::size_t>(i)] = IsBackInDeal(pictureFiles[i]);

    const auto drawable = [&](int i) {
        return !back[static_cast<std::size_t>(i)] && !used[static_cast<std::size_t>(i)];
    };

    for (int pass = 0; pass < deal.pairCount; ++pass) {
        // The draw below repeats until it meets a file that is neither a back nor
        // used; with none left it would never end, so the deal gives up instead.
        bool anyLeft = false;
        for (int i = 0; i < n && !anyLeft; ++i)
            anyLeft = drawable(i);
        if (!anyLeft)
            return deal;

        int r = 0;
        do {
            r = platform::drawIndex(random, n);
            pendingEvents();
        } while (!drawable(r));
        used[static_cast<std::size_t>(r)] = true;
        const QString& currentName = pictureFiles[r];

        const int c = DrawFreeCell(deal.tags, random, pendingEvents, cellCount);
        deal.tags[static_cast<std::size_t>(c)] = currentName;
        deal.faceFiles[static_cast<std::size_t>(c)] = currentName;

        const int d = DrawFreeCell(deal.tags, random, pendingEvents, cellCount);
        deal.tags[static_cast<std::size_t>(d)] = currentName;
        deal.faceFiles[static_cast<std::size_t>(d)] = currentName;
        deal.wordCards[static_cast<std::size_t>(d)] = withWords;

        const QString partner = PartnerName(currentName);
        if (partner.isEmpty())
            continue;
        if (!QFileInfo::exists(folderPath + QLatin1Char('/') + partner))
            continue; // a partner that is missing leaves two copies of the drawn picture

        if (!withWords)
            deal.faceFiles[static_cast<std::size_t>(d)] = partner;
        // indexOf matches the exact name, so a partner found on disk but absent from the list
        // marks nothing; it could not be drawn anyway.
        const qsizetype partnerIndex = pictureFiles.indexOf(partner);
        if (partnerIndex >= 0)
            used[static_cast<std::size_t>(partnerIndex)] = true;
    }
    deal.complete = true;
    return deal;
}

} // namespace decks
