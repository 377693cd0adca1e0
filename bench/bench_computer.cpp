/*
 * Pits the computer levels against simulated players and times single games. SimRandom gives the
 * same sequence on every run. playGame shuffles twenty faces, has the current player choose two
 * cards from those still in play, and shows each card to both memories. playMany repeats games
 * with one generator shared by both players and tallies the outcomes. printTable covers each level
 * against three person memories before main hands the remaining options to the benchmark library.
 */
#include "game/ComputerPlayer.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

// The computer opponent's levels played against simulated players who
// remember none, half or all of the cards shown (and forget nothing), by the
// rules of a two-player game: a pair plays again, a miss passes the turn, a
// random player starts. Prints the table of win rates and average attempts;
// then measures how long one simulated game takes.
//
// Usage: bench_computer [--games N] [benchmark options]   (N: 10000 unless given)

namespace {

// Twenty cells make ten pairs; each face is cell / 2, so cells 0 and 1 start out with face "0".
constexpr int kCells = 20;

// A fast generator of values in [0, 1) with a fixed seed: every run prints the same table.
class SimRandom final : public platform::IRandom {
public:
    explicit SimRandom(unsigned long long seed) : m_state(seed) {}
    // The state moves by a fixed step and is mixed. z >> 11 keeps 53 bits, and dividing by the
    // count of 53-bit values gives a result from 0 up to, but not including, 1.
    double next() override {
        m_state += 0x9E3779B97F4A7C15ull;
        unsigned long long z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) / 9007199254740992.0;
    }
    // Doing nothing keeps the fixed seed, so the table repeats from run to run.
    void seedFromTime() override {}

private:
    unsigned long long m_state;
};

struct GameResult {
    std::array<int, 2> scores{};
    std::array<int, 2> attempts{};
};

// Player 0 is the robot, player 1 the simulated person.
GameResult playGame(game::ComputerMemory& robot, game::ComputerMemory& person,
                    platform::IRandom& random) {
    std::array<QString, kCells> faces;
    for (int cell = 0; cell < kCells; ++cell)
        faces[cell] = QString::number(cell / 2);
    // Each cell from the last down swaps with one of the first cell + 1 cells, which shuffles the
    // faces.
    for (int cell = kCells - 1; cell > 0; --cell)
        std::swap(faces[cell], faces[platform::drawIndex(random, cell + 1)]);
    std::array<bool, kCells> found{};
    robot.newGame();
    person.newGame();
    std::array<game::ComputerMemory*, 2> players{&robot, &person};

    GameResult result;
    int current = platform::drawIndex(random, 2);
    int pairs = 0;
    QList<int> inPlay;
    while (pairs < kCells / 2) {
        std::array<int, 2> turned{};
        for (int card = 0; card < 2; ++card) {
            inPlay.clear();
            for (int cell = 0; cell < kCells; ++cell) {
                // For the second card the first one is left out, so a player never turns the same
                // card twice.
                if (!found[cell] && (card == 0 || cell != turned[0]))
                    inPlay.append(cell);
            }
            turned[card] = players[current]->chooseCard(inPlay);
            // A choice outside the offered cells stops the whole run with exit code 1 rather than
            // skewing the table.
            if (turned[card] < 0 || !inPlay.contains(turned[card])) {
                std::fprintf(stderr, "a card out of play was chosen: %d\n", turned[card]);
                std::exit(1);
            }
            // Both memories see every card, the opponent's included.
            robot.cardShown(turned[card], faces[turned[card]]);
            person.cardShown(turned[card], faces[turned[card]]);
        }
        // One attempt is one turn of two cards, whether or not it matches.
        ++result.attempts[current];
        if (faces[turned[0]] == faces[turned[1]]) {
            found[turned[0]] = found[turned[1]] = true;
            ++pairs;
            ++result.scores[current];
        } else {
            // Only a miss passes the turn, so after a pair the same player goes again.
            current = 1 - current;
        }
    }
    return result;
}

