// A team walking the shaft with the real data pack: in file, steered, across platforms, while
// the shaft scrolls; falling away and rejoining; the lead passing on; the end of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Team/FollowControler.h"
#include "Classes/Team/MyControlMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Director.h"
#include "tests/Team/TeamFixture.h"

namespace {

class TeamWalkTest : public TeamFixture {
  protected:
    // A run with a floor of three platforms side by side under the whole screen, its top at
    // fFloorTop, and a team of iSize settled on it while the shaft stands still.
    void StartWithTeam(int iSize, float fFloorTop = kFloorTop) {
        if (!_bFloorBuilt) {
            AddPlatform(110.0f, fFloorTop, 220.0f);
            AddPlatform(330.0f, fFloorTop, 220.0f);
            AddPlatform(550.0f, fFloorTop, 220.0f);
            _bFloorBuilt = true;
        }
        StartRun();
        MySpeedMgr::GetInstance()->_usSpeed = 0;
        // The leader lands and settles; the others join behind it where it stands.
        Step(90);
        for (int i = 1; i < iSize; ++i)
            _poControler->AddRole(static_cast<unsigned short>(i + 1));
        Step(60);
    }
    // One step; then the x of every team member is recorded under the step's number.
    void StepAndRecord() {
        Step(1);
        ++_iFrame;
        for (Role* poRole : _poControler->GetTeam())
            _mapX[poRole][_iFrame] = poRole->getPositionX();
    }
    float XOf(Role* poRole, int iFrame) { return _mapX[poRole][iFrame]; }
    // How many frames behind the leader a follower replays the path: the age of the record it
    // read in the step just made.
    int LagOf(const Role* poRole) const {
        return FollowControler::Wrap(_poControler->_oFollowControler._sNextIndex -
                                     poRole->GetHistoryIndex());
    }
    // Walks the settled team of five for iFrames along a zig-zag that reaches both bounds and
    // checks every frame: each follower exactly on the leader's x of as many frames back as
    // it lags, the lags one spacing apart (the first follower may trail by one frame more
    // until the team is next renumbered), every role standing on the floor (no sinking), no
    // vertical jumps (no jitter).
    void WalkInFile(int iFrames, float fFloorTop, const char* szWhat) {
        _mapX.clear();
        std::vector<float> vecLastY;
        for (int i = 0; i < 5; ++i)
            vecLastY.push_back(TeamAt(i)->getPositionY());
        int iFirst = _iFrame + 1;
        float fMin = 1e9f, fMax = -1e9f;
        for (int i = 0; i < iFrames; ++i) {
            Steer(ZigZag(i));
            StepAndRecord();
            ASSERT_EQ(TeamSize(), 5u) << szWhat << " frame " << i;
            fMin = std::min(fMin, TeamAt(0)->getPositionX());
            fMax = std::max(fMax, TeamAt(0)->getPositionX());
            for (int iPlace = 0; iPlace < 5; ++iPlace) {
                Role* poRole = TeamAt(iPlace);
                EXPECT_NEAR(BottomOf(poRole), fFloorTop, 1.0f)
                    << szWhat << " frame " << i << " place " << iPlace;
                EXPECT_NEAR(poRole->getPositionY(), vecLastY[iPlace], 0.25f)
                    << szWhat << " frame " << i << " place " << iPlace;
                vecLastY[iPlace] = poRole->getPositionY();
                if (iPlace == 0)
                    continue;
                int iLag = LagOf(poRole);
                if (iPlace == 1) {
                    EXPECT_TRUE(iLag == MySetUp::_FOLLOW_DELAY_FRAME ||
                                iLag == MySetUp::_FOLLOW_DELAY_FRAME + 1)
                        << szWhat << " frame " << i << " lag " << iLag;
                } else {
                    EXPECT_EQ(iLag - LagOf(TeamAt(iPlace - 1)), MySetUp::_FOLLOW_DELAY_FRAME)
                        << szWhat << " frame " << i << " place " << iPlace;
                }
                int iBehind = _iFrame - iLag;
                if (iBehind >= iFirst) {
                    ASSERT_FLOAT_EQ(poRole->getPositionX(), XOf(TeamAt(0), iBehind))
                        << szWhat << " frame " << i << " place " << iPlace;
                }
            }
        }
        // The leader went as far as the bounds let it (the left one from 200 frames on).
        EXPECT_FLOAT_EQ(fMax, 565.0f) << szWhat;
        if (iFrames >= 200) {
            EXPECT_FLOAT_EQ(fMin, 75.0f) << szWhat;
        }
    }
    // The steering of one frame of a zig-zag walk that reaches both bounds.
    static ControlType ZigZag(int iFrame) {
        int iPhase = iFrame % 240;
        if (iPhase < 65)
            return ControlType_Right;
        if (iPhase < 75)
            return ControlType_None;
        if (iPhase < 200)
            return ControlType_Left;
        return ControlType_Right;
    }

