#pragma once

#include <QString>

// The folder that holds the single-instance lock and the hand-over socket.
// Whoever can write there can stop the game or receive its paths, so it must
// be the user's alone: never a folder other users share.
namespace platform {

struct InstanceFolder {
    QString path;    // empty when no folder of the user's own could be had
    QString problem; // why, in French, for a log line; empty otherwise
};

// Empty when the folder exists, is a folder (not a link to one), belongs to
// the user and nobody else may write in it; otherwise the reason, in French.
QString CheckOwnFolder(const QString& folder);

// The user's runtime folder when it is the user's own; otherwise a folder
// made for the game, with owner-only rights, inside the user's cache folder.
// Both are given, so that a test can point them anywhere.
InstanceFolder ChooseInstanceFolder(const QString& runtimeFolder, const QString& fallbackFolder);

// ChooseInstanceFolder on $XDG_RUNTIME_DIR and on a folder of the user's cache.
InstanceFolder UserInstanceFolder();

} // namespace platform
