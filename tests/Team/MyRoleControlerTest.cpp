// The team controller: run speed by level, the team list and its renumbering, the lead passing
// on, state and role-select reactions, the end of the run, and the history it keeps.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "engine/core/AutoreleasePool.h"
#include "tests/Team/TeamFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class MyRoleControlerTest : public TeamFixture {
  protected:
    void SendLevel(int iLevel) { SendCustomEvent(EVENT_LEVEL_UPDATE, &iLevel); }
    void SendRoleSelect(int iRoleID) { SendCustomEvent(EVENT_ROLE_SELECT, &iRoleID); }
    // A child of the controller outside the team.
    Role* AddFreeRole(unsigned short usID) {
        Role* poRole = Role::create(_poControler, &_poControler->_oFollowControler, usID);
        _poControler->addChild(poRole);
        return poRole;
    }
};

TEST_F(MyRoleControlerTest, RunSpeedFollowsTheLevel) {
    struct Case {
        int iLevel;
        float fSpeed;
    };
    // From level 25 on the second term subtracts 25 / 2 = 12 from the level, hence 439.
    const Case aCases[] = {{-2, 238}, {0, 250},  {1, 256},  {24, 394}, {25, 439},   {26, 442},
                           {50, 514}, {61, 547}, {62, 550}, {63, 550}, {1000, 550}, {INT_MAX, 550}};
    for (const Case& c : aCases) {
        EXPECT_FLOAT_EQ(MyRoleControler::RunSpeedOfLevel(c.iLevel), c.fSpeed) << c.iLevel;
    }
}

TEST_F(MyRoleControlerTest, ANewRunSpeedAppliesAtTheNextSteeringChange) {
    StartRun();
    Steer(ControlType_Right);
    SendLevel(24);
    EXPECT_FLOAT_EQ(_poControler->_fRunSpeed, 394.0f);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, 250.0f);
    Steer(ControlType_Left);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, -394.0f);
    SendLevel(25);
    Steer(ControlType_Right);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, 439.0f);
}

TEST_F(MyRoleControlerTest, TheControllerAndItsRolesTakeTheirTagsAndOrder) {
    EXPECT_EQ(_poControler->getTag(), 9);
    EXPECT_EQ(_poControler->getLocalZOrder(), 30000);
    StartRun();
    _poControler->AddRole(2);
    _poControler->AddRole(3);
    ASSERT_EQ(TeamSize(), 3u);
    EXPECT_EQ(TeamAt(0)->getLocalZOrder(), 39999);
    EXPECT_EQ(TeamAt(1)->getLocalZOrder(), 39998);
    EXPECT_EQ(TeamAt(2)->getLocalZOrder(), 39997);
    EXPECT_EQ(_poControler->GetNextZOrder(), 39996);
    _poControler->ClearTeam();
    EXPECT_EQ(_poControler->GetNextZOrder(), 39999);
    EXPECT_TRUE(_poControler->getChildren().empty());
}

TEST_F(MyRoleControlerTest, WaitSetsUpANewRunWithTheLastSelectedRole) {
    StartRun();
    _poControler->AddRole(2);
    AddFreeRole(3);
    Steer(ControlType_Right);
    _poControler->AddDrift(100.0f);
    SendLevel(30);
    Step(5);
    MyPlayerDataMgr::GetInstance()->_iLastSelRoleID = 6;
    ChangeState(GameState_Wait);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, 0.0f);
    EXPECT_FLOAT_EQ(_poControler->_fDrift, 0.0f);
    EXPECT_FLOAT_EQ(_poControler->_fRunSpeed, 250.0f);
    ASSERT_EQ(TeamSize(), 1u);
    EXPECT_EQ(_poControler->getChildren().size(), 1u);
    EXPECT_EQ(TeamAt(0)->GetRoleData()->usID, 6);
    EXPECT_EQ(TeamAt(0)->getPosition(), MySetUp::_ROLE_START_POSITION);
    EXPECT_EQ(_poControler->GetLeader(), TeamAt(0));
    EXPECT_EQ(_poControler->_oFollowControler._sLastIndex, 0);
    EXPECT_EQ(_poControler->_oFollowControler._sNextIndex, 1);
}

