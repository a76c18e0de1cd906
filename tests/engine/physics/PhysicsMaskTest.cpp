// The contact and pushing rules, checked with the masks the game gives its bodies.
#include <cstdint>
#include <ostream>
#include <string>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

// Bit sets of one body. A category bit names what the body is; the other two list the categories
// it wants reported and the ones it wants to be pushed by.
struct Masks {
    std::uint32_t category;
    std::uint32_t contact;
    std::uint32_t collision;
};

// The game's bodies (roles are dynamic boxes; the rest never move by themselves).
constexpr Masks kFollower{0x001, 0x0A0, 0x008};
// Contact 0x0EC is 0x080 + 0x040 + 0x020 + 0x008 + 0x004: trap, pickup, fence, platform and free
// role. Collision 0x018 is platform and wall.
constexpr Masks kLeader{0x002, 0x0EC, 0x018};
constexpr Masks kFreeRole{0x004, 0x0A2, 0x008};
// Asks only for the fence (0x020) and the wall (0x010), so platforms, traps and other roles
// neither stop it nor report it.
constexpr Masks kDyingRole{0x100, 0x020, 0x010};
// Wants to push 0x007, the follower, leader and free role, but asks for reports of the leader
// alone (0x002).
constexpr Masks kPlatform{0x008, 0x002, 0x007};
// With no contact bits, no touch of the wall is reported, even for a body that asks. It pushes
// 0x102: the leader and the dying role.
constexpr Masks kWall{0x010, 0x000, 0x102};
constexpr Masks kFence{0x020, 0x107, 0x000};
constexpr Masks kPickup{0x040, 0x002, 0x000};
constexpr Masks kTrap{0x080, 0x007, 0x000};
// Masks that ask from one side only.
constexpr Masks kAsksBoth{0x001, 0x008, 0x008};
constexpr Masks kAsksReport{0x001, 0x008, 0x000};
// The counterpart of the two masks above: it agrees to push category 0x001 but never to report it.
constexpr Masks kPushesOnly{0x008, 0x000, 0x001};
constexpr Masks kReportsOnly{0x008, 0x001, 0x000};

// Chooses the target's shape and place, and with them the direction the mover comes from.
enum class Target { Box, DynamicBox, Wall, Fence };

// One pair of bodies and the outcome expected of it. Reporting and pushing are separate answers,
// so a pair can have either, both or neither.
struct Rule {
    const char* name;
    Masks mover;
    Masks target;
    Target kind;
    bool reported;
    bool pushed;
};

// Each answer needs both sides to ask. Leader on platform: 0x0EC & 0x008 and 0x002 & 0x002 are
// both set, so it is reported. Follower on platform: 0x0A0 & 0x008 is 0, so it is silent, yet
// 0x008 & 0x008 and 0x007 & 0x001 make it stand.
const Rule kRules[] = {
    {"leader_lands_on_platform", kLeader, kPlatform, Target::Box, true, true},
    {"follower_stands_silently", kFollower, kPlatform, Target::Box, false, true},
    {"free_role_stands_silently", kFreeRole, kPlatform, Target::Box, false, true},
    {"dying_role_falls_through_platform", kDyingRole, kPlatform, Target::Box, false, false},
    {"leader_meets_free_role", kLeader, kFreeRole, Target::DynamicBox, true, false},
    {"follower_ignores_free_role", kFollower, kFreeRole, Target::DynamicBox, false, false},
    {"follower_ignores_leader", kFollower, kLeader, Target::DynamicBox, false, false},
    {"follower_touches_trap", kFollower, kTrap, Target::Box, true, false},
    {"leader_touches_trap", kLeader, kTrap, Target::Box, true, false},
    {"free_role_touches_trap", kFreeRole, kTrap, Target::Box, true, false},
    {"dying_role_passes_trap", kDyingRole, kTrap, Target::Box, false, false},
    {"leader_takes_pickup", kLeader, kPickup, Target::Box, true, false},
    {"follower_passes_pickup", kFollower, kPickup, Target::Box, false, false},
    {"wall_stops_leader", kLeader, kWall, Target::Wall, false, true},
    {"wall_stops_dying_role", kDyingRole, kWall, Target::Wall, false, true},
    {"follower_passes_wall", kFollower, kWall, Target::Wall, false, false},
    {"free_role_passes_wall", kFreeRole, kWall, Target::Wall, false, false},
    {"fence_takes_leader", kLeader, kFence, Target::Fence, true, false},
    {"fence_takes_follower", kFollower, kFence, Target::Fence, true, false},
    {"fence_takes_free_role", kFreeRole, kFence, Target::Fence, true, false},
    {"fence_takes_dying_role", kDyingRole, kFence, Target::Fence, true, false},
    {"report_asked_by_one_side_only", kAsksBoth, kPushesOnly, Target::Box, false, true},
    {"pushing_asked_by_one_side_only", kAsksBoth, kReportsOnly, Target::Box, true, false},
    {"each_side_asks_the_other_thing", kAsksReport, kPushesOnly, Target::Box, false, false},
};

