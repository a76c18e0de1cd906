#pragma once

#include <vector>

#include "platform/desktop/BotPlanner.h"
#include "platform/desktop/BotWorld.h"

// The shaft as a map of ways down: from each platform the leader can walk off either edge
// and fall straight onto the platform under it. The scroll moves every platform alike, so
// the map holds for as long as the platforms are in sight: what it tells is how deep each
// platform leads (the lowest platform reachable from it by falls), which shows walled-in
// platforms and dead ends long before the fence arrives.
class BotRoute {
  public:
    struct Exit {
        bool open = false;   // the leader can walk that far (no wall in the way)
        int landing = -1;    // the platform the fall comes down on, -1: nothing in sight
        bool deadly = false;  // the fall goes through a trap that always kills
    };

    explicit BotRoute(const BotWorld& world);

    // The lowest platform top reachable from a platform, walking off edges and falling.
    float reach(int platform) const { return reach_[static_cast<std::size_t>(platform)]; }
    const Exit& exit(int platform, bool left) const {
        return (left ? left_ : right_)[static_cast<std::size_t>(platform)];
    }
    // The way from the platform under the leader that leads deepest, kept back while its
    // landing would still come too near the bottom edge: Left, Right or Stay.
    BotPlanner::Move choose() const;

  private:
    bool walkIsDeadly(int platform, float fromX, float toX) const;

    const BotWorld& world_;
    std::vector<Exit> left_;
    std::vector<Exit> right_;
    std::vector<float> reach_;
};
