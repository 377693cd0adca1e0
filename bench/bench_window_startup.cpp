// The game's start-up as the player meets it, against a bare Qt window: the
// time from launching the program (played by ear, curtain and switch access
// off) to its window being mapped on the X display, and the resident memory
// one second later, when neither the sound backend nor the speech engine may
// have been made, nor any library only they need mapped (the run fails
// otherwise, naming them). The time to the first painted window (a pixel near its top
// left corner no longer black) is reported beside. The programs run in turns (bare, game, bare,
// game …) so that the machine's drift hits both alike; each repetition is one pair, and the median
// of the pairs' ratios is the figure. Each repetition also runs the bare window with a line of text
// and a button, whose ratios show what showing any words costs before the game's own controls.
//
// Needs an X display with a black root window and no other client mapping
// windows meanwhile: bench/startup.sh runs it under a virtual X server. The
// game runs on a copy of the build's program folder, so that a game being
// played is not disturbed.

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kMapTimeout = std::chrono::seconds(20);
constexpr auto kSettleTime = std::chrono::seconds(1);

struct Run {
    double seconds = 0;        // launch to mapped window
    double paintedSeconds = 0; // launch to painted window
    double residentMb = 0;     // resident memory after the settle time
    // Whether, by then, the sound backend (a Qt Multimedia plugin) and the
    // speech engine (a Qt TextToSpeech plugin) were loaded.
    bool soundMade = false;
    bool speechMade = false;
    // Which of the libraries only sound and speech need were mapped then.
    std::vector<std::string> mediaMapped;
};

// Qt Multimedia with the sound server's client, Qt TextToSpeech, and Qt
// Network with Kerberos: what a game without sound, speech or switches has
// no use for.
const char* const kMediaLibraries[] = {"/libQt6Multimedia.so", "/libQt6TextToSpeech.so",
                                       "/libQt6Network.so", "/libpulse.so", "/libkrb5.so"};

// Whether a process has a file mapped whose path holds `part`.
bool maps(pid_t pid, const std::string& part) {
    std::ifstream mapped("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(mapped, line)) {
        if (line.find(part) != std::string::npos)
            return true;
    }
    return false;
}

// Resident memory of a process in megabytes (10^6 bytes), 0 when unreadable.
double residentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) * 1024 / 1e6;
    }
    return 0;
}

class Display {
public:
    Display() : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        // Every window mapped as a child of the root: a top-level window
        // without a window manager.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool usable() const { return xcb_connection_has_error(m_connection) == 0; }

