#pragma once

#include "platform/SingleInstance.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// A later start of the game hands its command-line paths to the copy already
// running, through a local socket beside the single-instance lock. The list
// goes as Qt's data stream (version 6.0) writes a list of strings; the answer
// and the confirmation are two bytes each.
//
// The hand-over is settled in two steps, so that both starts always agree on
// whether the paths were taken: the running copy answers once it holds the
// whole list, and takes the paths only when the later start confirms that it
// saw the answer. A later start that gives up, or a running copy that closes
// in between, leaves the paths with the later start, which says so or opens
// them itself.
namespace platform {

// Listens in the running copy. Only the copy holding the lock listens, so a
// socket file found at the path was left by a copy that died: it is removed.
class PathReceiver : public QObject {
    Q_OBJECT
public:
    explicit PathReceiver(QObject* parent = nullptr);
    ~PathReceiver() override;
    // False (with a reason in error()) when nothing can listen there. The
    // socket is made with owner-only rights.
    bool listen(const QString& socketPath);
    QString error() const { return m_error; }
    // Takes no more paths, from the moment the game closes: a later start
    // then finds nobody listening and waits for the lock. Returns the paths
    // that a later start was told were taken but that were not told through
    // pathsReceived yet, for a log line; the program has no window left to
    // open them in.
    QStringList stop();

signals:
    // Never empty: a start without paths only asks whether the game runs.
    void pathsReceived(const QStringList& paths);
    // A later start gave up before its paths were taken: they are not opened.
    void abandoned();

private:
    class Connection;
    void takeConnection();
    void take(const QStringList& paths);
    void tellReceived();
    void closeServer();
    int m_server = -1;
    QSocketNotifier* m_serverNotifier = nullptr;
    // The socket file this receiver made: only that one is removed when it
    // stops, never one another copy made at the same path since.
    QString m_socketPath;
    quint64 m_socketDevice = 0;
    quint64 m_socketInode = 0;
    QList<Connection*> m_connections;
    QList<QStringList> m_waiting;
    QString m_error;
};

// Time as a later start waits for the running copy; tests move it by hand.
class HandOverClock {
public:
    virtual ~HandOverClock() = default;
    // Since the hand-over began.
    virtual qint64 elapsedMs() = 0;
    // Between two looks at the socket or the lock.
    virtual void pause(int ms) = 0;
};

class SystemHandOverClock final : public HandOverClock {
public:
    SystemHandOverClock() { m_clock.start(); }
    qint64 elapsedMs() override { return m_clock.elapsed(); }
    void pause(int ms) override;

private:
    QElapsedTimer m_clock;
};

struct HandOverLimits {
    // The whole wait: for a running copy too busy to answer, for one that is
    // still starting, and for the lock of one that is closing. Generous: a
    // game busy with a copy answers late but answers.
    int giveUpMs = 60000;
    // Between two looks at the socket or the lock.
    int pauseMs = 50;
};

struct HandOver {
    enum class Result {
        Handed,    // the running copy took the paths
        LockTaken, // the copy that ran has ended: this start plays, with its own paths
        Failed,    // the paths were not taken: see why
    };
    Result result = Result::Failed;
    // With LockTaken: Acquired, or Unavailable when the lock could no longer
    // be tried (this start plays all the same).
    SingleInstance::Outcome lock = SingleInstance::Outcome::HeldByOther;
    QString why; // in French, for a log line
};

// What a start does when another copy holds the lock: hands it the paths (an
// empty list only checks that it runs), or, if that copy is closing, waits
// for its lock and takes it.
HandOver HandOverOrTakeLock(SingleInstance& instance, const QStringList& paths,
                            HandOverClock& clock, const HandOverLimits& limits = {});

} // namespace platform
