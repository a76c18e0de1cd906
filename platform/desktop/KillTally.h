#pragma once

#include <array>
#include <vector>

#include "platform/desktop/BotWorld.h"

// Counts a run's deaths by what caused them. The game counts kills in three groups (spikes and
// mines; beams, flames and arrows; ghosts and fireballs) and deaths at the fence; when a
// group's counter rises, the kill goes to the nearest trap of that group as the last frame saw
// it, next to the roles as they stood then; a death at the fence goes to the edge nearest to a
// role then.
class KillTally {
  public:
    enum Cause {
        Cause_Thorn,
        Cause_Landmine,
        Cause_Trigger,
        Cause_Laser,
        Cause_Ghost,
        Cause_FlameThrower,
        Cause_Arrow,
        Cause_FireBall,
        Cause_FenceTop,     // carried into the top edge
        Cause_FenceBottom,  // fallen out of the bottom edge
        Cause_Count
    };
    static const char* name(int cause);
    static int causeOfKind(int kind);

    // The counters a new run starts from.
    void startRun();
    // Before each frame of play (and the first after it): what changed since the last one,
    // then this frame's picture; a null world (the run just ended) keeps the last picture.
    void observe(const BotWorld* world, const std::vector<float>& roleXs,
                 const std::vector<float>& roleYs);
    // The parts of observe, without the game: remembers the roles and traps of a frame, and
    // gives out kills by the rises of the three groups' and the fence's counters since then.
    void see(const BotWorld& world, const std::vector<float>& roleXs,
             const std::vector<float>& roleYs);
    void attribute(const std::array<int, 4>& rises);

    const std::array<long, Cause_Count>& totals() const { return totals_; }

  private:
    std::array<unsigned, 4> last_{};
    bool haveLast_ = false;
    std::vector<BotWorld::Hazard> hazards_;
    std::vector<float> roleXs_;
    std::vector<float> roleYs_;
    float screenHeight_ = 1136.0f;
    std::array<long, Cause_Count> totals_{};
};
