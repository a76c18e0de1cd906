/*
 * Reports item pool sizes and process memory at regular steps of game time. beforeFrame() checks
 * the director's frame count and, when a period is complete, combines fresh measurements with the
 * totals of the run report into one line.
 */
#include "platform/desktop/SoakStats.h"

#include <unistd.h>

#include "Classes/Items/MyItemMgr.h"
#include "engine/scene/Director.h"
#include "platform/desktop/RunReport.h"

namespace {

// Sums the sizes of the containers held as map values, not the number of keys.
template <typename Map>
std::size_t countPooled(const Map& pools) {
    std::size_t count = 0;
    for (const auto& pool : pools)
        count += pool.second.size();
    return count;
}

}  // namespace

PoolSizes SoakStats::measurePools() {
    const MyItemMgr* items = MyItemMgr::GetInstance();
    PoolSizes sizes;
    sizes.segments =
        countPooled(items->GetWallSegmentMap()) + countPooled(items->GetRoadSegmentMap());
    sizes.traps = countPooled(items->GetTrapMap());
    sizes.pickups = items->GetMoneyList().size() + countPooled(items->GetOriginMap()) +
                    (items->GetTreasureItem() ? 1 : 0);
    sizes.effects = items->GetNinjaAnimList().size();
    for (DeadAnimType kind : {DeadAnimType_Fire, DeadAnimType_Electric, DeadAnimType_Cream,
                              DeadAnimType_GoHeaven, DeadAnimType_Web}) {
        sizes.effects += items->GetDeadAnimList(kind).size();
    }
    return sizes;
}

// The second field of statm is the resident size in pages: 25000 pages of 4096 bytes give 25000 *
// 4 = 100000 KiB.
long SoakStats::residentKiB() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long pages = 0;
    long resident = 0;
    int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

void SoakStats::beforeFrame() {
    unsigned long long frames = engine::Director::getInstance().getTotalFrames();
    // The first test also keeps the modulo from dividing by zero. A period of 10 seconds is 600
    // frames, so lines appear at frames 600, 1200 and so on, but not at 0.
    if (everyFrames_ <= 0 || frames == 0 || frames % everyFrames_ != 0)
        return;
    PoolSizes pools = measurePools();
    std::fprintf(out_,
                 "stats t=%llus frames=%llu runs=%ld floors=%ld best=%d pools=%zu (segments %zu "
                 "traps %zu pickups %zu effects %zu) rss=%ldKiB\n",
                 frames / 60, frames, report_.finishedRuns(), report_.totalFloors(),
                 report_.bestFloors(), pools.total(), pools.segments, pools.traps, pools.pickups,
                 pools.effects, residentKiB());
    // Lets a reader at the other end of a pipe see each line at once.
    std::fflush(out_);
}