    void drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // Waits for a top-level window to be mapped; none at the deadline.
    std::optional<xcb_window_t> waitForMap(Clock::time_point deadline) {
        const int fd = xcb_get_file_descriptor(m_connection);
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                const bool mapped =
                    (event->response_type & 0x7f) == XCB_MAP_NOTIFY && map->event == m_root;
                const xcb_window_t window = map->window;
                std::free(event);
                if (mapped)
                    return window;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || xcb_connection_has_error(m_connection))
                return std::nullopt;
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, static_cast<int>(left.count()));
        }
    }

    // Waits until the window shows something other than the black it is mapped
    // on; false at the deadline.
    bool waitForPaint(xcb_window_t window, Clock::time_point deadline) {
        while (Clock::now() < deadline && !xcb_connection_has_error(m_connection)) {
            xcb_get_image_reply_t* reply =
                xcb_get_image_reply(m_connection,
                                    xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                  4, 4, 1, 1, 0x00ffffff),
                                    nullptr);
            bool painted = false;
            if (reply) {
                const uint8_t* data = xcb_get_image_data(reply);
                for (int i = 0; i < xcb_get_image_data_length(reply); ++i)
                    painted = painted || data[i] != 0;
                std::free(reply);
            }
            if (painted)
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

// configHome, when given, is where the program finds the player's preferences.
std::optional<Run> launch(Display& display, const std::string& program,
                          const char* argument = nullptr, const char* configHome = nullptr) {
    display.drain();
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        // What the programs print would mix with the figures.
        if (const int null = open("/dev/null", O_WRONLY); null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        if (configHome)
            setenv("XDG_CONFIG_HOME", configHome, 1);
        execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::optional<Run> run;
    const std::optional<xcb_window_t> window = display.waitForMap(start + kMapTimeout);
    if (window) {
        const double mapped = std::chrono::duration<double>(Clock::now() - start).count();
        if (display.waitForPaint(*window, start + kMapTimeout)) {
            run.emplace();
            run->seconds = mapped;
            run->paintedSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        std::this_thread::sleep_until(start + std::chrono::duration<double>(mapped) + kSettleTime);
        if (run) {
            run->residentMb = residentMb(pid);
            run->soundMade = maps(pid, "/plugins/multimedia/");
            run->speechMade = maps(pid, "/plugins/texttospeech/");
            for (const char* library : kMediaLibraries) {
                if (maps(pid, library))
                    run->mediaMapped.push_back(library + 1);
            }
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return run;
}

// The game on a copy of its program folder: the program, its media module,
// its decks and its settings file, as the build left them. CARTAPAREIL_GAME names another
// build's program, to compare two builds against the same floor.
std::string gameCopy() {
    static const std::string program = [] {
        const char* other = std::getenv("CARTAPAREIL_GAME");
        const fs::path game = other && *other ? fs::path(other) : fs::path(GAME_PROGRAM);
        const fs::path source = game.parent_path();
        char pattern[] = "/tmp/cartapareil-bench-XXXXXX";
        if (!mkdtemp(pattern))
            return std::string();
        // The program and what it reads beside it, not the tests built there.
        std::error_code error;
        fs::copy(game, fs::path(pattern) / game.filename(), error);
        for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory() || name == "Cartapareil.ini" || name == "dos_defaut.jpg" ||
                name == "face_defaut.jpg" || entry.path().extension() == ".so")
                fs::copy(entry.path(), fs::path(pattern) / name, fs::copy_options::recursive,
                         error);
            if (error)
                break;
        }
        if (error)
            return std::string();
        std::atexit([] { fs::remove_all(fs::path(gameCopy()).parent_path()); });
        return (fs::path(pattern) / game.filename()).string();
    }();
    return program;
}

// One connection for the whole run.
Display& display() {
    static Display connection;
    return connection;
}

// Folders of preferences for the game: one where nothing was ever chosen, one
// where play by ear and switch access were chosen and then turned off again
// (the curtain is never remembered), one where cards are read aloud, and one
// where the game is played by ear and by switch; empty strings when they
// cannot be made.
struct Preferences {
    std::string none;
    std::string switchesOff;
    std::string readAloud;
    std::string switchesOn;
};
const Preferences& preferences() {
    static const Preferences folders = [] {
        Preferences made;
        const auto folder = [](const char* settings) {
            char name[] = "/tmp/cartapareil-bench-prefs-XXXXXX";
            if (!mkdtemp(name))
                return std::string();
            std::error_code error;
            fs::create_directories(fs::path(name) / "Cartapareil", error);
            std::ofstream file(fs::path(name) / "Cartapareil" / "Cartapareil.conf");
            file << settings;
            file.close();
            return error || !file ? std::string() : std::string(name);
        };
        made.none = folder("");
        made.switchesOff = folder("[General]\nJouerALOreille=false\n[Contacteur]\nActif=false\n");
        made.readAloud = folder("[General]\nLireLesCartesAVoixHaute=true\n");
        made.switchesOn = folder("[General]\nJouerALOreille=true\n[Contacteur]\nActif=true\n");
        std::atexit([] {
            for (const std::string& made : {preferences().none, preferences().switchesOff,
                                            preferences().readAloud, preferences().switchesOn})
                if (!made.empty())
                    fs::remove_all(made);
        });
        return made;
    }();
    return folders;
}

void BM_GameAgainstBareWindow(benchmark::State& state) {
    Display& display = ::display();
    if (!display.usable()) {
        state.SkipWithError("no X display (run bench/startup.sh)");
        return;
    }
    const std::string game = gameCopy();
    const std::string& switchesOff = preferences().switchesOff;
    if (game.empty() || switchesOff.empty()) {
        state.SkipWithError("cannot copy the program folder or make the preferences");
        return;
    }
    bool soundMade = false;
    bool speechMade = false;
    std::vector<std::string> mediaMapped;
    for (auto _ : state) {
        const std::optional<Run> bare = launch(display, BARE_WINDOW_PROGRAM);
        // Played by ear, curtain and switch access off: none of their engines is made.
        const std::optional<Run> played = launch(display, game, nullptr, switchesOff.c_str());
        const std::optional<Run> text = launch(display, BARE_WINDOW_PROGRAM, "--text");
        if (!bare || !played || !text) {
            state.SkipWithError("a window was not mapped and painted in time");
            return;
        }
        state.SetIterationTime(played->seconds);
        state.counters["bare_ms"] = bare->seconds * 1000;
        state.counters["game_ms"] = played->seconds * 1000;
        state.counters["time_ratio"] = played->seconds / bare->seconds;
        state.counters["bare_paint_ms"] = bare->paintedSeconds * 1000;
        state.counters["game_paint_ms"] = played->paintedSeconds * 1000;
        state.counters["paint_ratio"] = played->paintedSeconds / bare->paintedSeconds;
        state.counters["bare_rss_MB"] = bare->residentMb;
        state.counters["game_rss_MB"] = played->residentMb;
        state.counters["rss_ratio"] = played->residentMb / bare->residentMb;
        // The bare window with a line of text and a button: what showing any
        // words takes in fonts alone, for reading the game's ratios.
        state.counters["text_window_rss_ratio"] = text->residentMb / bare->residentMb;
        state.counters["text_window_time_ratio"] = text->seconds / bare->seconds;
        state.counters["text_window_paint_ratio"] = text->paintedSeconds / bare->paintedSeconds;
        soundMade = soundMade || played->soundMade;
        speechMade = speechMade || played->speechMade;
        for (const std::string& library : played->mediaMapped) {
            if (std::find(mediaMapped.begin(), mediaMapped.end(), library) == mediaMapped.end())
                mediaMapped.push_back(library);
        }
    }
    state.counters["sound_backend_loaded"] = soundMade ? 1 : 0;
    state.counters["speech_engine_loaded"] = speechMade ? 1 : 0;
    state.counters["media_libraries_mapped"] = static_cast<double>(mediaMapped.size());
    if (soundMade || speechMade)
        state.SkipWithError("the sound backend or the speech engine was made with nothing to say");
    else if (!mediaMapped.empty()) {
        std::string names;
        for (const std::string& library : mediaMapped)
            names += (names.empty() ? "" : ", ") + library;
        state.SkipWithError(("mapped with sound, speech and switches off: " + names).c_str());
    }
}
BENCHMARK(BM_GameAgainstBareWindow)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

// The game with cards read aloud against the game without, in turns: what
// the speech service costs the start-up (its engine is made once the window
// is painted, in a thread of its own, with the desktop's service as found).
void BM_GameReadingAloud(benchmark::State& state) {
    Display& display = ::display();
    if (!display.usable()) {
        state.SkipWithError("no X display (run bench/startup.sh)");
        return;
    }
    const std::string game = gameCopy();
    const Preferences& folders = preferences();
    if (game.empty() || folders.none.empty()) {
        state.SkipWithError("cannot copy the program folder or make the preferences");
        return;
    }
    for (auto _ : state) {
        const std::optional<Run> silent = launch(display, game, nullptr, folders.none.c_str());
        const std::optional<Run> reading =
            launch(display, game, nullptr, folders.readAloud.c_str());
        if (!silent || !reading) {
            state.SkipWithError("a window was not mapped and painted in time");
            return;
        }
        state.SetIterationTime(reading->paintedSeconds);
        state.counters["silent_paint_ms"] = silent->paintedSeconds * 1000;
        state.counters["reading_paint_ms"] = reading->paintedSeconds * 1000;
        state.counters["paint_added_ms"] =
            (reading->paintedSeconds - silent->paintedSeconds) * 1000;
        state.counters["silent_map_ms"] = silent->seconds * 1000;
        state.counters["reading_map_ms"] = reading->seconds * 1000;
        state.counters["silent_rss_MB"] = silent->residentMb;
        state.counters["reading_rss_MB"] = reading->residentMb;
    }
}
BENCHMARK(BM_GameReadingAloud)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

// The game played by ear and by switch against the game with both off, in
// turns: what they add to the start-up. The speech engine is made once the
// window is painted, in its own thread; the sound backend only at the first
// sound, which start-up never plays (0 on both sides shows it).
void BM_GameByEarAndSwitch(benchmark::State& state) {
    Display& display = ::display();
    if (!display.usable()) {
        state.SkipWithError("no X display (run bench/startup.sh)");
        return;
    }
    const std::string game = gameCopy();
    const Preferences& folders = preferences();
    if (game.empty() || folders.switchesOff.empty() || folders.switchesOn.empty()) {
        state.SkipWithError("cannot copy the program folder or make the preferences");
        return;
    }
    for (auto _ : state) {
        const std::optional<Run> off = launch(display, game, nullptr, folders.switchesOff.c_str());
        const std::optional<Run> on = launch(display, game, nullptr, folders.switchesOn.c_str());
        if (!off || !on) {
            state.SkipWithError("a window was not mapped and painted in time");
            return;
        }
        state.SetIterationTime(on->paintedSeconds);
        state.counters["off_paint_ms"] = off->paintedSeconds * 1000;
        state.counters["on_paint_ms"] = on->paintedSeconds * 1000;
        state.counters["paint_added_ms"] = (on->paintedSeconds - off->paintedSeconds) * 1000;
        state.counters["off_rss_MB"] = off->residentMb;
        state.counters["on_rss_MB"] = on->residentMb;
        state.counters["on_speech_engine_loaded"] = on->speechMade ? 1 : 0;
        state.counters["on_sound_backend_loaded"] = on->soundMade ? 1 : 0;
        state.counters["off_engines_loaded"] = off->speechMade || off->soundMade ? 1 : 0;
    }
}
BENCHMARK(BM_GameByEarAndSwitch)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // A first run of each, not counted: the disk cache warm for both.
    if (display().usable() && !gameCopy().empty()) {
        launch(display(), BARE_WINDOW_PROGRAM);
        launch(display(), gameCopy());
    }
    // Nine pairs unless told otherwise (--benchmark_repetitions=N, which
    // comes later and wins).
    std::vector<char*> arguments(argv, argv + argc);
    char nine[] = "--benchmark_repetitions=9";
    arguments.insert(arguments.begin() + 1, nine);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
