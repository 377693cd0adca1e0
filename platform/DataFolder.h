#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The folder that holds the decks and the settings file the game reads and
// writes. A program the player can write keeps everything beside itself, as a
// copy on a USB stick does; a program installed where the player cannot write
// uses the player's own data folder, seeded once from the program's samples.
namespace platform {

// The settings file and the optional default pictures: the loose files of a
// program directory that the game reads.
const QStringList& seededFileNames();

// Left in a player's data folder once every sample has been copied there; from
// then on the folder belongs to the player and is never written by the seeding.
inline const QString kSeededMarkerName = QStringLiteral(".cartapareil-exemples-copies");

// The player's own data folder for the game ($XDG_DATA_HOME/cartapareil,
// usually ~/.local/share/cartapareil). It may not exist yet.
QString playerDataFolder();

// True when a file can be created in the folder: the real test, which also
// sees read-only mounts and access rules that permission bits do not show.
bool canWriteFolder(const QString& folder);

// The program directory when canWrite says the player can write it, else the
// player's data folder.
QString chooseDataFolder(const QString& programDirectory, const QString& playerFolder,
                         const std::function<bool(const QString&)>& canWrite);

struct Seeding {
    QString folder;  // where the game finds its decks and settings this time
    QString problem; // for the player, in French; empty when all went well
};

// Gives a data folder other than the program directory copies of the
// program's sample decks (its sub-folders) and of the files seededFileNames()
// lists, unless the folder is already marked as seeded. A name that already
// exists in the data folder is never replaced, so a player's deck or edited
// settings file stays as it is. Each deck and file appears whole or not at all;
// after a failure the marker is not written and the next start copies what is
// still missing. When the data folder cannot be created at all, the game plays
// from the program directory this time.
Seeding seedDataFolder(const QString& programDirectory, const QString& dataFolder);

} // namespace platform
