#include "platform/desktop/BotPlanner.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGravity = 1960.0f;
// How far the planner looks: drops from the platform under the leader.
constexpr int kDepth = 3;
// A short wait before leaving, when every way out is deadly right now.
constexpr float kWait = 0.35f;
// A way that kills scores this much below any safe one.
constexpr float kDeadly = 1.0e6f;
// The fence: a role touching the screen's top or bottom edge dies (the dead line is drawn
// 100 points beyond them but reaches 100 points to both sides).
constexpr float kFence = 0.0f;
constexpr float kFenceMargin = 15.0f;
// A landing this close to the bottom edge leaves no time to walk off before the fall ends
// there, and the fall itself is only estimated.
constexpr float kBottomMargin = 80.0f;
// How far past an edge a leader may already fall.
constexpr float kNearDrop = 5.0f;
// A push slower than this leaves a leader that holds nothing where it is.
constexpr float kStillDrift = 10.0f;
// Below this height a landing platform leaves little room under it.
constexpr float kLowLanding = 120.0f;

}  // namespace

bool BotPlanner::walkSafe(const BotWorld& world, const BotWorld::Box& box, float from,
                          float to) const {
    for (const BotWorld::Hazard& hazard : world.hazards) {
        if (world.immunity & BotWorld::kindImmunityBit(hazard.kind))
            continue;
        BotWorld::Box at = hazard.box;
        if (hazard.onScreen) {
            // The shaft, and the leader on it, rises under a trap pinned to the screen.
            at.bottom -= world.scrollSpeed * to;
        }
        if (at.overlaps(box) && hazard.deadlyBetween(from, to))
            return false;
    }
    return true;
}

float BotPlanner::rewardsIn(const BotWorld& world, const BotWorld::Box& box) const {
    float value = 0.0f;
    for (const BotWorld::Reward& reward : world.rewards) {
        if (reward.box.overlaps(box))
            value += reward.value;
    }
    return value;
}

bool BotPlanner::leg(const BotWorld& world, int platform, float x, float toX, float t,
                     float& gain, int& landingOn, float& landingX, float& landingT) const {
    const BotWorld::Platform& on = world.platforms[platform];
    const float speed = toX < x ? world.runSpeed - world.drift : world.runSpeed + world.drift;
    const float walkTime = std::fabs(toX - x) / std::max(30.0f, speed);
    BotWorld::Box walk;
    walk.left = std::min(x, toX) - kHalfWidth;
    walk.right = std::max(x, toX) + kHalfWidth;
    walk.bottom = on.top;
    walk.top = on.top + kHeight;
    const float leaveT = t + walkTime;
    // Carried into the fence above before reaching the edge.
    if (walk.top + world.scrollSpeed * leaveT > world.screenHeight + kFence - kFenceMargin)
        return false;
    if (!walkSafe(world, walk, t, leaveT))
        return false;
    gain = rewardsIn(world, walk);

    // The leader leaves the edge somewhere between just past it and the drop offset; both
    // ends of that stretch must fall onto the same platform.
    landingOn = world.landing(toX, on.top);
    const float nearX = toX < x ? on.left - kNearDrop : on.right + kNearDrop;
    if (landingOn < 0 || world.landing(nearX, on.top) != landingOn)
        return false;
    const BotWorld::Platform& below = world.platforms[landingOn];
    const float height = on.top - below.top;
    const float fallTime = std::sqrt(2.0f * height / kGravity) + 0.05f;
    BotWorld::Box fall;
    fall.left = toX - kHalfWidth;
    fall.right = toX + kHalfWidth;
    fall.bottom = below.top;
    fall.top = on.top + kHeight;
    landingT = leaveT + fallTime;
    if (below.top + world.scrollSpeed * landingT < -kFence + kBottomMargin)
        return false;
    if (!walkSafe(world, fall, leaveT, landingT))
        return false;
    gain += rewardsIn(world, fall);
    landingX = toX;
    return true;
}

