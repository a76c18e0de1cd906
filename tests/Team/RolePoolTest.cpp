// The team controller's pool of roles: a role that dies or leaves is kept and played again
// instead of a new one of its row, as if it were new; the pool is prepared at a new run and
// holds a bounded number of roles.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Items/DeadAnim.h"
#include "Classes/Team/FollowControler.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/layout/Timeline.h"
#include "engine/physics/PhysicsBody.h"
#include "tests/Team/TeamFixture.h"

namespace {

// Everything a run can leave on a role, as text: two roles that print the same start the same.
// The body's place is left out: a body off stage takes its node's place when it joins.
std::string Snapshot(Role* poRole) {
    std::ostringstream oOut;
    oOut << "node pos " << poRole->getPositionX() << "," << poRole->getPositionY() << " rot "
         << poRole->getRotation() << " scale " << poRole->getScaleX() << "," << poRole->getScaleY()
         << " z " << poRole->getLocalZOrder() << " tag " << poRole->getTag() << " visible "
         << poRole->isVisible() << " opacity " << int(poRole->getOpacity()) << " color "
         << int(poRole->getColor().r) << "," << int(poRole->getColor().g) << ","
         << int(poRole->getColor().b) << " cascade " << poRole->isCascadeOpacityEnabled()
         << poRole->isCascadeColorEnabled() << " actions " << poRole->getNumberOfRunningActions()
         << " children " << poRole->getChildrenCount() << "\n";
    oOut << "role team " << poRole->GetTeamPosition() << " history " << poRole->GetHistoryIndex()
         << " catch-up " << poRole->GetCatchUpCounter() << " action " << poRole->GetAction()
         << " move " << poRole->GetMoveState() << " facing " << poRole->GetFacing() << " bonus "
         << poRole->GetSpeedBonus() << " follower start " << poRole->NeedsFollowerStart()
         << " immune " << poRole->IsImmunity(~0) << " row "
         << (poRole->GetRoleData() ? poRole->GetRoleData()->usID : 0) << "\n";
    engine::Timeline* poTimeline = poRole->GetTimeline();
    oOut << "timeline frame " << poTimeline->getCurrentFrame() << " range "
         << poTimeline->getStartFrame() << "-" << poTimeline->getEndFrame() << " playing "
         << poTimeline->isPlaying() << " loop " << poTimeline->isLooping() << " target "
         << (poTimeline->getTarget() == poRole->GetFigure()) << "\n";
    // The figure as its timeline and the facing leave it, every node below it included.
    std::vector<engine::Node*> vecNodes{poRole->GetFigure()};
    for (std::size_t i = 0; i < vecNodes.size(); ++i) {
        engine::Node* poNode = vecNodes[i];
        oOut << "figure " << i << " pos " << poNode->getPositionX() << "," << poNode->getPositionY()
             << " rot " << poNode->getRotation() << " scale " << poNode->getScaleX() << ","
             << poNode->getScaleY() << " visible " << poNode->isVisible() << " opacity "
             << int(poNode->getOpacity()) << " actions " << poNode->getNumberOfRunningActions()
             << "\n";
        for (engine::Node* poChild : poNode->getChildren())
            vecNodes.push_back(poChild);
    }
    engine::PhysicsBody* poBody = poRole->getPhysicsBody();
    oOut << "body velocity " << poBody->getVelocity().x << "," << poBody->getVelocity().y
         << " spin " << poBody->getAngularVelocity() << " dynamic " << poBody->isDynamic()
         << " gravity " << poBody->isGravityEnabled() << " enabled " << poBody->isEnabled()
         << " rotation " << poBody->isRotationEnabled() << " spin limit "
         << poBody->getAngularVelocityLimit() << " mass " << poBody->getMass() << " masks "
         << poBody->getCategoryBitmask() << "/" << poBody->getContactTestBitmask() << "/"
         << poBody->getCollisionBitmask() << " box " << poBody->getShape()->getSize().width << "x"
         << poBody->getShape()->getSize().height << "\n";
    return oOut.str();
}

class RolePoolTest : public TeamFixture {
  protected:
    // A run whose leader stands on a floor.
    void StandingLeader() {
        AddFloor();
        StartRun();
        Step(60);
    }
    // The frame ends: what died in it is released to the pool.
    void EndFrame() { engine::AutoreleasePool::getInstance().drain(); }
    std::vector<Role*> Pool() const {
        std::vector<Role*> vecRoles;
        for (std::size_t i = 0; i < _poControler->GetRolePoolSize(); ++i)
            vecRoles.push_back(_poControler->GetPooledRole(i));
        return vecRoles;
    }
};

// Every way a run changes a role, then its death: played again, it is exactly what a role built
// for its row now is. A reset the pool forgets shows in the two snapshots.
TEST_F(RolePoolTest, ARoleFromThePoolStartsExactlyAsANewOne) {
    StandingLeader();
    _poControler->AddRole(2);
    Step(30);
    Role* poRole = TeamAt(1);
    const RoleData* poRow = poRole->GetRoleData();
    ASSERT_NE(poRow, nullptr);
    std::string szNew =
        Snapshot(Role::createWithData(_poControler, &_poControler->_oFollowControler, poRow));

    poRole->SetControl(ControlType_Right);
    poRole->OnHitSpeedChange(80.0f);
    poRole->setColor(engine::Color3B(255, 0, 0));
    poRole->setRotation(12.0f);
    poRole->setScale(2.0f);
    poRole->OnHitDead_Shine();
    Step(4);
    poRole->OnHitDead_GoHeaven();
    Step(10);
    poRole->setVisible(false);
    poRole->OnHitDead();
    ASSERT_EQ(poRole->getParent(), nullptr);
    EndFrame();
    ASSERT_TRUE(poRole->IsIdleInPool());

    ASSERT_TRUE(poRole->Reuse(poRow, _poControler, &_poControler->_oFollowControler));
    EXPECT_EQ(Snapshot(poRole), szNew);
}

// A role that died standing on a floor (the solver still pushing it out of the floor), played
// again beside a role of its row built now: the two fall and land step for step alike.
TEST_F(RolePoolTest, ARoleFromThePoolMovesAsANewOne) {
    StandingLeader();
    _poControler->AddRole(2);
    Step(60);
    Role* poAgain = TeamAt(1);
    const RoleData* poRow = poAgain->GetRoleData();
    poAgain->OnHitDead(DeadAnimType_Fire);
    Step(2);
    ASSERT_TRUE(poAgain->IsIdleInPool());

    ASSERT_TRUE(poAgain->Reuse(poRow, _poControler, &_poControler->_oFollowControler));
    Role* poNew = Role::createWithData(_poControler, &_poControler->_oFollowControler, poRow);
    // Free roles, which only physics moves, side by side above the floor.
    poAgain->setPosition(150.0f, kFloorTop + 200.0f);
    poNew->setPosition(450.0f, kFloorTop + 200.0f);
    _poControler->addChild(poAgain);
    _poControler->addChild(poNew);
    for (int i = 0; i < 60; ++i) {
        Step();
        ASSERT_EQ(poAgain->getPositionY(), poNew->getPositionY()) << "step " << i;
        ASSERT_EQ(poAgain->getPositionX() - 150.0f, poNew->getPositionX() - 450.0f) << i;
        ASSERT_EQ(poAgain->getPhysicsBody()->getVelocity(), poNew->getPhysicsBody()->getVelocity())
            << "step " << i;
    }
    EXPECT_LT(poNew->getPositionY(), kFloorTop + 100.0f);  // it landed
}

// Roles dying and joining again and again: the same roles come back and the pool stays the
// size of the most that were out at once.
TEST_F(RolePoolTest, DeathsAndJoinsReuseTheSameRoles) {
    StandingLeader();
    for (unsigned short usID = 2; usID <= 6; ++usID)
        _poControler->AddRole(usID);
    Step(30);
    std::vector<Role*> vecFirst = Pool();
    std::set<Role*> setFirst(vecFirst.begin(), vecFirst.end());
    std::size_t uSize = _poControler->GetRolePoolSize();
    for (int iRound = 0; iRound < 6; ++iRound) {
        while (TeamSize() > 1)
            TeamAt(TeamSize() - 1)->OnHitDead(DeadAnimType_Fire);
        Step(2);
        for (unsigned short usID = 2; usID <= 6; ++usID)
            _poControler->AddRole(usID);
        // Short rounds: the scroll carries the floor towards the fence.
        Step(8);
        ASSERT_EQ(TeamSize(), 6u) << iRound;
        EXPECT_EQ(_poControler->GetRolePoolSize(), uSize) << iRound;
        for (std::size_t i = 1; i < TeamSize(); ++i)
            EXPECT_EQ(setFirst.count(TeamAt(i)), 1u) << iRound;
    }
}

// A new run prepares one idle role of every row of the role table at the run's role scale, and
// a run of another role scale replaces the idle ones of the old scale.
TEST_F(RolePoolTest, ANewRunPreparesARoleOfEveryRowAtTheRunsScale) {
    StartRun();
    const auto& roRows = MyRoleDataMgr::GetInstance()->GetDataMap();
    for (Role* poRole : Pool()) {
        EXPECT_FLOAT_EQ(poRole->GetBuiltScale(), MyPlayerDataMgr::GetInstance()->_fRoleScale);
        if (poRole->IsIdleInPool()) {
            EXPECT_EQ(poRole->GetFigure()->getNumberOfRunningActions(), 0u);
        }
    }
    std::size_t uRows = 0;
    for (const auto& roEntry : roRows)
        uRows += roEntry.first != 0 ? 1 : 0;
    EXPECT_EQ(_poControler->GetRolePoolSize(), uRows);

    // A run of the other role scale: the idle roles are made again at it; the leader keeps its
    // row's place.
    float fScale = MyPlayerDataMgr::GetInstance()->_fRoleScale;
    MyPlayerDataMgr::GetInstance()->_fRoleScale = fScale == 1.0f ? 0.6f : 1.0f;
    _poControler->PrepareRolePool();
    EXPECT_EQ(_poControler->GetRolePoolSize(), uRows);
    for (Role* poRole : Pool()) {
        if (poRole->IsIdleInPool()) {
            EXPECT_FLOAT_EQ(poRole->GetBuiltScale(), MyPlayerDataMgr::GetInstance()->_fRoleScale);
        }
    }
}

// The pool never holds more than its ceiling: with every pooled role out, a new one is not kept
// and ends when it leaves; once roles are idle again, new rows take their places.
TEST_F(RolePoolTest, ThePoolNeverPassesItsCeiling) {
    StartRun();
    const std::size_t uCeiling = MyRoleControler::_ROLE_POOL_CEILING;
    std::size_t uAdded = 0;
    while (TeamSize() < uCeiling + 20) {
        _poControler->AddRole(static_cast<unsigned short>(1 + uAdded % 40));
        ++uAdded;
    }
    EXPECT_EQ(_poControler->GetRolePoolSize(), uCeiling);
    Role* poUnpooled = TeamAt(TeamSize() - 1);
    EXPECT_FALSE(poUnpooled->IsIdleInPool());
    std::vector<Role*> vecPooled = Pool();
    std::set<Role*> setPooled(vecPooled.begin(), vecPooled.end());
    EXPECT_EQ(setPooled.count(poUnpooled), 0u);

    _poControler->ClearTeam();
    EndFrame();
    EXPECT_EQ(_poControler->GetRolePoolSize(), uCeiling);
    for (Role* poRole : Pool())
        EXPECT_TRUE(poRole->IsIdleInPool());
    // Played again, they come from the pool: nothing new is kept.
    for (int i = 0; i < 40; ++i)
        _poControler->AddRole(static_cast<unsigned short>(1 + i));
    EXPECT_EQ(_poControler->GetRolePoolSize(), uCeiling);
    for (std::size_t i = 0; i < TeamSize(); ++i)
        EXPECT_EQ(setPooled.count(TeamAt(i)), 1u);
}

}  // namespace
