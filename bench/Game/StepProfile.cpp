// The game benchmark's timed steps alone, for an instruction profile:
//
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedSteps*'
//            --toggle-collect='PlayArea::Steer*' build/bench/Game/game_step_profile 20
//
// builds the play area of game_bench for that team size (default 20) with its seed, plays its
// warm-up steps uncounted, then the timed steps (2400, or the second argument) inside TimedSteps,
// so callgrind's total divided by the printed step count is instructions per game step. The second
// toggle leaves the bot's look at the shaft out, as game_bench's times do.

#include <cstdio>
#include <cstdlib>

#include "bench/Game/PlayArea.h"

namespace {

const long DEFAULT_SEED = 8;
const int WARM_UP_STEPS = 1200;
const int TIMED_STEPS = 2400;

// Kept out of line: callgrind counts only inside it.
__attribute__((noinline)) void TimedSteps(PlayArea& roArea, int iSteps) {
    for (int i = 0; i < iSteps; ++i)
        roArea.Step();
}

}  // namespace

int main(int argc, char** argv) {
    int iTeam = argc > 1 ? std::atoi(argv[1]) : 20;
    // A longer run for a sampling profiler.
    int iSteps = argc > 2 ? std::atoi(argv[2]) : TIMED_STEPS;
    const char* szSeed = std::getenv("GAME_BENCH_SEED");
    PlayArea oArea(iTeam, szSeed ? std::atol(szSeed) : DEFAULT_SEED);
    for (int i = 0; i < WARM_UP_STEPS; ++i)
        oArea.Step();
    TimedSteps(oArea, iSteps);
    std::printf("team %d: %d timed steps, %s%s\n", iTeam, iSteps, oArea.Fingerprint().c_str(),
                oArea.IsPlaying() ? "" : ", the run ended");
    return 0;
}