float BotPlanner::explore(const BotWorld& world, int platform, float x, float t, int depth,
                          bool& safe) const {
    const BotWorld::Platform& on = world.platforms[platform];
    // Where the leader is, on screen, when it gets here: the lower the better, with some room
    // left under it for the next drop.
    float here = -(on.top + world.scrollSpeed * t);
    if (on.top + world.scrollSpeed * t < kLowLanding)
        here -= (kLowLanding - on.top - world.scrollSpeed * t) * 0.5f;
    safe = true;
    if (depth == 0)
        return here;
    float best = -kDeadly * 2;
    bool anySafe = false;
    for (bool left : {true, false}) {
        float toX = 0.0f;
        if (left) {
            if (on.left - kDropOffset < world.leftBound)
                continue;
            toX = on.left - kDropOffset;
        } else {
            if (on.right + kDropOffset > world.rightBound)
                continue;
            toX = on.right + kDropOffset;
        }
        float gain = 0.0f;
        int next = -1;
        float nextX = 0.0f;
        float nextT = 0.0f;
        if (!leg(world, platform, x, toX, t, gain, next, nextX, nextT))
            continue;
        bool deeperSafe = false;
        float value = gain + explore(world, next, nextX, nextT, depth - 1, deeperSafe);
        if (!deeperSafe) {
            // Reaching a platform with no way on yet is still better than a trap: more of
            // the shaft comes up by then. Worse than any way that stays open.
            value = gain + here - kDeadly / 2;
        }
        if (deeperSafe && !anySafe) {
            best = value;
            anySafe = true;
        } else if (deeperSafe == anySafe) {
            best = std::max(best, value);
        } else if (!anySafe) {
            best = std::max(best, value);
        }
    }
    if (!anySafe && depth > 1 && !on.crumbling) {
        // No way down yet: wait on the platform while that is safe and the fence is far, and
        // let the shaft bring the way down up.
        for (float wait : {0.5f, 1.0f, 2.0f, 3.0f}) {
            BotWorld::Box stand;
            stand.left = x - kHalfWidth;
            stand.right = x + kHalfWidth;
            stand.bottom = on.top;
            stand.top = on.top + kHeight;
            if (!walkSafe(world, stand, t, t + wait) ||
                stand.top + world.scrollSpeed * (t + wait) >
                    world.screenHeight + kFence - kFenceMargin) {
                break;
            }
            bool waitedSafe = false;
            float value = explore(world, platform, x, t + wait, 1, waitedSafe);
            if (waitedSafe) {
                best = value;
                anySafe = true;
                break;
            }
        }
    }
    safe = anySafe;
    if (best <= -kDeadly * 2)
        safe = false;
    return best;
}

BotPlanner::Choice BotPlanner::score(const BotWorld& world, Move move) const {
    Choice choice;
    choice.move = move;
    choice.score = -kDeadly * 4;
    const int platform = world.standing();
    if (platform < 0)
        return choice;
    const BotWorld::Platform& on = world.platforms[platform];
    const float x = world.leaderX;
    bool safe = false;
    float value = -kDeadly * 4;
    if (move != Move::Stay) {
        float toX = 0.0f;
        if (move == Move::Left) {
            if (on.left - kDropOffset < world.leftBound)
                return choice;
            toX = on.left - kDropOffset;
        } else {
            if (on.right + kDropOffset > world.rightBound)
                return choice;
            toX = on.right + kDropOffset;
        }
        float gain = 0.0f;
        int next = -1;
        float nextX = 0.0f;
        float nextT = 0.0f;
        if (!leg(world, platform, x, toX, 0.0f, gain, next, nextX, nextT))
            return choice;
        value = gain + explore(world, next, nextX, nextT, kDepth - 1, safe);
    } else if (std::fabs(world.drift) > kStillDrift) {
        // A tilting platform carries a leader that holds nothing toward its low edge.
        BotWorld carried = world;
        carried.runSpeed = 0.0f;
        Choice drifting = score(carried, world.drift < 0 ? Move::Left : Move::Right);
        drifting.move = Move::Stay;
        return drifting;
    } else {
        if (on.crumbling)
            return choice;
        BotWorld::Box stand;
        stand.left = x - kHalfWidth;
        stand.right = x + kHalfWidth;
        stand.bottom = on.top;
        stand.top = on.top + kHeight;
        if (!walkSafe(world, stand, 0.0f, kWait) ||
            stand.top + world.scrollSpeed * kWait > world.screenHeight + kFence - kFenceMargin) {
            return choice;
        }
        value = explore(world, platform, x, kWait, kDepth, safe);
        // Waiting is for when going now is worse, not a tie-break.
        value -= 5.0f;
    }
    if (!safe)
        value -= kDeadly / 2;
    choice.score = value;
    choice.safe = safe;
    return choice;
}

BotPlanner::Choice BotPlanner::choose(const BotWorld& world) const {
    Choice best;
    best.score = -kDeadly * 4;
    for (Move move : {Move::Left, Move::Right, Move::Stay}) {
        Choice choice = score(world, move);
        if (choice.score > best.score)
            best = choice;
    }
    if (best.score <= -kDeadly * 4)
        best.move = Move::Stay;
    return best;
}
