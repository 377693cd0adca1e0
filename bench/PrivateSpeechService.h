/*
 * Runs a speech-dispatcher of a benchmark's own inside a temporary directory. The constructor
 * checks for the program and its module, writes a private configuration, starts a single-run
 * process on a private socket, and waits for that socket to appear. running reports the socket's
 * presence, so it is false after any early return or failed start. The destructor stops the
 * process.
 */
#pragma once

// A speech-dispatcher of a benchmark's own, with the espeak-ng voices and
// libao's null output, so that no sound card is needed; not running when
// speech-dispatcher or its espeak-ng module is missing (tools/setup.sh
// installs them).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class PrivateService {
public:
    // An early return starts nothing, so no socket exists and running stays false.
    PrivateService() {
        if (!m_dir.isValid() || QStandardPaths::findExecutable("speech-dispatcher").isEmpty() ||
            !QFile::exists("/usr/lib/speech-dispatcher-modules/sd_espeak-ng"))
            return;
        const QString config = m_dir.path() + "/config";
        QDir().mkpath(config + "/modules");
        QDir().mkpath(m_dir.path() + "/home");
        QDir().mkpath(m_dir.path() + "/log");
        // The module keeps its system settings; a failed copy is not reported.
        QFile::copy("/etc/speech-dispatcher/modules/espeak-ng.conf",
                    config + "/modules/espeak-ng.conf");
        write(config + "/speechd.conf", "DefaultModule espeak-ng\n"
                                        "AddModule \"espeak-ng\" \"sd_espeak-ng\" "
                                        "\"espeak-ng.conf\"\n"
                                        "AudioOutputMethod \"libao\"\n");
        // The null driver is set in the private HOME, which the next lines give the process, so
        // the libao output plays to nothing.
        write(m_dir.path() + "/home/.libao", "default_driver=null\nquiet\n");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", m_dir.path() + "/home");
        m_process.setProcessEnvironment(environment);
        m_process.start("speech-dispatcher",
                        {"--run-single", "--timeout", "0", "--communication-method", "unix_socket",
                         "--socket-path", socket(), "--config-dir", config, "--log-dir",
                         m_dir.path() + "/log", "--pid-file", m_dir.path() + "/pid"});
        QElapsedTimer clock;
        clock.start();
        // Polls in 50 ms waits for up to 20000 ms, and stops early once the socket exists or the
        // process has ended.
        while (!QFile::exists(socket()) && clock.elapsed() < 20000 &&
               m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(50);
    }
    ~PrivateService() {
        // A polite stop first; after 3 s it is killed, and the last wait collects the ended
        // process.
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
    PrivateService(const PrivateService&) = delete;
    PrivateService& operator=(const PrivateService&) = delete;

    bool running() const { return QFile::exists(socket()); }
    QString socket() const { return m_dir.path() + "/socket"; }

private:
    // Write failures are ignored; a missing file shows up later as a service that does not start.
    static void write(const QString& path, const QByteArray& text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace
