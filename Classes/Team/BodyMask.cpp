#include "Classes/Team/BodyMask.h"

#include "engine/physics/PhysicsBody.h"

namespace {

const BodyMask NOTHING = {0x000, 0x000, 0x000};

// Indexed by BodyKind.
const BodyMask TABLE[BodyKind_Count] = {
    {PhysicsCategory_Follower, 0x0A0, 0x008},      // follower
    {PhysicsCategory_Leader, 0x0EC, 0x018},        // leader
    {PhysicsCategory_FreeRole, 0x0A2, 0x008},      // free role
    {PhysicsCategory_DyingRole, 0x020, 0x010},     // dying role
    {PhysicsCategory_WalkArea, 0x002, 0x007},      // walk area
    NOTHING,                                       // fallen crumbling platform
    {PhysicsCategory_SideWall, 0x000, 0x102},      // side wall
    {PhysicsCategory_DeadLine, 0x107, 0x000},      // dead line
    {PhysicsCategory_LeaderPickup, 0x002, 0x000},  // partner, treasure
    {PhysicsCategory_Surprise, 0x007, 0x000},      // trap part, money
};

}  // namespace

const BodyMask& BodyMask::Of(BodyKind eKind) {
    if (eKind < 0 || eKind >= BodyKind_Count)
        return NOTHING;
    return TABLE[eKind];
}

void BodyMask::Apply(engine::PhysicsBody* poBody, BodyKind eKind) {
    if (!poBody)
        return;
    const BodyMask& roMask = Of(eKind);
    // Every renumbering of the team applies every role's row again; a body that has it already
    // is left alone (each setter hands the physics its filter again).
    if (poBody->getCategoryBitmask() == roMask.uCategory &&
        poBody->getContactTestBitmask() == roMask.uContact &&
        poBody->getCollisionBitmask() == roMask.uCollision) {
        return;
    }
    poBody->setCategoryBitmask(roMask.uCategory);
    poBody->setContactTestBitmask(roMask.uContact);
    poBody->setCollisionBitmask(roMask.uCollision);
}
