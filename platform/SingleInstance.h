#pragma once

#include <QFile>
#include <QString>
#include <memory>

namespace platform {

// One running copy per program directory. The lock is held on a file and the
// system releases it with the process, so a crashed copy never blocks the next
// one. The file itself stays: removing it could let two copies lock two files.
class SingleInstance {
public:
    explicit SingleInstance(const QString& programDirectory);
    // True when no other copy holds the lock; this copy then holds it until destroyed.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QFile> m_lock;
};

} // namespace platform
