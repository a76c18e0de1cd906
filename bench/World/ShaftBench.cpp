// The shaft's per-step cost and its heap traffic, on the game's own content.
//
// The world is the one the game builds: table managers, clock and speed managers, a scene with
// a physics world stepped only by hand, the work-frame root, the scroll layer, the item pools
// and the segment controller, at the highest scroll speed. After a warm-up that unlocks every
// segment row and fills the pools, each benchmark step scrolls, recycles and fills (the speed
// manager's step) and then steps physics, as the time manager does; the two halves are timed
// apart. The allocation count covers whole game steps: operator new (engine and game code) and
// the C allocator calls made besides (Chipmunk's own).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/World/SegmentControler.h"
#include "bench/support/HeapCounter.h"
#include "bench/support/NewCounter.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "tools/common/GameStage.h"

#ifndef CRYPTRAIL_RESOURCE_DIR
#define CRYPTRAIL_RESOURCE_DIR "Resources"
#endif

namespace {

const int WARM_UP_STEPS = 120000;

// The game's world around the segment controller, built once for every benchmark.
struct ShaftWorld {
    GameStage* poStage = nullptr;
    engine::Scene* poScene = nullptr;
    SegmentControler* poControler = nullptr;

    void Build() {
        GameStageOptions oOptions;
        oOptions.strName = "shaft-bench";
        oOptions.strResourceRoot = CRYPTRAIL_RESOURCE_DIR;
        oOptions.oSeed = 1;
        poStage = new GameStage(oOptions);
        PlayAreaOptions oArea;
        oArea.oGravity = engine::Vec2(0.0f, -980.0f);
        oArea.bSegmentControler = true;
        poStage->BuildPlayArea(oArea);
        poScene = poStage->GetScene();
        poControler = poStage->GetSegmentControler();
        MyPlayerDataMgr::GetInstance()->SetThemeType(ThemeType_1);
        // Every partner kind of the theme, as the role table announces them in the game.
        MyOriginDataMgr::GetInstance()->InitRandomList(ThemeType_1, 0xFFFF);
        MyGameStateMgr::GetInstance()->ChangGameState(GameState_Wait);
        MyGameStateMgr::GetInstance()->ChangGameState(GameState_Start);
        MySpeedMgr::GetInstance()->_usSpeed = MySetUp::_FS_MAX_SPEED;
        for (int i = 0; i < WARM_UP_STEPS; ++i)
            GameStep();
    }

    // One game step as the time manager makes it, without the rest of the engine's frame.
    void GameStep() {
        MySpeedMgr::GetInstance()->UpdateSpeed(MySetUp::_TIME_SPEED);
        poScene->getPhysicsWorld()->step(MySetUp::_TIME_SPEED);
        engine::AutoreleasePool::getInstance().drain();
    }

    std::size_t PooledSegments() const {
        std::size_t uCount = 0;
        for (const auto& roEntry : MyItemMgr::GetInstance()->GetWallSegmentMap())
            uCount += roEntry.second.size();
        for (const auto& roEntry : MyItemMgr::GetInstance()->GetRoadSegmentMap())
            uCount += roEntry.second.size();
        return uCount;
    }
};

ShaftWorld& World() {
    static ShaftWorld* s_poWorld = nullptr;
    if (!s_poWorld) {
        s_poWorld = new ShaftWorld();
        s_poWorld->Build();
    }
    return *s_poWorld;
}

// Scroll + recycle + fill, timed apart from the physics step of the same world.
void BM_ShaftStep(benchmark::State& roState) {
    ShaftWorld& roWorld = World();
    using Clock = std::chrono::steady_clock;
    double dBookkeeping = 0.0;
    double dPhysics = 0.0;
    for (auto _ : roState) {
        Clock::time_point oStart = Clock::now();
        MySpeedMgr::GetInstance()->UpdateSpeed(MySetUp::_TIME_SPEED);
        Clock::time_point oMiddle = Clock::now();
        roWorld.poScene->getPhysicsWorld()->step(MySetUp::_TIME_SPEED);
        Clock::time_point oEnd = Clock::now();
        engine::AutoreleasePool::getInstance().drain();
        double dFirst = std::chrono::duration<double>(oMiddle - oStart).count();
        double dSecond = std::chrono::duration<double>(oEnd - oMiddle).count();
        dBookkeeping += dFirst;
        dPhysics += dSecond;
        roState.SetIterationTime(dFirst + dSecond);
    }
    double dSteps = static_cast<double>(roState.iterations());
    roState.counters["bookkeeping_ns"] = dBookkeeping / dSteps * 1e9;
    roState.counters["physics_ns"] = dPhysics / dSteps * 1e9;
    roState.counters["bookkeeping_pct"] = 100.0 * dBookkeeping / dPhysics;
    roState.counters["bodies"] =
        static_cast<double>(roWorld.poScene->getPhysicsWorld()->getAllBodies().size());
    roState.counters["segments"] =
        static_cast<double>(roWorld.poControler->GetWallQueue().GetCount() +
                            roWorld.poControler->GetRoadQueue().GetCount());
}
BENCHMARK(BM_ShaftStep)->UseManualTime()->Iterations(30000);

// Heap allocations per warm game step; the pools must not grow meanwhile.
void BM_ShaftSteadyAllocations(benchmark::State& roState) {
    ShaftWorld& roWorld = World();
    std::size_t uPooled = roWorld.PooledSegments();
    std::size_t uNew = 0;
    std::size_t uC = 0;
    int iSteps = 0;
    int iStepsWithNew = 0;
    for (auto _ : roState) {
        std::size_t uNewBefore = newCount();
        std::size_t uMallocBefore = cAllocCount();
        roWorld.GameStep();
        std::size_t uNewInStep = newCount() - uNewBefore;
        uNew += uNewInStep;
        uC += cAllocCount() - uMallocBefore;
        iStepsWithNew += uNewInStep > 0 ? 1 : 0;
        ++iSteps;
    }
    // Laying and ending segments allocates nothing once warm: node walks reuse one stack, the
    // scheduler keeps paused idle targets in a table that only grows, timers are named by view.
    roState.counters["steps_with_new"] = static_cast<double>(iStepsWithNew);
    roState.counters["new_per_step"] = static_cast<double>(uNew) / iSteps;
    roState.counters["new_total"] = static_cast<double>(uNew);
    roState.counters["chipmunk_c_alloc_total"] = static_cast<double>(uC);
    roState.counters["pool_growth"] =
        static_cast<double>(roWorld.PooledSegments()) - static_cast<double>(uPooled);
}
BENCHMARK(BM_ShaftSteadyAllocations)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
