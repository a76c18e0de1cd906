#pragma once

#include "platform/desktop/BotWorld.h"

// Chooses where the leader goes like a careful player: it looks a few drops ahead from the
// platform under the leader (off the left edge, off the right edge, or a short wait first),
// refuses any way that walks into a trap, falls through one while it fires, lands on nothing
// or is carried into the fence, and among the rest prefers the deepest landing reached
// soonest, with keys and partners on the way.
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

    // How far beyond an edge a walking leader leaves it and falls.
    static constexpr float kDropOffset = 30.0f;
    // The leader's half width and height as the traps see it.
    static constexpr float kHalfWidth = 18.0f;
    static constexpr float kHeight = 62.0f;

  private:
    // The best score reachable from standing on `platform` at x, t seconds from now.
    float explore(const BotWorld& world, int platform, float x, float t, int depth,
                  bool& safe) const;
    // Walking on `platform` from x to `toX` starting at t, then falling; the score of that leg
    // (without what follows), its landing platform, and when it lands.
    bool leg(const BotWorld& world, int platform, float x, float toX, float t, float& gain,
             int& landingOn, float& landingX, float& landingT) const;
    bool walkSafe(const BotWorld& world, const BotWorld::Box& box, float from, float to) const;
    float rewardsIn(const BotWorld& world, const BotWorld::Box& box) const;
};