    bool _bFloorBuilt = false;
    int _iFrame = 0;
    std::map<Role*, std::map<int, float>> _mapX;
};

// The floor starts near the bottom of the screen and rides up with the shaft until it nears
// the top: the walk lasts as long as the speed allows.
TEST_F(TeamWalkTest, AFiveRoleTeamWalksInFileAcrossPlatformsAtEveryScrollSpeed) {
    const float fFloorTop = 60.0f;
    for (unsigned short usSpeed : {135, 200, 300}) {
        StartWithTeam(5, fFloorTop);
        ASSERT_EQ(TeamSize(), 5u);
        MySpeedMgr::GetInstance()->_usSpeed = usSpeed;
        int iFrames = static_cast<int>(850.0f / (usSpeed / 60.0f));
        std::string szWhat = "speed " + std::to_string(usSpeed);
        WalkInFile(iFrames, fFloorTop, szWhat.c_str());
        // The walk really rode up with the shaft.
        EXPECT_GT(_poLayer->getPositionY(), 800.0f) << szWhat;
    }
}

TEST_F(TeamWalkTest, TheHistoryWrapsWithoutAJumpInTheFollowersPaths) {
    StartWithTeam(5);
    WalkInFile(1100, kFloorTop, "a still shaft");
}

TEST_F(TeamWalkTest, TheLeaderStopsAtBothBounds) {
    StartWithTeam(1);
    Steer(ControlType_Right);
    Step(100);
    EXPECT_FLOAT_EQ(TeamAt(0)->getPositionX(), 565.0f);
    Steer(ControlType_Left);
    Step(200);
    EXPECT_FLOAT_EQ(TeamAt(0)->getPositionX(), 75.0f);
}

TEST_F(TeamWalkTest, HoldingRightForOneTickMovesTheLeaderByAFourthOfHisSpeedOverSixty) {
    StartWithTeam(1);
    float fX = TeamAt(0)->getPositionX();
    Steer(ControlType_Right);
    Step(1);
    EXPECT_NEAR(TeamAt(0)->getPositionX() - fX, 250.0f / 60.0f, 1e-3f);
    Steer(ControlType_None);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, _poControler->_fDrift);
    fX = TeamAt(0)->getPositionX();
    Step(5);
    EXPECT_FLOAT_EQ(TeamAt(0)->getPositionX(), fX);
}

TEST_F(TeamWalkTest, DeletingTheLeaderOfThreeHandsTheLeadOnWithTheHeldDirection) {
    StartWithTeam(3);
    Steer(ControlType_Right);
    for (int i = 0; i < 20; ++i)
        StepAndRecord();
    Role* poSecond = TeamAt(1);
    Role* poThird = TeamAt(2);
    _poControler->DeleteRole(TeamAt(0), true);

    // At once, before any step: the second leads and moves the way the player holds.
    EXPECT_EQ(_poControler->GetLeader(), poSecond);
    EXPECT_EQ(TeamAt(0), poSecond);
    EXPECT_EQ(poSecond->GetMoveState(), RoleAction_Run);
    EXPECT_FALSE(poSecond->GetFacing());
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, 250.0f);

    for (int i = 0; i < 40; ++i) {
        float fX = poSecond->getPositionX();
        StepAndRecord();
        EXPECT_EQ(poSecond->GetTeamPosition(), 0);
        EXPECT_NEAR(poSecond->getPositionX() - fX, 250.0f / 60.0f, 1e-3f) << i;
        // The third keeps its spacing behind the new leader.
        EXPECT_FLOAT_EQ(poThird->getPositionX(),
                        XOf(poSecond, _iFrame - MySetUp::_FOLLOW_DELAY_FRAME))
            << i;
    }
    EXPECT_EQ(poThird->GetTeamPosition(), 1);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_ucRoleNumber, 2);
}

