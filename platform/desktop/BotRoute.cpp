#include "platform/desktop/BotRoute.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kGravity = 1960.0f;
// A fall whose end is this near the bottom edge (or below it) kills or leaves no time.
constexpr float kBottomMargin = 90.0f;
// The top edge: a leader carried this near it must leave whatever the way.
constexpr float kTopMargin = 60.0f;
// A falling leader surely lands on a platform when its centre is this far inside the edges.
constexpr float kSureCatch = 6.0f;
// What a way through a trap that always kills costs, in points of depth.
constexpr float kDeadlyCost = 5000.0f;

bool overlapsDeadly(const BotWorld& world, const BotWorld::Box& box) {
    for (const BotWorld::Hazard& hazard : world.hazards) {
        if (!hazard.always || (world.immunity & BotWorld::kindImmunityBit(hazard.kind)))
            continue;
        if (hazard.box.overlaps(box))
            return true;
    }
    return false;
}

}  // namespace

BotRoute::BotRoute(const BotWorld& world) : world_(world) {
    const std::size_t count = world.platforms.size();
    left_.resize(count);
    right_.resize(count);
    reach_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const BotWorld::Platform& on = world.platforms[i];
        for (bool left : {true, false}) {
            Exit& out = left ? left_[i] : right_[i];
            const float farX = left ? on.left - BotPlanner::kDropFar : on.right + BotPlanner::kDropFar;
            const float nearX =
                left ? on.left - BotPlanner::kDropNear : on.right + BotPlanner::kDropNear;
            out.open = left ? farX >= world.leftBound : farX <= world.rightBound;
            if (!out.open)
                continue;
            out.landing = world.landing(farX, on.top, -kSureCatch);
            if (out.landing < 0)
                out.landing = world.landing(farX, on.top, kSureCatch);
            if (out.landing < 0)
                continue;
            const BotWorld::Platform& below = world.platforms[static_cast<std::size_t>(out.landing)];
            BotWorld::Box fall;
            fall.left = std::min(farX, nearX) - world.halfWidth;
            fall.right = std::max(farX, nearX) + world.halfWidth;
            fall.bottom = below.top;
            fall.top = on.top + world.height;
            out.deadly = overlapsDeadly(world, fall);
        }
    }
    // Platforms come sorted from the highest down, and every fall ends lower: the lowest
    // first, each platform leads as deep as the better of its two falls.
    for (std::size_t k = count; k-- > 0;) {
        float deepest = world.platforms[k].top;
        for (const Exit* exit : {&left_[k], &right_[k]}) {
            if (exit->open && exit->landing >= 0 && !exit->deadly)
                deepest = std::min(deepest, reach_[static_cast<std::size_t>(exit->landing)]);
        }
        reach_[k] = deepest;
    }
}

bool BotRoute::walkIsDeadly(int platform, float fromX, float toX) const {
    const BotWorld::Platform& on = world_.platforms[static_cast<std::size_t>(platform)];
    BotWorld::Box walk;
    walk.left = std::min(fromX, toX) - world_.halfWidth;
    walk.right = std::max(fromX, toX) + world_.halfWidth;
    walk.bottom = on.top;
    walk.top = on.top + world_.height;
    return overlapsDeadly(world_, walk);
}

BotPlanner::Move BotRoute::choose() const {
    const int platform = world_.standing();
    if (platform < 0)
        return BotPlanner::Move::Stay;
    const BotWorld::Platform& on = world_.platforms[static_cast<std::size_t>(platform)];
    struct Way {
        BotPlanner::Move move;
        float depth;  // lower is better
        bool ready;   // its landing would come down high enough now
        bool safe;    // its landing would come down above the bottom edge now
    };
    std::vector<Way> ways;
    for (bool left : {true, false}) {
        const Exit& way = exit(platform, left);
        if (!way.open || way.landing < 0)
            continue;
        const float toX = left ? on.left - BotPlanner::kDropFar : on.right + BotPlanner::kDropFar;
        const BotWorld::Platform& below = world_.platforms[static_cast<std::size_t>(way.landing)];
        const float walkTime = std::fabs(toX - world_.leaderX) / std::max(50.0f, world_.runSpeed);
        const float fallTime = std::sqrt(2.0f * (on.top - below.top) / kGravity);
        const float landedAt = below.top + world_.scrollSpeed * (walkTime + fallTime);
        float depth = reach(way.landing);
        if (way.deadly || walkIsDeadly(platform, world_.leaderX, toX))
            depth += kDeadlyCost;
        static const float kLow = std::getenv("RL") ? std::atof(std::getenv("RL")) : 300.0f;
        const float wanted = (on.crumbling || on.tilting) ? kBottomMargin : kLow;
        ways.push_back({left ? BotPlanner::Move::Left : BotPlanner::Move::Right, depth,
                        landedAt > wanted, landedAt > kBottomMargin});
    }
    if (ways.empty())
        return BotPlanner::Move::Stay;
    std::sort(ways.begin(), ways.end(),
              [](const Way& a, const Way& b) { return a.depth < b.depth; });
    // Carried up to the top edge, any way that lands above the bottom one will do.
    const bool pressed = on.top + world_.height + world_.scrollSpeed * 0.5f >
                         world_.screenHeight - kTopMargin;
    if (ways.front().ready)
        return ways.front().move;
    if (pressed) {
        for (const Way& way : ways) {
            if (way.safe)
                return way.move;
        }
    }
    return BotPlanner::Move::Stay;
}
