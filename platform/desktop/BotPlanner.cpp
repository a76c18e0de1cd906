#include "platform/desktop/BotPlanner.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGravity = 1960.0f;
// How far the planner looks: drops from the platform under the leader.
constexpr int kDepth = 3;
// Risks further ahead count less: the world will have changed by then.
constexpr float kAheadWeight = 0.6f;
// A short wait before leaving.
constexpr float kWait = 0.35f;
// Longer waits considered further ahead, for the way down to come up.
constexpr float kWaits[] = {0.5f, 1.0f, 2.0f, 3.0f};
// The fence: a role touching the screen's top or bottom edge dies (the dead line is drawn
// 100 points beyond them but reaches 100 points to both sides).
constexpr float kTopMargin = 15.0f;
// A landing this close to the bottom edge leaves no time to walk off before the fall ends
// there, and the fall itself is only estimated.
constexpr float kBottomMargin = 80.0f;
// A falling leader surely lands on a platform when its centre is this far inside the edges,
// and may land on one when it is up to this far outside.
constexpr float kSureCatch = 6.0f;
constexpr float kCornerCatch = 20.0f;
// A push slower than this leaves a leader that holds nothing where it is.
constexpr float kStillDrift = 10.0f;
// The run lasts as long as the team does and the shaft brings the floors at its own speed:
// the safest place is where the most of the shaft is in sight below and the fence is far
// above.
constexpr float kBestHeight = 500.0f;
// Below this height a landing platform leaves little room under it.
constexpr float kLowLanding = 120.0f;
// Parts of a sure death: a trap that fires on the way, a drop that may land elsewhere.
constexpr float kTrapRisk = 0.5f;
constexpr float kSureTrapRisk = 0.9f;
constexpr float kUnsureLandingRisk = 0.2f;

}  // namespace

bool BotPlanner::exitOf(const BotWorld& world, const BotWorld::Platform& on, bool left,
                        float& toX) const {
    toX = left ? on.left - kDropFar : on.right + kDropFar;
    return left ? on.left - kDropFar >= world.leftBound : on.right + kDropFar <= world.rightBound;
}

float BotPlanner::trapRisk(const BotWorld& world, const BotWorld::Box& box, float from,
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
            return kDeath * (hazard.always ? kSureTrapRisk : kTrapRisk);
    }
    return 0.0f;
}

float BotPlanner::rewardsIn(const BotWorld& world, const BotWorld::Box& box) const {
    float value = 0.0f;
    for (const BotWorld::Reward& reward : world.rewards) {
        if (reward.box.overlaps(box))
            value += reward.value;
    }
    return value;
}

float BotPlanner::waitRisk(const BotWorld& world, int platform, float x, float t,
                           float until) const {
    const BotWorld::Platform& on = world.platforms[platform];
    // Bricks fall, and a tilting platform pushes a leader that holds nothing off its edge.
    if (on.crumbling || on.tilting)
        return kDeath * kTrapRisk;
    if (on.top + world.height + world.scrollSpeed * until > world.screenHeight - kTopMargin)
        return kDeath;
    BotWorld::Box stand;
    stand.left = x - world.halfWidth;
    stand.right = x + world.halfWidth;
    stand.bottom = on.top;
    stand.top = on.top + world.height;
    return trapRisk(world, stand, t, until);
}

void BotPlanner::leg(const BotWorld& world, int platform, float x, float toX, float t, float& gain,
                     float& risk, int& landingOn, float& landingT) const {
    const BotWorld::Platform& on = world.platforms[platform];
    gain = 0.0f;
    risk = 0.0f;
    landingOn = -1;
    const float speed = toX < x ? world.runSpeed - world.drift : world.runSpeed + world.drift;
    const float leaveT = t + std::fabs(toX - x) / std::max(30.0f, speed);
    BotWorld::Box walk;
    walk.left = std::min(x, toX) - world.halfWidth;
    walk.right = std::max(x, toX) + world.halfWidth;
    walk.bottom = on.top;
    walk.top = on.top + world.height;
    // Carried into the fence above before reaching the edge.
    if (walk.top + world.scrollSpeed * leaveT > world.screenHeight - kTopMargin) {
        risk = kDeath;
        return;
    }
    // The followers leave the same edge later, higher up.
    if (walk.top + world.scrollSpeed * (leaveT + world.trail) > world.screenHeight - kTopMargin)
        risk = kDeath * kTrapRisk;
    risk = std::max(risk, trapRisk(world, walk, t, leaveT));
    gain = rewardsIn(world, walk);

    // The leader leaves the edge somewhere between just past it and the drop offset, and a
    // falling box may catch a platform by its corner: the drop is sure when every end of that
    // stretch, with or without the corners, comes down on the same platform.
    const float nearX = toX < x ? on.left - kDropNear : on.right + kDropNear;
    const int sureFar = world.landing(toX, on.top, -kSureCatch);
    const int sureNear = world.landing(nearX, on.top, -kSureCatch);
    const int cornerFar = world.landing(toX, on.top, kCornerCatch);
    const int cornerNear = world.landing(nearX, on.top, kCornerCatch);
    landingOn = sureFar >= 0 ? sureFar : cornerFar;
    if (landingOn < 0) {
        risk = kDeath;
        return;
    }
    if (sureNear != sureFar || cornerFar != sureFar || cornerNear != sureFar)
        risk = std::max(risk, kDeath * kUnsureLandingRisk);
    const BotWorld::Platform& below = world.platforms[landingOn];
    const float height = on.top - below.top;
    const float fallTime = std::sqrt(2.0f * height / kGravity) + 0.05f;
    landingT = leaveT + fallTime;
    const float landedAt = below.top + world.scrollSpeed * landingT;
    if (landedAt < 0.0f) {
        risk = kDeath;
        return;
    }
    if (landedAt < kBottomMargin)
        risk = std::max(risk, kDeath * kTrapRisk * (kBottomMargin - landedAt) / kBottomMargin);
    BotWorld::Box fall;
    fall.left = std::min(toX, nearX) - world.halfWidth;
    fall.right = std::max(toX, nearX) + world.halfWidth;
    fall.bottom = below.top;
    fall.top = on.top + world.height;
    risk = std::max(risk, trapRisk(world, fall, leaveT, landingT));
    gain += rewardsIn(world, fall);
}

