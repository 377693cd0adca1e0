// The window's event loop while a game is played by ear and by switch: the
// longest stall of a 1 ms timer while scan steps move the outline, play each
// row's sound through the real sound output (Qt Multimedia; with no output
// the sound is skipped as in play) and ask the real speech service to say the
// row, against an idle loop's in the same run. A step or a sound must never
// stall the window 50 ms. The sound server and the speech service are the
// benchmark's own when they can be started (a PulseAudio null sink, a
// speech-dispatcher with espeak-ng), the desktop's otherwise.

#include "PrivateSoundServer.h"
#include "PrivateSpeechService.h"
#include "decks/Names.h"
#include "game/EarPlay.h"
#include "game/SwitchAccess.h"
#include "game/SwitchSettings.h"
#include "game/frmMemory.h"
#include "media/QtSound.h"
#include "media/QtSpeechEngine.h"
#include "platform/QtSpeech.h"
#include "platform/Tones.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// Runs the event loop for a while with a 1 ms timer, doing work at each of
// its ticks every everyMs: gives the longest gap between two ticks, in ms.
double longestStall(int forMs, int everyMs, const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 lastWork = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        if (work && clock.elapsed() - lastWork >= everyMs) {
            lastWork = clock.elapsed();
            work();
        }
        last = clock.nsecsElapsed();
    });
    ticker.start(1);
    while (clock.elapsed() < forMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return static_cast<double>(longest) / 1e6;
}

void ScanStepsAndSounds(benchmark::State& state) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Images"));
    for (int i = 1; i <= 10; ++i) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(QColor(i * 20, 255 - i * 20, 128));
        picture.save(dir.path() + QStringLiteral("/Images/image%1.bmp").arg(i, 2, 10, QChar('0')));
    }
    PrivateSoundServer soundServer;
    if (soundServer.running())
        qputenv("PULSE_SERVER", soundServer.address().toUtf8());
    PrivateService service;
    if (service.running())
        qputenv("SPEECHD_ADDRESS", ("unix_socket:" + service.socket()).toUtf8());
    fakes::Platform fakes;
    // The real sound output and speech service in place of the scripted ones.
    media::QtSound sound;
    platform::QtSpeech speech(nullptr, media::makeQtSpeechEngine);
    game::frmMemory window(
        dir.path(), {fakes.dialogs, fakes.random, fakes.smoothing, fakes.urls, &speech, &sound});
    window.Form_Load();
    // A deck dealt, so that each step offers the board's rows with their sounds.
    window.openGameListFromKeyboard();
    for (int line = 0; line < window.lstDossiers->lineCount(); ++line) {
        if (decks::NameFromGameListLine(window.lstDossiers->lineText(line)) == "Images")
            window.lstDossiers->setCurrentRow(line);
    }
    window.lstDossiers_MouseUp(Qt::LeftButton);
    window.earPlay()->setOn(true);
    // The service's own start is bench_speech's: the steps are measured once it has answered.
    QElapsedTimer answer;
    answer.start();
    while (speech.status() == platform::SpeechStatus::Starting && answer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    game::SwitchChoice choice;
    choice.on = true;
    window.applySwitchChoice(choice);
    double idle = 0, steps = 0, sounds = 0;
    for (auto _ : state) {
        idle = std::max(idle, longestStall(1500, 0, {}));
        steps =
            std::max(steps, longestStall(1500, 40, [&] { window.switchAccess()->scan()->step(); }));
        int n = 0;
        sounds = std::max(sounds, longestStall(1500, 40, [&] {
                              sound.play(platform::cellTone(n % 4, n % 5, 5));
                              ++n;
                          }));
    }
    state.counters["idle_stall_ms"] = idle;
    state.counters["scan_step_stall_ms"] = steps;
    state.counters["card_sound_stall_ms"] = sounds;
    state.counters["sound_output"] = sound.hasOutput() ? 1 : 0;
    state.counters["speech_ready"] = speech.status() == platform::SpeechStatus::Ready ? 1 : 0;
    state.counters["own_speech_service"] = service.running() ? 1 : 0;
    state.counters["own_sound_server"] = soundServer.running() ? 1 : 0;
    // Measured against the idle loop's own stall in the same run: the
    // machine is shared, and its load stalls an idle loop too.
    const double overFloor = std::max(steps, sounds) - idle;
    state.counters["over_idle_floor_ms"] = overFloor;
    if (overFloor > 50)
        state.SkipWithError("a scan step or a card's sound stalled the window over 50 ms");
}
BENCHMARK(ScanStepsAndSounds)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
