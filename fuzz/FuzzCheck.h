#pragma once

// What the fuzz targets share: a failed property stops the run with a message
// (libFuzzer then keeps the input that broke it), and a scratch file per process.

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace fuzz {

// A file path of its own for this process, in memory when the system has a
// memory file system, so that writing the input costs little.
inline QString& scratchFolder() {
    static QString folder;
    return folder;
}

inline void removeScratchFolder() {
    if (!scratchFolder().isEmpty())
        QDir(scratchFolder()).removeRecursively();
}

inline QString scratchPath(const char* name) {
    static const QString folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                       : QDir::tempPath();
        const QString path =
            base + QStringLiteral("/cartapareil-fuzz-%1").arg(static_cast<qint64>(getpid()));
        QDir().mkpath(path);
        scratchFolder() = path;
        std::atexit(removeScratchFolder);
        return path;
    }();
    return folder + QLatin1Char('/') + QString::fromLatin1(name);
}

inline void writeFile(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    // Unbuffered, as every file here: a device buffer allocated per run is
    // memory the address sanitizer must take fresh each time.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
        file.write(bytes.data(), bytes.size()) != bytes.size()) {
        std::fprintf(stderr, "cannot write the scratch file %s\n", qPrintable(path));
        std::abort();
    }
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QByteArray();
    return file.readAll();
}

} // namespace fuzz
