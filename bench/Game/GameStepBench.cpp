// The whole game step against the same world in plain Chipmunk2D.
//
// The game side is the play area as the team tests build it, with the real shaft and content:
// headless, with no renderer as `--no-render` runs (GAME_BENCH_DRAW walks the tree with the
// null renderer), seeded, in the play state, a careful bot steering, the
// physics world in the scroll layer's frame. One step is one engine frame (input, actions,
// scheduler with the time manager's scroll, segment and team updates and the physics step with
// contact dispatch, drawing, the autorelease drain), with partners joining and the bot's touch;
// the bot's own look at the shaft, which a player's finger costs the game nothing of, is left
// out of the time. A first run records what every step does
// to the bodies; the plain world replays it: the same bodies and shapes joining and leaving on
// the same steps, the same role motions, the same contacts handled, with only what really
// moves against the shaft moving. Before timing, the two are checked equal over 600 steps:
// bodies in play on every step, contact callbacks within 1 %, dynamic bodies' places within
// tolerance. A second, unrecorded run of the game (the same seed, so the same run) is timed.
//
// For team sizes 1, 5, 20 and 100 it prints the median and 99th percentile of microseconds per
// step of both, heap allocations per step of the game counted at malloc level, and contact
// callbacks per step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/Game/AllocStacks.h"
#include "bench/Game/CallgrindCount.h"
#include "bench/Game/PlainShaft.h"
#include "bench/Game/PlayArea.h"
#include "bench/Game/StepTrace.h"

// ---- allocation count: the C allocator, which operator new also goes through ----

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);
extern "C" void __libc_free(void* p);

namespace {
std::size_t g_uAllocations = 0;
}  // namespace

extern "C" void* malloc(std::size_t size) {
    if (!AllocStacks::InHook()) {
        ++g_uAllocations;
        AllocStacks::Record(size);
    }
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    if (!AllocStacks::InHook()) {
        ++g_uAllocations;
        AllocStacks::Record(count * size);
    }
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    if (!AllocStacks::InHook()) {
        ++g_uAllocations;
        AllocStacks::Record(size);
    }
    return __libc_realloc(p, size);
}
extern "C" void free(void* p) {
    __libc_free(p);
}

