// The window's event loop while the speech service is started and spoken to:
// the longest stall of a 1 ms timer, against an idle loop's, with the service
// missing (nobody listens where speech-dispatcher is looked for) and present
// (a speech-dispatcher of the benchmark's own, with the espeak-ng voices and
// libao's null output, so that no sound card is needed). Also the time the
// service takes to answer, which the window never waits for.
//
// The present case needs speech-dispatcher and its espeak-ng module (tools/
// setup.sh installs them); without them it is skipped.

#include "PrivateSpeechService.h"
#include "media/QtSpeechEngine.h"
#include "platform/QtSpeech.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kAnswerTimeoutMs = 60000;
constexpr int kSayings = 40;
constexpr int kSayEveryMs = 25;

// Runs the event loop until done() or the timeout, with a 1 ms timer: gives
// the longest gap between two of its ticks, in milliseconds.
template <typename Done> double longestStall(Done done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticker.start(1);
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents();
    return static_cast<double>(std::max(longest, clock.nsecsElapsed() - last)) / 1e6;
}

// Starts the speaker where SPEECHD_ADDRESS points, waits (spinning the event
// loop) for its answer, then says kSayings words, each cutting off the last,
// as a fast player turning cards would.
void measure(benchmark::State& state) {
    double idle = 0;
    double starting = 0;
    double speaking = 0;
    double answerMs = 0;
    platform::SpeechStatus status = platform::SpeechStatus::NotStarted;
    for (auto _ : state) {
        idle = std::max(idle, longestStall([] { return false; }, 500));
        auto speech = std::make_unique<platform::QtSpeech>(nullptr, media::makeQtSpeechEngine);
        QElapsedTimer clock;
        clock.start();
        speech->start();
        const auto answered = [&] { return speech->status() != platform::SpeechStatus::Starting; };
        starting = std::max(starting, longestStall(answered, kAnswerTimeoutMs));
        answerMs = static_cast<double>(clock.elapsed());
        status = speech->status();
        int said = 0;
        QTimer sayer;
        QObject::connect(&sayer, &QTimer::timeout, [&] {
            speech->say(said % 2 ? QStringLiteral("horse") : QStringLiteral("cheval"),
                        said % 2 ? QStringLiteral("en") : QStringLiteral("fr"),
                        platform::SpeechTurn::Interrupt);
            ++said;
        });
        sayer.start(kSayEveryMs);
        speaking = std::max(speaking, longestStall([&] { return said >= kSayings; }, 10000));
        sayer.stop();
        speech->stop();
        speech.reset();
    }
    state.counters["idle_stall_ms"] = idle;
    state.counters["start_stall_ms"] = starting;
    state.counters["speaking_stall_ms"] = speaking;
    state.counters["answer_ms"] = answerMs;
    state.counters["ready"] = status == platform::SpeechStatus::Ready ? 1 : 0;
}

void BM_SpeechServiceMissing(benchmark::State& state) {
    QTemporaryDir nowhere;
    // A socket in a folder that does not exist: nothing answers, and nothing
    // can be started there.
    qputenv("SPEECHD_ADDRESS", ("unix_socket:" + nowhere.path() + "/none/socket").toUtf8());
    measure(state);
}
BENCHMARK(BM_SpeechServiceMissing)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SpeechServicePresent(benchmark::State& state) {
    PrivateService service;
    if (!service.running()) {
        state.SkipWithError("speech-dispatcher with espeak-ng cannot be started here");
        return;
    }
    qputenv("SPEECHD_ADDRESS", ("unix_socket:" + service.socket()).toUtf8());
    measure(state);
}
BENCHMARK(BM_SpeechServicePresent)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