struct Tally {
    int robotWins = 0;
    int ties = 0;
    int personWins = 0;
    long long attempts = 0;
    long long robotAttempts = 0;
};

Tally playMany(game::ComputerLevel level, double personMemory, int games) {
    // Each line gets its own seed, so its figures do not depend on the order the lines run in; a
    // person memory of 0.5 adds 50.
    SimRandom random(0x5EED0000ull + static_cast<unsigned long long>(level) * 1000 +
                     static_cast<unsigned long long>(personMemory * 100));
    game::ComputerMemory robot(game::ModelOf(level), random);
    game::ComputerMemory person({personMemory, 0.0}, random);
    Tally tally;
    for (int i = 0; i < games; ++i) {
        // The same two memories play every game; playGame calls newGame on both, so nothing
        // carries over.
        const GameResult result = playGame(robot, person, random);
        if (result.scores[0] > result.scores[1])
            ++tally.robotWins;
        else if (result.scores[0] < result.scores[1])
            ++tally.personWins;
        else
            ++tally.ties;
        tally.attempts += result.attempts[0] + result.attempts[1];
        tally.robotAttempts += result.attempts[0];
    }
    return tally;
}

const char* levelName(game::ComputerLevel level) {
    switch (level) {
    case game::ComputerLevel::Easy:
        return "facile";
    case game::ComputerLevel::Medium:
        return "moyen";
    case game::ComputerLevel::Strong:
        return "fort";
    }
    // Reached only by a value outside the three listed levels.
    return "?";
}

void printTable(int games) {
    std::printf("%d games per line; the person remembers the share of cards shown, forgets "
                "nothing\n\n",
                games);
    std::printf("| robot  | remember | forget | person | robot wins | ties  | person wins | "
                "attempts | robot's attempts |\n");
    std::printf("|--------|----------|--------|--------|------------|-------|-------------|"
                "----------|------------------|\n");
    for (const auto level :
         {game::ComputerLevel::Easy, game::ComputerLevel::Medium, game::ComputerLevel::Strong}) {
        const game::MemoryModel model = game::ModelOf(level);
        for (const double personMemory : {0.0, 0.5, 1.0}) {
            const Tally tally = playMany(level, personMemory, games);
            // A double count makes every division below a floating one.
            const double n = games;
            std::printf("| %-6s | %8.2f | %6.2f | %5.0f%% | %9.1f%% | %4.1f%% | %10.1f%% | %8.1f "
                        "| %16.1f |\n",
                        levelName(level), model.remember, model.forget, personMemory * 100,
                        100.0 * tally.robotWins / n, 100.0 * tally.ties / n,
                        100.0 * tally.personWins / n, tally.attempts / n, tally.robotAttempts / n);
        }
    }
    std::printf("\n");
    std::fflush(stdout);
}

void BM_OneGame(benchmark::State& state) {
    const auto level = static_cast<game::ComputerLevel>(state.range(0));
    // The generator continues across iterations, so each iteration plays a different game, but the
    // run as a whole repeats.
    SimRandom random(42);
    game::ComputerMemory robot(game::ModelOf(level), random);
    game::ComputerMemory person({0.5, 0.0}, random);
    for (auto _ : state) {
        const GameResult result = playGame(robot, person, random);
        benchmark::DoNotOptimize(result.scores.data());
    }
}
BENCHMARK(BM_OneGame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    int games = 10000;
    // Our own option first; the rest goes to the benchmark library.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--games") == 0 && i + 1 < argc) {
            // "--games 500" gives 500 games; a value that is not a number reads as 0 and is raised
            // to 1. A "--games" with nothing after it is passed on to the library.
            games = std::max(1, std::atoi(argv[++i]));
            continue;
        }
        // Kept arguments slide down over the removed ones: "prog --games 500 --benchmark_filter=X"
        // leaves argv as prog and the filter, with argc 2.
        argv[kept++] = argv[i];
    }
    argc = kept;
    // The table is printed before the library reads its options, so no benchmark option changes
    // it.
    printTable(games);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
