#pragma once

#include <QString>
#include <QStringList>

// Picture folders: what a folder offers and which of its files are backs.
namespace decks {

// Whether a file name is one of a picture the game takes: bmp, gif, jpeg, jpg
// or png, the extension in any letter case.
bool IsPictureName(const QString& name);

// The picture file names (not paths) of a folder: bmp, gif, jpeg, jpg, png, the
// extension in any letter case, regular files only, hidden files (leading ".")
// left out, and so are names that are not valid UTF-8 (they could not be
// opened again by name). Ordered by name ignoring case, names equal but for case in
// case-sensitive order; this order decides which of several backs is used.
// Empty when the folder cannot be listed.
QStringList PictureFiles(const QString& folderPath);

// The names (not paths) of the immediate sub-folders of a folder, hidden ones
// (leading ".") left out, in the same order as PictureFiles. Empty when the
// folder cannot be listed.
QStringList SubFolders(const QString& folderPath);

// The scan's rule: a file whose lower-cased name begins with "dos." is a back.
bool CountsAsBackInScan(const QString& fileName);
// The deal's rule: NameUpToLastDot of the lower-cased name is "dos.".
bool IsBackInDeal(const QString& fileName);

// Pictures of a list that the scan counts (backs left out).
int CountFacePictures(const QStringList& pictureFiles);

// A folder is offered as a deck with at least this many pictures besides its backs.
constexpr int kMinimumPictures = 10;

// The first file of the list whose lower-cased name begins with "dos."; empty when none.
QString FindBackFile(const QStringList& pictureFiles);

} // namespace decks