TEST_F(MyRoleControlerTest, SteeringIsHeardFromStartToEnd) {
    ChangeState(GameState_Wait);
    EXPECT_FALSE(_poControler->IsListeningControl());
    Steer(ControlType_Right);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, 0.0f);
    Steer(ControlType_None);
    ChangeState(GameState_Start);
    EXPECT_TRUE(_poControler->IsListeningControl());
    Steer(ControlType_Left);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, -250.0f);
    EXPECT_EQ(TeamAt(0)->GetMoveState(), 2);
    ChangeState(GameState_End);
    EXPECT_FALSE(_poControler->IsListeningControl());
    Steer(ControlType_Right);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, -250.0f);
}

TEST_F(MyRoleControlerTest, ARoleSelectMakesTheTeamThatRoleAlone) {
    ChangeState(GameState_Wait);
    _poControler->AddRole(2);
    Role* poFree = AddFreeRole(3);
    SendRoleSelect(0x10007);  // the identifier is the payload's low 16 bits
    ASSERT_EQ(TeamSize(), 1u);
    EXPECT_EQ(TeamAt(0)->GetRoleData()->usID, 7);
    EXPECT_EQ(_poControler->GetLeader(), TeamAt(0));
    // Only team members go; a free role stays until the team is cleared.
    EXPECT_EQ(poFree->getParent(), _poControler);
}

TEST_F(MyRoleControlerTest, OnlyRolesGainedDuringTheRunCountAsRescued) {
    ChangeState(GameState_Wait);
    _poControler->AddRole(2);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_usRescued, 0);
    ChangeState(GameState_Start);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_usRescued, 0);
    _poControler->AddRole(3);
    _poControler->AddRoleByRandom(0x8000, 1);  // no owned role covers the kind: nothing built
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_usRescued, 1);
    EXPECT_TRUE(MyPlayerDataMgr::GetInstance()->IsRunDataIntact());
    EXPECT_EQ(TeamSize(), 3u);
}

TEST_F(MyRoleControlerTest, RenumberingSetsPositionsAndTheRoleNumber) {
    StartRun();
    _poControler->AddRole(2);
    _poControler->AddRole(3);
    EXPECT_TRUE(_poControler->IsTeamChanged());
    _poControler->UpdateTeam();
    EXPECT_FALSE(_poControler->IsTeamChanged());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(TeamAt(i)->GetTeamPosition(), static_cast<short>(i));
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_ucRoleNumber, 3);
}

TEST_F(MyRoleControlerTest, DeletingTheLastRoleEndsTheRunOnce) {
    StartRun();
    Role* poFree = AddFreeRole(2);
    _poControler->DeleteRole(TeamAt(0), true);
    EXPECT_EQ(TeamSize(), 0u);
    EXPECT_EQ(_poControler->GetLeader(), nullptr);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_ucRoleNumber, 0);
    EXPECT_EQ(CountState(GameState_End), 1);
    // A role outside the team changes nothing more.
    _poControler->DeleteRole(poFree, true);
    _poControler->RemoveRole(nullptr);
    EXPECT_EQ(CountState(GameState_End), 1);
    EXPECT_TRUE(_poControler->getChildren().empty());
}

TEST_F(MyRoleControlerTest, DeletingARoleOutsideTheTeamOnlyTakesItOffTheNode) {
    StartRun();
    _poControler->AddRole(2);
    _poControler->UpdateTeam();
    Role* poFree = AddFreeRole(3);
    Role* poLeader = _poControler->GetLeader();
    _poControler->DeleteRole(poFree, true);
    EXPECT_EQ(_poControler->getChildren().size(), 2u);
    EXPECT_EQ(TeamSize(), 2u);
    EXPECT_FALSE(_poControler->IsTeamChanged());
    EXPECT_EQ(_poControler->GetLeader(), poLeader);
}

