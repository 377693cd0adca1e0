#pragma once

// A PulseAudio server of a benchmark's own, whose only output is a null sink:
// sounds are played in full, as on a sound card, and heard by nobody. Not
// running when pulseaudio is missing or cannot start.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class PrivateSoundServer {
public:
    PrivateSoundServer() {
        if (!m_dir.isValid() || QStandardPaths::findExecutable("pulseaudio").isEmpty())
            return;
        QDir().mkpath(m_dir.path() + "/run");
        QDir().mkpath(m_dir.path() + "/home");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", m_dir.path() + "/home");
        environment.insert("XDG_RUNTIME_DIR", m_dir.path() + "/run");
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardErrorFile(m_dir.path() + "/log");
        m_process.start("pulseaudio",
                        {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                         "--load=module-null-sink sink_name=nobody",
                         "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket()});
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(socket()) && clock.elapsed() < 20000 &&
               m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(50);
    }
    ~PrivateSoundServer() {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    bool running() const { return QFile::exists(socket()); }
    // Where PULSE_SERVER points the sound clients.
    QString address() const { return "unix:" + socket(); }

private:
    QString socket() const { return m_dir.path() + "/native"; }
    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace
