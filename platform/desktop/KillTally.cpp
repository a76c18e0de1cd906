/*
 * Turns rises of the game's death counters into totals per cause. Each observe compares the
 * counters with those of the call before, gives any rise to attribute, and only then lets see
 * store the new frame, so a kill is matched against the picture from before it happened. The
 * totals run on across runs, while startRun drops the remembered counters and traps.
 */
#include "platform/desktop/KillTally.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Items/Surprise.h"

namespace {

// The kinds each of the game's kill counters covers, the cause counted when none is in sight.
struct Group {
    int kinds[4];
    int count;
    int fallback;
};
// Indexed like the first three counters in observe: thorns and mines, devices, ghosts and
// fireballs. The order of the two must stay the same.
const Group kGroups[3] = {
    {{TrapType_Thorn, TrapType_Landmine}, 2, KillTally::Cause_Thorn},
    {{TrapType_Trigger, TrapType_Laser, TrapType_FlameThrower, TrapType_Arrow},
     4,
     KillTally::Cause_Laser},
    {{TrapType_Ghost, TrapType_FireBall}, 2, KillTally::Cause_Ghost},
};

// Distance from a point to the nearest edge of a box, 0 inside it. With left 10 and right 20, x =
// 25 gives dx = 5 and x = 15 gives dx = 0.
float distanceTo(const BotWorld::Box& box, float x, float y) {
    const float dx = std::max({box.left - x, 0.0f, x - box.right});
    const float dy = std::max({box.bottom - y, 0.0f, y - box.top});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

const char* KillTally::name(int cause) {
    // In the order of the Cause enum, which indexes it.
    static const char* const kNames[Cause_Count] = {
        "thorn",        "landmine", "trigger",  "laser",     "ghost",
        "flamethrower", "arrow",    "fireball", "fence-top", "fence-bottom"};
    return cause >= 0 && cause < Cause_Count ? kNames[cause] : "unknown";
}

int KillTally::causeOfKind(int kind) {
    switch (kind) {
        case TrapType_Thorn:
            return Cause_Thorn;
        case TrapType_Landmine:
            return Cause_Landmine;
        case TrapType_Trigger:
            return Cause_Trigger;
        case TrapType_Laser:
            return Cause_Laser;
        case TrapType_Ghost:
            return Cause_Ghost;
        case TrapType_FlameThrower:
            return Cause_FlameThrower;
        case TrapType_Arrow:
            return Cause_Arrow;
        case TrapType_FireBall:
            return Cause_FireBall;
        default:
            return -1;
    }
}

// Without a previous reading the next observe only records the counters, so those left from
// another run are not counted as kills.
void KillTally::startRun() {
    haveLast_ = false;
    hazards_.clear();
}

// Nothing remembered changes between kills, so two kills of one group in the same frame get the
// same cause. The group's fallback stands when no trap of its kinds or no role was seen.
void KillTally::attribute(const std::array<int, 4>& rises) {
    for (int group = 0; group < 3; ++group) {
        for (int kill = 0; kill < rises[group]; ++kill) {
            int cause = kGroups[group].fallback;
            float nearest = std::numeric_limits<float>::max();
            for (const BotWorld::Hazard& hazard : hazards_) {
                const int* kinds = kGroups[group].kinds;
                if (std::find(kinds, kinds + kGroups[group].count, hazard.kind) ==
                    kinds + kGroups[group].count) {
                    continue;
                }
                for (std::size_t i = 0; i < roleXs_.size(); ++i) {
                    const float distance = distanceTo(hazard.box, roleXs_[i], roleYs_[i]);
                    if (distance < nearest) {
                        nearest = distance;
                        // Every kind listed in kGroups has a cause, so this is never -1 and can
                        // index totals_.
                        cause = causeOfKind(hazard.kind);
                    }
                }
            }
            ++totals_[cause];
        }
    }
    // The role closest to either edge decides. At height 1136 a role at y = 1100 is 36 from the
    // top and 1100 from the bottom, so the death counts as fence-top. An exact tie goes to the
    // top, and with no roles the bottom is taken.
    for (int death = 0; death < rises[3]; ++death) {
        float nearest = std::numeric_limits<float>::max();
        int cause = Cause_FenceBottom;
        for (float y : roleYs_) {
            if (screenHeight_ - y < nearest) {
                nearest = screenHeight_ - y;
                cause = Cause_FenceTop;
            }
            if (y < nearest) {
                nearest = y;
                cause = Cause_FenceBottom;
            }
        }
        ++totals_[cause];
    }
}

void KillTally::observe(const BotWorld* world, const std::vector<float>& roleXs,
                        const std::vector<float>& roleYs) {
    const MyPlayerDataMgr* player = MyPlayerDataMgr::GetInstance();
    const std::array<unsigned, 4> now = {player->_usThornMineKills, player->_usDeviceKills,
                                         player->_usGhostFireballKills, player->_usDeadCount};
    if (haveLast_) {
        std::array<int, 4> rises{};
        bool any = false;
        for (int i = 0; i < 4; ++i) {
            // A counter that fell counts as no rise, which also keeps the unsigned subtraction
            // from wrapping: 5 to 7 gives 2, 5 to 0 gives 0.
            rises[i] = now[i] > last_[i] ? static_cast<int>(now[i] - last_[i]) : 0;
            any = any || rises[i] > 0;
        }
        if (any)
            attribute(rises);
    }
    last_ = now;
    haveLast_ = true;
    if (world)
        see(*world, roleXs, roleYs);
}

// roleXs and roleYs are parallel, one pair per role; attribute reads both with the same index.
void KillTally::see(const BotWorld& world, const std::vector<float>& roleXs,
                    const std::vector<float>& roleYs) {
    hazards_ = world.hazards;
    screenHeight_ = world.screenHeight;
    roleXs_ = roleXs;
    roleYs_ = roleYs;
}
