#pragma once

#include <cstdint>

namespace engine {
class PhysicsBody;
}

// Physics categories, one bit per kind of body. Every mask of every body is built from these.
enum PhysicsCategory : std::uint32_t {
    PhysicsCategory_Follower = 0x001,
    PhysicsCategory_Leader = 0x002,
    PhysicsCategory_FreeRole = 0x004,
    PhysicsCategory_WalkArea = 0x008,
    PhysicsCategory_SideWall = 0x010,
    PhysicsCategory_DeadLine = 0x020,
    PhysicsCategory_LeaderPickup = 0x040,
    PhysicsCategory_Surprise = 0x080,
    PhysicsCategory_DyingRole = 0x100,
};

// A body of any role: follower, leader, free or dying.
constexpr std::uint32_t PHYSICS_ROLE_MASK = PhysicsCategory_Follower | PhysicsCategory_Leader |
                                            PhysicsCategory_FreeRole | PhysicsCategory_DyingRole;

// The kinds of bodies the game builds.
enum BodyKind {
    BodyKind_Follower = 0,
    BodyKind_Leader,
    BodyKind_FreeRole,  // also a role's masks when it is created
    BodyKind_DyingRole,
    BodyKind_WalkArea,        // plain, tilting and crumbling platforms in play
    BodyKind_FallenWalkArea,  // a crumbling platform that fell: touches nothing
    BodyKind_SideWall,
    BodyKind_DeadLine,
    BodyKind_LeaderPickup,  // partner, treasure
    BodyKind_Surprise,      // trap parts, money
    BodyKind_Count,
};

// The category, contact-test and collision masks of one kind of body: the one table every
// body's masks come from. The world reports a contact between two bodies when each category is
// in the other's contact mask, and lets them push when each is in the other's collision mask.
struct BodyMask {
    std::uint32_t uCategory;
    std::uint32_t uContact;
    std::uint32_t uCollision;

    // The row of a kind; an unknown kind gives the row that touches nothing.
    static const BodyMask& Of(BodyKind eKind);
    // Sets the three masks of the body from the kind's row; a null body is ignored.
    static void Apply(engine::PhysicsBody* poBody, BodyKind eKind);
};
