#pragma once

#include <QString>
#include <QtGlobal>

// The folder that holds the single-instance lock and the hand-over socket.
// Whoever can write there can stop the game or receive its paths, so it must
// be the user's alone: never a folder other users share.
namespace platform {

struct InstanceFolder {
    QString path;    // empty when no folder of the user's own could be had
    QString problem; // why, in French, for a log line; empty otherwise
};

// The longest name of a file the game keeps in that folder: its socket,
// "cartapareil-", 16 hexadecimal digits, ".socket".
constexpr qsizetype kLongestInstanceFileName = 35;

// True when the path of a file of that name in the folder fits a local
// socket's address (107 bytes on Linux): a longer path cannot be listened on.
bool FolderHoldsSocket(const QString& folder);

// Empty when the folder exists, is a folder (not a link to one), belongs to
// the user and nobody else may write in it; otherwise the reason, in French.
QString CheckOwnFolder(const QString& folder);

// The user's runtime folder when it is the user's own and short enough to
// hold the socket; otherwise a folder made for the game, with owner-only
// rights, inside the user's cache folder, when that one is short enough.
// Both are given, so that a test can point them anywhere.
InstanceFolder ChooseInstanceFolder(const QString& runtimeFolder, const QString& fallbackFolder);

// ChooseInstanceFolder on $XDG_RUNTIME_DIR and on a folder of the user's cache.
InstanceFolder UserInstanceFolder();

} // namespace platform