float BotPlanner::explore(const BotWorld& world, int platform, float x, float t, int depth,
                          float& risk) const {
    const BotWorld::Platform& on = world.platforms[platform];
    // Where the leader is, on screen, when it gets here: the lower the better, with some room
    // left under it for the next drop.
    const float height = on.top + world.scrollSpeed * t;
    float here = -std::fabs(height - kBestHeight);
    if (height < kLowLanding)
        here -= (kLowLanding - height) * 0.5f;
    risk = 0.0f;
    if (depth == 0)
        return here;
    float best = 0.0f;
    bool found = false;
    auto consider = [&](float value, float wayRisk) {
        if (!found || value - wayRisk > best - risk) {
            best = value;
            risk = wayRisk;
            found = true;
        }
    };
    for (bool left : {true, false}) {
        float toX = 0.0f;
        if (!exitOf(world, on, left, toX))
            continue;
        float gain = 0.0f, legRisk = 0.0f, nextT = 0.0f;
        int next = -1;
        leg(world, platform, x, toX, t, gain, legRisk, next, nextT);
        if (next < 0) {
            consider(here, legRisk);
            continue;
        }
        float aheadRisk = 0.0f;
        const float value = gain + explore(world, next, toX, nextT, depth - 1, aheadRisk);
        consider(value, std::max(legRisk, aheadRisk * kAheadWeight));
    }
    if (depth > 1 && (!found || risk > 0.0f)) {
        // Wait on the platform and let the shaft bring a way down up.
        for (float wait : kWaits) {
            const float standRisk = waitRisk(world, platform, x, t, t + wait);
            if (standRisk >= kDeath)
                break;
            float aheadRisk = 0.0f;
            const float value = explore(world, platform, x, t + wait, 1, aheadRisk);
            consider(value, std::max(standRisk, aheadRisk));
            if (risk == 0.0f)
                break;
        }
    }
    if (!found) {
        // Nowhere to go and nothing to wait for: the fence comes.
        risk = kDeath;
        return here;
    }
    return best;
}

BotPlanner::Choice BotPlanner::score(const BotWorld& world, Move move) const {
    Choice choice;
    choice.move = move;
    choice.score = -kDeath * 8;
    const int platform = world.standing();
    if (platform < 0)
        return choice;
    const BotWorld::Platform& on = world.platforms[platform];
    const float x = world.leaderX;
    float value = 0.0f;
    float risk = 0.0f;
    if (move != Move::Stay) {
        float toX = 0.0f;
        if (!exitOf(world, on, move == Move::Left, toX))
            return choice;
        float gain = 0.0f, legRisk = 0.0f, nextT = 0.0f;
        int next = -1;
        leg(world, platform, x, toX, 0.0f, gain, legRisk, next, nextT);
        float aheadRisk = 0.0f;
        value = gain + (next < 0 ? 0.0f : explore(world, next, toX, nextT, kDepth - 1, aheadRisk));
        risk = std::max(legRisk, aheadRisk * kAheadWeight);
    } else if (std::fabs(world.drift) > kStillDrift) {
        // A tilting platform carries a leader that holds nothing toward its low edge.
        BotWorld carried = world;
        carried.runSpeed = 0.0f;
        Choice drifting = score(carried, world.drift < 0 ? Move::Left : Move::Right);
        drifting.move = Move::Stay;
        return drifting;
    } else {
        const float standRisk = waitRisk(world, platform, x, 0.0f, kWait);
        float aheadRisk = 0.0f;
        value = explore(world, platform, x, kWait, kDepth, aheadRisk);
        risk = std::max(standRisk, aheadRisk);
        // Waiting is for when going now is worse, not a tie-break.
        value -= 5.0f;
    }
    choice.score = value - risk;
    choice.safe = risk == 0.0f;
    return choice;
}

BotPlanner::Choice BotPlanner::choose(const BotWorld& world) const {
    Choice best;
    best.score = -kDeath * 8;
    for (Move move : {Move::Left, Move::Right, Move::Stay}) {
        Choice choice = score(world, move);
        if (choice.score > best.score)
            best = choice;
    }
    return best;
}
