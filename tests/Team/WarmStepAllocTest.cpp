// Warm game steps allocate nothing: a team whose roles die in every way and join again (from
// the team's pool), with death effects, tilting pushes and the physics world's leaving and
// joining, counted at the C allocator, which operator new also goes through. A program of its
// own, since it replaces the allocator's entry points.
#include <gtest/gtest.h>

#include <cstddef>

#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "engine/scene/Node.h"
#include "tests/Team/TeamFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define CRYPTRAIL_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRYPTRAIL_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef CRYPTRAIL_COUNTS_ALLOCATIONS
#define CRYPTRAIL_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::size_t g_uAllocations = 0;
}  // namespace

#if CRYPTRAIL_COUNTS_ALLOCATIONS
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);
extern "C" void* malloc(std::size_t size) {
    ++g_uAllocations;
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    ++g_uAllocations;
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    ++g_uAllocations;
    return __libc_realloc(p, size);
}
#endif

namespace {

class WarmStepAllocTest : public TeamFixture {
  protected:
    // One round: five partners join, walk over a tilting platform, and all die, each in
    // another way: burnt, sent to heaven, pushed off, carried by a holder, touching the fence.
    void Round() {
        for (unsigned short usID = 2; usID <= 6; ++usID)
            _poControler->AddRole(usID);
        Steer(ControlType_Right);
        Step(6);
        Steer(ControlType_Left);
        Step(6);
        Steer(ControlType_None);
        TeamAt(5)->OnHitDead(DeadAnimType_Fire);
        TeamAt(4)->OnHitDead_GoHeaven();
        TeamAt(3)->OnHitDead_Move(engine::Vec2(200.0f, 0.0f));
        Role* poCarried = TeamAt(2);
        poCarried->OnHitDead_Bind(_poHolder);
        TeamAt(1)->OnHitDead_Shine();
        Step(4);
        TeamAt(1)->OnHitDead();
        poCarried->removeFromParentAndCleanup(true);
        // The dying ones reach the fence.
        for (std::size_t i = 0; i < _poControler->getChildrenCount();) {
            Role* poRole = static_cast<Role*>(_poControler->getChildren()[i]);
            if (poRole->GetTeamPosition() == Role::_TEAM_POSITION_DYING)
                poRole->OnHitDead();
            else
                ++i;
        }
        Step(4);
    }

    engine::Node* _poHolder = nullptr;
};

TEST_F(WarmStepAllocTest, RolesDyingAndJoiningAgainAllocateNothingOnceWarm) {
    if (!CRYPTRAIL_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "the sanitizer owns the allocator";
    AddFloor();
    AddRotatePlatform(320.0f, kFloorTop, 8, false);
    _poHolder = engine::Node::create();
    _poLayer->addChild(_poHolder);
    StartRun();
    Step(30);
    // Every pool and list reaches its size.
    for (int i = 0; i < 3; ++i)
        Round();
    ASSERT_EQ(TeamSize(), 1u);
    std::size_t uBefore = g_uAllocations;
    for (int i = 0; i < 3; ++i)
        Round();
    EXPECT_EQ(g_uAllocations - uBefore, 0u);
    EXPECT_EQ(TeamSize(), 1u);
}

}  // namespace
