#pragma once

#include <QFile>
#include <QString>
#include <memory>

namespace platform {

// One running copy per program directory. The lock is held on a file and the
// system releases it with the process, so a crashed copy never blocks the next
// one. The file itself stays: removing it could let two copies lock two files.
// The lock and the socket live in a folder of the user's own: another user
// must be able neither to hold the lock nor to listen in the game's place.
class SingleInstance {
public:
    enum class Outcome {
        Acquired,    // this copy holds the lock until destroyed
        HeldByOther, // another copy holds it: the one answer that means "already running"
        Unavailable, // the lock could not be tried (no such folder, no rights...): see error()
    };

    // In the user's runtime folder when it is the user's own, else in a
    // private folder of the user's cache.
    explicit SingleInstance(const QString& programDirectory);
    // The lock (and the socket beside it) in the given folder, which is
    // checked like the user's own.
    SingleInstance(const QString& programDirectory, const QString& lockFolder);

    // May be asked again while another copy holds the lock.
    Outcome acquire();
    // Lets the lock go before this object goes: a closing copy frees it as
    // soon as it has nothing left to write, so that a new start need not wait
    // for the rest of its ending.
    void release();
    QString lockPath() const { return m_path; }
    // Where the copy holding the lock listens for the paths a later start hands it.
    QString socketPath() const { return m_socketPath; }
    // Why the lock could not be tried, for a log line; empty otherwise.
    QString error() const { return m_error; }

private:
    QString m_folder;
    QString m_folderProblem;
    QString m_path;
    QString m_socketPath;
    QString m_error;
    std::unique_ptr<QFile> m_lock;
};

} // namespace platform
