#pragma once

#include <QString>
#include <QStringList>

// Picture folders: what a folder offers and which of its files are backs.
namespace decks {

// The picture file names of a folder (bmp, gif, jpeg, jpg, any letter case),
// ordered by name ignoring case. Empty when the folder cannot be listed.
QStringList PictureFiles(const QString& folderPath);

// The immediate sub-folders of a folder, ordered by name ignoring case.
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
