#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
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

// The largest picture file taken from outside, in bytes: the most memory
// Qt's decoders agree to give one picture (QImageReader::allocationLimit():
// 128 MiB in Qt 6.4, 256 MiB from Qt 6.5, unless the program changes it).
// Every format the game reads stores a picture in about as many bytes as it
// takes decoded, or fewer: a larger file cannot be a picture the decoders
// accept, only a disk filled for nothing.
qint64 MaxPictureBytes();

// Why a file given from outside is not taken, in French, or empty when it is:
// it must exist and be a regular file (a link followed to one) that can be
// read. Never blocks, whatever the path names.
QString FileKindProblem(const QString& path);

// Why a picture given from outside is not taken, in French ("n'est pas un
// fichier ordinaire (tube nommé)"), or empty when it is: only a regular file
// (a link followed to one) that can be read and is at most MaxPictureBytes().
QString PictureFileProblem(const QString& path);

// A picture-named entry of a folder that is not taken, with the reason.
struct RefusedPicture {
    QString name;
    QString reason;
};
// The picture-named entries of a folder (hidden ones left out) that
// PictureFileProblem refuses, in name order.
QList<RefusedPicture> RefusedPictures(const QString& folderPath);

// Asked between pieces of a copy: true stops it.
using CopyCancelled = std::function<bool()>;

// Copies one file; the reason it failed in French, empty when copied whole.
using FileCopier =
    std::function<QString(const QString& from, const QString& to, const CopyCancelled& cancelled)>;
// The copier of pictures from outside: checks again on the opened file (opened
// without blocking, so a named pipe never holds the copy) that it is a regular
// file of at most MaxPictureBytes(), and stops at that size if it grows.
QString CopyPictureFile(const QString& from, const QString& to, const CopyCancelled& cancelled);

// Moves a folder to the desktop's trash; false when there is none or it fails.
using Trasher = std::function<bool(const QString& path)>;
bool MoveToTrash(const QString& path);

// What a copy is told from and asked through; each part has a default.
struct DeckCopyHooks {
    FileCopier copier = CopyPictureFile;
    Trasher trash = MoveToTrash;
    // Before each file is copied: how many are done, and the next one's name.
    std::function<void(int done, const QString& name)> progress;
    CopyCancelled cancelled = [] { return false; };
};

struct DeckCopy {
    bool done = false;
    bool cancelled = false;
    QString problem; // why nothing was added, in French; empty when done or cancelled
    // With a replace: where the deck replaced went, in French ("mis à la corbeille").
    QString replacedNote;
};

// Copies the files (paths) into decksFolder/name: first into a hidden folder
// beside it (".ajout-*"), renamed into place once every file is there, so that
// a failed or cancelled copy never leaves half a deck. With `replace`, a deck
// of that name is first moved into a hidden folder (".remplace-*/NAME"), kept
// when anything fails, and sent to the trash (or deleted when there is no
// trash) once the new one is in place. May run on any thread.
DeckCopy CopyDeck(const QStringList& files, const QString& decksFolder, const QString& name,
                  bool replace, const DeckCopyHooks& hooks = {});

// What a copy cut short (the program killed) left in the decks folder, put
// right at start-up: staging folders are removed, and a deck set aside by a
// replace is put back when its new copy never arrived (sent to the trash
// otherwise, as the replace would have done).
struct DecksTidied {
    QStringList removed;  // staging folders removed
    QStringList restored; // decks put back
};
DecksTidied TidyDecksFolder(const QString& decksFolder, const Trasher& trash = MoveToTrash);

} // namespace decks