// A follower more than 40 points below the path drops out, stays on screen as a free role on
// a lower platform, and rejoins at the tail when the leader walks into it.
TEST_F(TeamWalkTest, AFollowerFallenBelowThePathIsFreeAndRejoinsAtTheTail) {
    AddPlatform(160.0f, kFloorTop, 360.0f);        // upper: x 0 to 340
    AddPlatform(440.0f, kFloorTop - 200, 400.0f);  // lower: x 240 to 640
    StartRun();
    _poControler->AddRole(2);
    _poControler->AddRole(3);
    Step(90);
    Role* poFallen = TeamAt(2);
    poFallen->setPosition(520.0f, kFloorTop - 200 - BottomOf(poFallen) + poFallen->getPositionY());
    Step(1);
    EXPECT_EQ(poFallen->GetTeamPosition(), Role::_TEAM_POSITION_FREE);
    EXPECT_EQ(TeamSize(), 2u);
    EXPECT_EQ(poFallen->getParent(), _poControler);
    Step(30);
    EXPECT_NEAR(BottomOf(poFallen), kFloorTop - 200, 1.0f);
    EXPECT_EQ(poFallen->getPhysicsBody()->getCategoryBitmask(), 0x004u);

    // The leader walks off the upper platform, lands below and walks into the free role.
    Steer(ControlType_Right);
    for (int i = 0; i < 120 && TeamSize() < 3; ++i)
        Step(1);
    ASSERT_EQ(TeamSize(), 3u);
    EXPECT_EQ(TeamAt(2), poFallen);
    Step(1);
    EXPECT_EQ(poFallen->GetTeamPosition(), 2);
    EXPECT_EQ(poFallen->getPhysicsBody()->getCategoryBitmask(), 0x001u);
}

TEST_F(TeamWalkTest, ATouchOnTheMiddleSteersTheTeamLeft) {
    StartWithTeam(2);
    float fX = TeamAt(0)->getPositionX();
    engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Began, 1,
                                                            engine::Vec2(320.0f, 300.0f));
    Step(10);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, -250.0f);
    EXPECT_LT(TeamAt(0)->getPositionX(), fX - 30.0f);
    EXPECT_TRUE(TeamAt(0)->GetFacing());
}

TEST_F(TeamWalkTest, PausingForgetsHeldFingersAndStopsTheTeam) {
    StartWithTeam(2);
    engine::Director& roDirector = engine::Director::getInstance();
    roDirector.queueTouchInDesignSpace(engine::TouchPhase::Began, 1, engine::Vec2(500, 300));
    Step(5);
    ASSERT_FLOAT_EQ(_poControler->_fVelocity, 250.0f);
    ChangeState(GameState_Pause);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, 0.0f);
    ChangeState(GameState_Resume);
    float fX = TeamAt(0)->getPositionX();
    roDirector.queueTouchInDesignSpace(engine::TouchPhase::Moved, 1, engine::Vec2(520, 300));
    Step(20);
    EXPECT_FLOAT_EQ(TeamAt(0)->getPositionX(), fX);
    EXPECT_EQ(TeamAt(0)->GetAction(), RoleAction_Stand);
}

// Without a floor the whole team falls into the fence below the screen, one role after the
// other; the run ends exactly once, with the last.
TEST_F(TeamWalkTest, TheRunEndsExactlyOnceWhenTheLastRoleDies) {
    StartRun();
    _poControler->AddRole(2);
    _poControler->AddRole(3);
    MyPlayerDataMgr::GetInstance()->_usDeadCount = 0;
    for (int i = 0; i < 400 && MyGameStateMgr::GetInstance()->GetGameState() == GameState_Play;
         ++i) {
        Step(1);
        if (TeamSize() > 0) {
            EXPECT_EQ(CountState(GameState_End), 0);
        }
    }
    EXPECT_EQ(TeamSize(), 0u);
    EXPECT_EQ(CountState(GameState_End), 1);
    EXPECT_EQ(MyGameStateMgr::GetInstance()->GetGameState(), GameState_End);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_usDeadCount, 3);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_ucRoleNumber, 0);
    EXPECT_EQ(_poControler->GetLeader(), nullptr);
    Step(60);
    EXPECT_EQ(CountState(GameState_End), 1);
}

}  // namespace