// Shown by the test runner instead of the raw bytes.
void PrintTo(const Rule& rule, std::ostream* out) {
    *out << rule.name;
}

// Sets all three masks, so no default of the body can decide a result.
void applyMasks(engine::PhysicsBody* body, const Masks& masks) {
    body->setCategoryBitmask(masks.category);
    body->setContactTestBitmask(masks.contact);
    body->setCollisionBitmask(masks.collision);
}

class PhysicsMaskTest : public PhysicsFixture, public ::testing::WithParamInterface<Rule> {};

// Tags tell the two bodies apart when the fixture counts their contacts.
constexpr int kMoverTag = 1;
constexpr int kTargetTag = 2;

// The mover, a 35-point role box, heads at 300 points per second for the target's surface
// (downwards onto boxes, leftwards into the wall and the fence's left edge). "Pushed" means it
// is still on its own side of that surface a second later.
TEST_P(PhysicsMaskTest, ReportsAndPushesExactlyAsTheMasksSay) {
    const Rule& rule = GetParam();
    engine::PhysicsBody* target = nullptr;
    engine::Vec2 targetPlace;
    engine::Vec2 moverPlace;
    engine::Vec2 velocity;
    float surface = 0.0f;  // the coordinate the mover must not cross when pushed
    bool vertical = true;
    switch (rule.kind) {
        case Target::Box:
        case Target::DynamicBox:
            // Unstopped, the mover would go from 600 to 300 in the second, well past 500. Pushed,
            // it rests near 535, half of each 35-point box above the target's centre.
            target = engine::PhysicsBody::createBox(engine::Size(200, 35));
            targetPlace = {320, 500};
            moverPlace = {320, 600};
            velocity = {0, -300};
            surface = 500.0f;
            break;
        case Target::Wall:
            target = engine::PhysicsBody::createEdgeSegment({0, 0}, {0, 1136},
                                                            engine::kDefaultPhysicsMaterial, 100);
            // The segment stands at x -65. The mover starts at 150 and would reach -150 if nothing
            // stopped it.
            targetPlace = {-65, 0};
            moverPlace = {150, 500};
            velocity = {-300, 0};
            surface = -65.0f;
            vertical = false;
            break;
        case Target::Fence:
            target = engine::PhysicsBody::createEdgeBox(engine::Size(840, 1336),
                                                        engine::kDefaultPhysicsMaterial, 100);
            // The left edge lies at 320 - 840 / 2 = -100. The mover starts inside the hollow box,
            // clear of the edges, and would reach -200.
            targetPlace = {320, 568};
            moverPlace = {100, 568};
            velocity = {-300, 0};
            surface = -100.0f;
            vertical = false;
            break;
    }
    // Ends the test here if no target was made, before the pointer is used.
    ASSERT_NE(target, nullptr);
    applyMasks(target, rule.target);
    if (rule.kind == Target::DynamicBox) {
        // Another role, held still so only the rules decide what happens.
        target->setDynamic(true);
        target->setGravityEnable(false);
        // A push from the much lighter mover then hardly shifts the target, so 500 remains a fair
        // line to measure against.
        target->setMass(1e6f);
    }
    addBody(target, targetPlace, nullptr, kTargetTag);

    engine::PhysicsBody* mover = dynamicBox();
    applyMasks(mover, rule.mover);
    // Without gravity the speed stays at 300 unless the target changes it.
    mover->setGravityEnable(false);
    mover->setVelocity(velocity);
    engine::Node* moverNode = addBody(mover, moverPlace, nullptr, kMoverTag);

    // Sixty steps make the one second that the distances above are reckoned for.
    step(60);

    // Only whether a contact was heard matters, not how often: a body may touch more than once.
    EXPECT_EQ(beginsBetween(kMoverTag, kTargetTag) > 0, rule.reported) << rule.name;
    float along = vertical ? moverNode->getPositionY() : moverNode->getPositionX();
    // Both directions run towards smaller coordinates, so "greater than" means not yet across in
    // either case.
    EXPECT_EQ(along > surface, rule.pushed) << rule.name << " ended at " << along;
}

INSTANTIATE_TEST_SUITE_P(GameBodies, PhysicsMaskTest, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<Rule>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
