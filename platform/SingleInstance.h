#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace platform {

// One running copy per program directory. The lock is a file that the
// system releases with the process, so a crashed copy never blocks the next one.
class SingleInstance {
public:
    explicit SingleInstance(const QString& programDirectory);
    // True when no other copy holds the lock; this copy then holds it until destroyed.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform
