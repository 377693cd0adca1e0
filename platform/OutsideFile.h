#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

// Files that come from outside the program (a deck's settings file, a theme
// file handed over, a picture in a deck) are opened here and nowhere else.
// What a path names can change between a look at it and its opening, so the
// kind of file is checked on the opened file itself; the opening never waits
// (a named pipe with no writer would hold it for ever) and, where asked, never
// goes through a symbolic link.
namespace platform {

// What stands in the way of reading a file, or of replacing it.
enum class FileProblem {
    None,
    Missing,      // nothing of that name
    Link,         // a symbolic link, where none is followed
    Directory,    // a folder
    NotRegular,   // a named pipe, a socket or a device
    NoPermission, // the player may not read it (or write, for a write)
    TooLarge,     // larger than the caller takes
    DiskFull,     // no room left on the disk
    QuotaFull,    // the player's share of the disk is used up
    ReadOnlyDisk, // the disk or folder is mounted read-only
    OtherError,   // anything else: `error` tells what
};

enum class Links {
    Refuse, // the name itself must not be a link (a file inside a folder from elsewhere)
    Follow, // the player named the file, or chose the folder it lies in
};

struct OpenedFile {
    // Open for reading, unbuffered, blocking again once checked; null on a problem.
    std::unique_ptr<QFile> file;
    FileProblem problem = FileProblem::None;
    int error = 0;             // errno for OtherError
    qint64 size = 0;           // as the opened file said
    unsigned mode = 0;         // its permission bits
    QString errorText() const; // the system's words for `error`
};

// Opens `path` for reading if it is a regular file of at most `maxBytes`
// bytes (no bound when negative), checked with fstat on the opened file.
OpenedFile openOutsideFile(const QString& path, Links links, qint64 maxBytes = -1);

// What a problem is, in a few French words ("un lien symbolique"): for messages
// that name the file themselves.
QString fileProblemWords(FileProblem problem);

// The problem a write's errno stands for.
FileProblem problemOfError(int error);

struct WriteResult {
    FileProblem problem = FileProblem::None;
    int error = 0;
    bool ok() const { return problem == FileProblem::None; }
};

// Replaces the file at `path` by `bytes` at once or not at all, without ever
// following a link: a temporary file beside it, created new (never through a
// name that exists), written whole and flushed to the disk, is renamed over the
// name; a rename replaces the name itself, whatever it pointed at. `mode` gives
// the new file's permission bits (the old file's, so a write keeps them);
// negative: those a new file gets.
WriteResult replaceFile(const QString& path, const QByteArray& bytes, int mode = -1);

} // namespace platform
