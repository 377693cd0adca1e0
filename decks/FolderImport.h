#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A folder of pictures (or a few pictures) brought in as a new deck: its
// pictures copied into a sub-folder of the folder the game reads its decks from.
namespace decks {

// How many pairs a list of picture files gives: every picture but the backs,
// a "_1"/"_2" partner found in the list making one pair with its file.
int PairsOfPictures(const QStringList& pictureFiles);

// A deck name a folder of the game list can carry, by the rule of every file
// name the game makes (platform::SafeFileName); "Images" when nothing is left.
QString DeckFolderName(const QString& wanted);

// The first of "NAME (2)", "NAME (3)"... that is not already in the decks folder.
QString FreeDeckName(const QString& decksFolder, const QString& name);

// Copies one file; false when it could not be copied whole.
using FileCopier = std::function<bool(const QString& from, const QString& to)>;
bool CopyWholeFile(const QString& from, const QString& to);

struct DeckCopy {
    bool done = false;
    QString problem; // why nothing was added, in French; empty when done
};

// Copies the files (paths) into decksFolder/name: first into a hidden folder
// beside it, renamed into place once every file is there, so that a failed
// copy never leaves half a deck. With `replace`, a deck of that name is
// replaced, and kept when anything fails.
DeckCopy CopyDeck(const QStringList& files, const QString& decksFolder, const QString& name,
                  bool replace, const FileCopier& copier = CopyWholeFile);

} // namespace decks