TEST_F(MyRoleControlerTest, RemovingTheLeaderLeavesItAChildAndHandsTheLeadOn) {
    StartRun();
    _poControler->AddRole(2);
    Steer(ControlType_Left);
    Role* poLeader = TeamAt(0);
    Role* poSecond = TeamAt(1);
    _poControler->RemoveRole(poLeader);
    EXPECT_EQ(_poControler->GetLeader(), poSecond);
    EXPECT_EQ(poSecond->GetMoveState(), 2);
    EXPECT_TRUE(poSecond->GetFacing());
    EXPECT_EQ(poLeader->getParent(), _poControler);
    EXPECT_TRUE(_poControler->IsTeamChanged());
}

// The history is zeroed when the controller is built and holds the last run's path later: a
// role joining before the leader has written its own records must start where the leader
// started, never at (0, 0) or on the last run's path.
TEST_F(MyRoleControlerTest, ARoleJoiningEarlyReplaysTheLeadersStartNotStaleRecords) {
    AddFloor();
    for (int iRun = 0; iRun < 2; ++iRun) {
        StartRun();
        LogCapture oLog;
        _poControler->AddRole(2);
        Role* poFollower = TeamAt(1);
        EXPECT_EQ(poFollower->getPosition(), MySetUp::_ROLE_START_POSITION) << iRun;
        Step(1);
        EXPECT_FLOAT_EQ(poFollower->getPositionX(), MySetUp::_ROLE_START_POSITION.x) << iRun;
        EXPECT_GT(poFollower->getPositionY(), kFloorTop) << iRun;
        EXPECT_EQ(poFollower->GetAction(), RoleAction_Stand) << iRun;
        EXPECT_FALSE(oLog.contains("unsupport _eAction")) << iRun;
        // The first run walks far to the right, leaving its path in the history.
        Steer(ControlType_Right);
        Step(120);
        Steer(ControlType_None);
    }
}

// The speed manager keeps its callbacks for good; a controller that is gone is not called.
TEST_F(MyRoleControlerTest, TheStepCallbackOutlivesItsController) {
    {
        MyRoleControler* poOther = MyRoleControler::create();
        ASSERT_NE(poOther, nullptr);
        engine::AutoreleasePool::getInstance().drain();
    }
    StartRun();
    MySpeedMgr::GetInstance()->UpdateSpeed(MySetUp::_TIME_SPEED);
    Step(2);
    EXPECT_EQ(TeamSize(), 1u);
}

// A leader standing on a tilting platform when the player picks another role: the push goes
// with it, so the new team does not drift.
TEST_F(MyRoleControlerTest, APickedRoleDoesNotInheritTheTiltingPush) {
    AddRotatePlatform(320.0f, kFloorTop, 8, false);
    StartRun();
    Step(30);
    ASSERT_FLOAT_EQ(_poControler->_fDrift, 100.0f);
    ASSERT_FLOAT_EQ(TeamAt(0)->GetSpeedBonus(), 100.0f);
    SendRoleSelect(4);
    EXPECT_FLOAT_EQ(_poControler->_fDrift, 0.0f);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, 0.0f);
    Step(60);
    // The new role lands on the platform and is pushed in its turn; a team clear gives it back.
    EXPECT_FLOAT_EQ(_poControler->_fDrift, 100.0f);
    _poControler->ClearTeam();
    EXPECT_FLOAT_EQ(_poControler->_fDrift, 0.0f);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, 0.0f);
}

TEST_F(MyRoleControlerTest, ALeaderOnATiltingPlatformWalksSlowerUntilItLeaves) {
    AddPlatform(180.0f, kFloorTop, 360.0f);         // x 0 to 360
    AddRotatePlatform(430.0f, kFloorTop, 4, true);  // x 360 to 500, tilting left
    AddPlatform(570.0f, kFloorTop, 140.0f);         // x 500 to 640
    StartRun();
    Step(60);
    Steer(ControlType_Right);
    std::vector<float> vecSeen;
    for (int i = 0; i < 110; ++i) {
        Step(1);
        if (vecSeen.empty() || vecSeen.back() != _poControler->_fVelocity)
            vecSeen.push_back(_poControler->_fVelocity);
    }
    EXPECT_EQ(vecSeen, (std::vector<float>{250.0f, 150.0f, 250.0f}));
    EXPECT_FLOAT_EQ(_poControler->_fDrift, 0.0f);
}

}  // namespace
