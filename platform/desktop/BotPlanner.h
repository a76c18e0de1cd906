#pragma once

#include "platform/desktop/BotWorld.h"

// Chooses where the leader goes like a careful player: it looks a few drops ahead from the
// platform under the leader (off the left edge, off the right edge, or a short wait first),
// weighs what each way risks (walking into a trap, falling through one while it fires,
// landing on nothing or too low, being carried into the fence) and among the safest prefers
// the lowest landing reached soonest, with keys and partners on the way. When every way is
// risky it still takes the least risky one: waiting for a certain death is never chosen over
// a likely one.
class BotPlanner {
  public:
    enum class Move { Stay, Left, Right };

    struct Choice {
        Move move = Move::Stay;
        float score = 0.0f;
        bool safe = false;
    };

    // The best first move from the platform under the leader (Stay when it stands on none).
    Choice choose(const BotWorld& world) const;
    // What one first move is worth; a move that cannot be made scores lowest and is unsafe.
    Choice score(const BotWorld& world, Move move) const;

    // A walking leader falls once its centre is between these distances past an edge (its box
    // no longer touches the platform), and falls straight down from there.
    static constexpr float kDropNear = 10.0f;
    static constexpr float kDropFar = 23.0f;
    // What a sure death costs; other risks cost a part of it.
    static constexpr float kDeath = 1.0e6f;

  private:
    // The best value reachable from standing on `platform` at x, t seconds from now; `risk`
    // is what that best way risks.
    float explore(const BotWorld& world, int platform, float x, float t, int depth,
                  float& risk) const;
    // Walking on `platform` from x to `toX` starting at t, then falling: what it collects, what
    // it risks, where and when it lands (-1: on nothing).
    void leg(const BotWorld& world, int platform, float x, float toX, float t, float& gain,
             float& risk, int& landingOn, float& landingT) const;
    // Waiting on the platform from t to `until`: what it risks.
    float waitRisk(const BotWorld& world, int platform, float x, float t, float until) const;
    // The risk of the first trap the box meets while it is deadly between the two times.
    float trapRisk(const BotWorld& world, const BotWorld::Box& box, float from, float to) const;
    float rewardsIn(const BotWorld& world, const BotWorld::Box& box) const;
    // Where the leader leaves the platform on that side, false when a wall is in the way.
    bool exitOf(const BotWorld& world, const BotWorld::Platform& on, bool left, float& toX) const;
};
