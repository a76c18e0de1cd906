#pragma once

#include <vector>

// What the careful bot sees of a run at one frame, in world points (y up), everything the
// scroll layer carries measured where it is now. Read from the running game by
// BotWorld::read; the planner works on this copy only, so it can be fed a made-up world.
struct BotWorld {
    struct Box {
        float left = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        float top = 0.0f;
        bool overlaps(const Box& other) const {
            return left < other.right && other.left < right && bottom < other.top &&
                   other.bottom < top;
        }
    };
    struct Platform {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        bool crumbling = false;  // bricks that fall soon after the leader lands on them
        bool tilting = false;    // pushes the leader toward one edge
    };
    // Deadly while any of its windows (seconds from now) is open; `always` for traps that
    // kill whenever touched (spikes, mines, a pressure plate).
    struct Hazard {
        Box box;
        int kind = 0;  // the trap table's kind
        bool always = false;
        float windows[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
        int windowCount = 0;
        // Pinned to the screen rather than the shaft (a falling fireball).
        bool onScreen = false;
        bool deadlyBetween(float from, float to) const;
    };
    struct Reward {
        Box box;
        float value = 0.0f;
    };

    float leaderX = 0.0f;
    float leaderY = 0.0f;  // the leader's origin, about half its height above its feet
    bool leaderFalling = false;
    float runSpeed = 200.0f;     // the leader's walking speed, points per second
    float scrollSpeed = 100.0f;  // the shaft's speed upward, points per second
    float drift = 0.0f;          // a tilting platform's push on the leader, points per second
    // How long the last follower takes to reach where the leader is now, in seconds: the
    // followers walk the leader's path that much later, carried that much higher.
    float trail = 0.0f;
    float leftBound = 75.0f;  // the leader's walking limits
    float rightBound = 565.0f;
    float screenHeight = 1136.0f;
    // The widest half box and the tallest box of the team: where the leader passes, every
    // follower passes later.
    float halfWidth = 12.0f;
    float height = 62.0f;
    int immunity = 0;  // trap immunity bits every role of the team has
    std::vector<Platform> platforms;
    std::vector<Hazard> hazards;
    std::vector<Reward> rewards;

    // The platform the leader stands on, or -1.
    int standing() const;
    // The first platform below `from` that a body dropped at x lands on, or -1: `reach` is
    // how far beyond a platform's edges the body's centre may be (negative: how far inside it
    // must be).
    int landing(float x, float from, float reach) const;

    // Joins pieces that touch at the same height (a row of bricks) into one platform.
    void mergePlatforms();
    // The leader's immunity bit that resists a trap kind (0 for none).
    static int kindImmunityBit(int kind);
    // Reads the running main scene; false when there is no run to read.
    static bool read(BotWorld& out);
};