namespace {

const long DEFAULT_SEED = 8;
// GAME_BENCH_SEED=S runs another seed.
long Seed() {
    const char* szSeed = std::getenv("GAME_BENCH_SEED");
    return szSeed ? std::atol(szSeed) : DEFAULT_SEED;
}
// GAME_BENCH_CALLGRIND=1 under `valgrind --tool=callgrind --collect-atstart=no` dumps the
// instructions of every timed step's physics part (game) and step (plain), one dump each
// (tools/bench/step-instructions.sh reads them).
bool Counted() {
    return std::getenv("GAME_BENCH_CALLGRIND") != nullptr && RUNNING_ON_VALGRIND;
}
// Twenty seconds of play: the team assembled, the pools of the first levels warm.
// GAME_BENCH_WARM_UP=N plays N steps first instead (pools reach their sizes over a longer run).
int WarmUpSteps() {
    const char* szSteps = std::getenv("GAME_BENCH_WARM_UP");
    return szSteps ? std::atoi(szSteps) : 1200;
}
const int WARM_UP_STEPS = WarmUpSteps();
const int CHECKED_STEPS = 600;
const int TIMED_STEPS = 2400;
// Points, after one step from the same places: roles piled on one another are pushed apart
// in an order the two worlds need not share.
const double PLACE_TOLERANCE = 2.0;

using Clock = std::chrono::steady_clock;

struct Figures {
    std::vector<double> vecGame, vecPlain;
    // The physics step inside each game step (with contact dispatch to the game's handlers).
    std::vector<double> vecGamePhysics;
    double dGameAllocations = 0.0, dPlainAllocations = 0.0;
    int iGameStepsWithAllocations = 0;
    double dGameContacts = 0.0, dPlainContacts = 0.0;
    // The check.
    int iBodyCountMismatches = 0;
    long lCheckedGameContacts = 0, lCheckedPlainContacts = 0;
    double dWorstPlace = 0.0;
    bool bPlayedThrough = true, bSameRun = true;
    std::size_t uTeamAtEnd = 0;
    double dMeanTeam = 0.0;
    int iLevelAtEnd = 0;
    std::string szEnd;
};

std::map<int, Figures> g_mapFigures;
std::map<int, std::unique_ptr<StepTrace>> g_mapTraces;

// The recorded first run of a team size.
StepTrace& TraceOf(int iTeam) {
    auto it = g_mapTraces.find(iTeam);
    if (it != g_mapTraces.end())
        return *it->second;
    auto poTrace = std::make_unique<StepTrace>();
    Figures& roFigures = g_mapFigures[iTeam];
    {
        PlayArea oArea(iTeam, Seed());
        bool bWatch = std::getenv("GAME_BENCH_WATCH") != nullptr;
        for (int i = 0; i < WARM_UP_STEPS; ++i) {
            oArea.Step();
            if (bWatch && (i % 120 == 0 || (std::getenv("GAME_BENCH_FINE") && i % 6 == 0)))
                std::printf("step %d: %s\n", i, oArea.Fingerprint().c_str());
        }
        oArea.StartRecording(poTrace.get(), CHECKED_STEPS);
        for (int i = 0; i < TIMED_STEPS; ++i) {
            oArea.Step();
            if (bWatch && (i % 60 == 0 || !oArea.IsPlaying() || std::getenv("GAME_BENCH_FINE")))
                std::printf("recorded step %d: %s\n", i, oArea.Fingerprint().c_str());
            roFigures.bPlayedThrough = roFigures.bPlayedThrough && oArea.IsPlaying();
            if (!oArea.IsPlaying())
                break;
        }
        roFigures.szEnd = oArea.Fingerprint();
        roFigures.uTeamAtEnd = oArea.TeamSize();
        roFigures.iLevelAtEnd = oArea.Level();
    }
    return *g_mapTraces.emplace(iTeam, std::move(poTrace)).first->second;
}

double Percentile(std::vector<double> vecSamples, double dFraction) {
    if (vecSamples.empty())
        return 0.0;
    std::sort(vecSamples.begin(), vecSamples.end());
    std::size_t uAt =
        static_cast<std::size_t>(dFraction * static_cast<double>(vecSamples.size() - 1));
    return vecSamples[uAt];
}

void Report(benchmark::State& roState, const std::vector<double>& vecSamples, double dAllocations,
            double dContacts) {
    roState.counters["median_us"] = Percentile(vecSamples, 0.5) * 1e6;
    roState.counters["p99_us"] = Percentile(vecSamples, 0.99) * 1e6;
    roState.counters["allocs_per_step"] = dAllocations;
    roState.counters["contacts_per_step"] = dContacts;
}

void BM_GameStep(benchmark::State& roState) {
    int iTeam = static_cast<int>(roState.range(0));
    TraceOf(iTeam);  // the recorded run first, so both sides cover the same steps
    Figures& roFigures = g_mapFigures[iTeam];
    PlayArea oArea(iTeam, Seed());
    for (int i = 0; i < WARM_UP_STEPS; ++i)
        oArea.Step();
    roFigures.vecGame.clear();
    roFigures.vecGame.reserve(TIMED_STEPS);
    roFigures.vecGamePhysics.clear();
    roFigures.vecGamePhysics.reserve(TIMED_STEPS);
    // GAME_BENCH_STACKS=1: the call stacks of every allocation in the timed steps.
    bool bStacks = AllocStacks::Wanted();
    if (bStacks) {
        AllocStacks::Prepare();
        AllocStacks::Start();
    }
    std::size_t uAllocations = 0;
    int iContactsBefore = oArea.ContactCallbacks();
    oArea.SetCounted(Counted());
    for (auto _ : roState) {
        std::size_t uBefore = g_uAllocations;
        double dTime = oArea.TimedStep();
        std::size_t uInStep = g_uAllocations - uBefore;
        uAllocations += uInStep;
        roFigures.iGameStepsWithAllocations += uInStep > 0 ? 1 : 0;
        roFigures.vecGame.push_back(dTime);
        roFigures.vecGamePhysics.push_back(oArea.PhysicsSeconds());
        roState.SetIterationTime(dTime);
        roFigures.dMeanTeam += static_cast<double>(oArea.TeamSize());
    }
    roFigures.dMeanTeam /= static_cast<double>(roState.iterations());
    if (bStacks) {
        AllocStacks::Stop();
        std::string szTitle = "team " + std::to_string(iTeam);
        AllocStacks::Print(szTitle.c_str());
    }
    double dSteps = static_cast<double>(roState.iterations());
    roFigures.dGameAllocations = static_cast<double>(uAllocations) / dSteps;
    roFigures.dGameContacts = (oArea.ContactCallbacks() - iContactsBefore) / dSteps;
    roFigures.bSameRun = oArea.Fingerprint() == roFigures.szEnd;
    Report(roState, roFigures.vecGame, roFigures.dGameAllocations, roFigures.dGameContacts);
    roState.counters["team"] = static_cast<double>(oArea.TeamSize());
}

void BM_PlainChipmunkStep(benchmark::State& roState) {
    int iTeam = static_cast<int>(roState.range(0));
    const StepTrace& roTrace = TraceOf(iTeam);
    Figures& roFigures = g_mapFigures[iTeam];
    PlainShaft oPlain(roTrace);
    roFigures.vecPlain.clear();
    roFigures.vecPlain.reserve(TIMED_STEPS);
    std::size_t uAllocations = 0;
    std::size_t i = 0;
    bool bCounted = Counted();
    for (auto _ : roState) {
        int iContactsBefore = oPlain.ContactCallbacks();
        std::size_t uBefore = g_uAllocations;
        Clock::time_point oStart = Clock::now();
        if (bCounted)
            CALLGRIND_TOGGLE_COLLECT;
        oPlain.Step(i);
        if (bCounted) {
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_DUMP_STATS_AT("plain");
        }
        Clock::time_point oEnd = Clock::now();
        uAllocations += g_uAllocations - uBefore;
        double dTime = std::chrono::duration<double>(oEnd - oStart).count();
        roFigures.vecPlain.push_back(dTime);
        roState.SetIterationTime(dTime);
        // The check, outside the timed part.
        if (i < static_cast<std::size_t>(CHECKED_STEPS) && i < roTrace.vecFirstPlace.size()) {
            if (oPlain.BodyCount() != roTrace.vecBodyCount[i])
                ++roFigures.iBodyCountMismatches;
            // The plain world starts in the middle of a run: pairs touching already begin
            // again on its first step, so that step is left out.
            if (i > 0) {
                roFigures.lCheckedGameContacts += roTrace.vecContacts[i];
                roFigures.lCheckedPlainContacts += oPlain.ContactCallbacks() - iContactsBefore;
            }
            std::size_t uEnd = i + 1 < roTrace.vecFirstPlace.size() ? roTrace.vecFirstPlace[i + 1]
                                                                    : roTrace.vecPlaces.size();
            for (std::size_t k = roTrace.vecFirstPlace[i]; k < uEnd; ++k) {
                const TracePlace& roPlace = roTrace.vecPlaces[k];
                double dX = 0.0, dY = 0.0;
                if (!oPlain.PlaceOf(roPlace.iId, dX, dY)) {
                    roFigures.dWorstPlace = INFINITY;
                    continue;
                }
                double dOff = std::hypot(dX - roPlace.dX, dY - roPlace.dY);
                if (std::getenv("GAME_BENCH_WATCH") && dOff > 1.0)
                    std::printf("step %zu id %d: plain (%.2f, %.2f) game (%.2f, %.2f)\n", i,
                                roPlace.iId, dX, dY, roPlace.dX, roPlace.dY);
                roFigures.dWorstPlace = std::max(roFigures.dWorstPlace, dOff);
            }
        }
        ++i;
    }
    double dSteps = static_cast<double>(roState.iterations());
    roFigures.dPlainAllocations = static_cast<double>(uAllocations) / dSteps;
    roFigures.dPlainContacts = oPlain.ContactCallbacks() / dSteps;
    Report(roState, roFigures.vecPlain, roFigures.dPlainAllocations, roFigures.dPlainContacts);
}

void TeamSizes(benchmark::internal::Benchmark* poBench) {
    for (int iTeam : {1, 5, 20, 100})
        poBench->Arg(iTeam);
    poBench->Iterations(TIMED_STEPS)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_GameStep)->Apply(TeamSizes);
BENCHMARK(BM_PlainChipmunkStep)->Apply(TeamSizes);

// The usual table, then both sides per team size with the check and the ratio of medians.
class PairReporter : public benchmark::ConsoleReporter {
  public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%5s | %9s %9s %9s %9s | %8s %8s | %9s %9s | %s\n", "team", "game med",
                    "game p99", "plain med", "plain p99", "ratio", "p99 rat", "allocs/st",
                    "cont/st", "check");
        for (auto& [iTeam, roF] : g_mapFigures) {
            if (roF.vecGame.empty() || roF.vecPlain.empty())
                continue;
            double dGame = Percentile(roF.vecGame, 0.5) * 1e6;
            double dPlain = Percentile(roF.vecPlain, 0.5) * 1e6;
            double dGame99 = Percentile(roF.vecGame, 0.99) * 1e6;
            double dPlain99 = Percentile(roF.vecPlain, 0.99) * 1e6;
            double dContactGap = roF.lCheckedGameContacts == 0
                                     ? 0.0
                                     : std::fabs(static_cast<double>(roF.lCheckedPlainContacts -
                                                                     roF.lCheckedGameContacts)) /
                                           static_cast<double>(roF.lCheckedGameContacts);
            bool bEqual = roF.iBodyCountMismatches == 0 && dContactGap <= 0.01 &&
                          roF.dWorstPlace <= PLACE_TOLERANCE && roF.bPlayedThrough && roF.bSameRun;
            std::printf(
                "%5d | %9.2f %9.2f %9.2f %9.2f | %8.3f %8.3f | %9.3f %9.2f | %s: body counts off "
                "on %d steps, contacts %ld vs %ld (%.2f %%), worst place %.4f, played through "
                "%s, same run %s\n",
                iTeam, dGame, dGame99, dPlain, dPlain99, dGame / dPlain, dGame99 / dPlain99,
                roF.dGameAllocations, roF.dGameContacts, bEqual ? "equal" : "DIFFERENT",
                roF.iBodyCountMismatches, roF.lCheckedGameContacts, roF.lCheckedPlainContacts,
                100.0 * dContactGap, roF.dWorstPlace, roF.bPlayedThrough ? "yes" : "no",
                roF.bSameRun ? "yes" : "no");
            std::printf(
                "      | game steps with allocations %d of %zu; plain allocs per step %.3f; "
                "team %.1f on average, level %d at the end; physics inside the game "
                "step: median %.2f us, p99 %.2f us (ratio to plain %.3f)\n",
                roF.iGameStepsWithAllocations, roF.vecGame.size(), roF.dPlainAllocations,
                roF.dMeanTeam, roF.iLevelAtEnd, Percentile(roF.vecGamePhysics, 0.5) * 1e6,
                Percentile(roF.vecGamePhysics, 0.99) * 1e6,
                Percentile(roF.vecGamePhysics, 0.5) * 1e6 / dPlain);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    PairReporter oReporter;
    benchmark::RunSpecifiedBenchmarks(&oReporter);
    benchmark::Shutdown();
    return 0;
}
