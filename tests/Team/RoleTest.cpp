// One role: its build, team positions and masks, steering and animations, the leader's record,
// the follower's replay, and every hit handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Items/DeadAnim.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Team/FollowControler.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "Classes/World/WalkArea.h"
#include "engine/layout/Timeline.h"
#include "engine/physics/PhysicsBody.h"
#include "tests/Team/TeamFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Tests use roles in one of two setups. LooseRole gives a role that sits on no node and works with
// _oBuffer, so a test can move indices and write records by hand without a frame step touching
// them. StandingTeam gives a running team under _poControler, whose followers read the
// controller's own _oFollowControler; that setup is for behavior that needs steps, physics or the
// team list.
class RoleTest : public TeamFixture {
  protected:
    // A run whose team of iSize stands on a floor.
    void StandingTeam(int iSize) {
        // The floor comes before the run so the leader has something to land on, and 60 steps pass
        // before anyone joins. Followers take the identifiers after 1, so iSize 4 adds roles 2, 3
        // and 4.
        AddFloor();
        StartRun();
        Step(60);
        for (int i = 1; i < iSize; ++i)
            _poControler->AddRole(static_cast<unsigned short>(i + 1));
        Step(30);
    }
    // A role built for the controller but not in its team or on stage.
    Role* LooseRole(unsigned short usID = 1) {
        Role* poRole = Role::create(_poControler, &_oBuffer, usID);
        return poRole;
    }

    // A history apart from the controller's. A test that sets _sNextIndex or a record here must
    // use roles built by LooseRole, since team roles do not read it.
    FollowControler _oBuffer;
};

TEST_F(RoleTest, ABuiltRoleCarriesItsFigureAndAFreeDynamicBody) {
    Role* poRole = LooseRole(3);
    ASSERT_NE(poRole, nullptr);
    const RoleData* poRow = MyRoleDataMgr::GetInstance()->GetData(3);
    EXPECT_EQ(poRole->getTag(), 10);
    EXPECT_FLOAT_EQ(poRole->getScale(), MyPlayerDataMgr::GetInstance()->_fRoleScale);
    ASSERT_NE(poRole->GetFigure(), nullptr);
    EXPECT_EQ(poRole->GetFigure()->getParent(), poRole);
    ASSERT_NE(poRole->GetTimeline(), nullptr);
    EXPECT_TRUE(poRole->GetTimeline()->isPlaying());
    EXPECT_TRUE(poRole->GetTimeline()->isLooping());
    EXPECT_EQ(poRole->GetAction(), RoleAction_Stand);
    EXPECT_EQ(poRole->GetMoveState(), 1);
    EXPECT_EQ(poRole->GetTeamPosition(), -1);
    EXPECT_EQ(poRole->GetHistoryIndex(), 0);
    EXPECT_EQ(poRole->GetCatchUpCounter(), 0);
    EXPECT_FLOAT_EQ(poRole->GetSpeedBonus(), 0.0f);
    // The row's own bits must answer true and their complement false, so a check that ignored its
    // argument would fail one of the two.
    EXPECT_TRUE(poRole->IsImmunity(poRow->iImmunity));
    EXPECT_FALSE(poRole->IsImmunity(~poRow->iImmunity));

    engine::PhysicsBody* poBody = poRole->getPhysicsBody();
    ASSERT_NE(poBody, nullptr);
    EXPECT_TRUE(poBody->isDynamic());
    EXPECT_TRUE(poBody->isGravityEnabled());
    EXPECT_FALSE(poBody->isRotationEnabled());
    EXPECT_FLOAT_EQ(poBody->getAngularVelocityLimit(), 0.0f);
    EXPECT_FLOAT_EQ(poBody->getMass(), 10.0f);
    // A new role has the masks of team position -1, so it can be put on stage as a free role
    // without SetTeamPosition being called first.
    EXPECT_EQ(poBody->getCategoryBitmask(), 0x004u);
    EXPECT_EQ(poBody->getContactTestBitmask(), 0x0A2u);
    EXPECT_EQ(poBody->getCollisionBitmask(), 0x008u);
}

TEST_F(RoleTest, ARoleThatCannotBeBuiltIsNull) {
    // GetData hands out the table's own row, so the path written in the loop is seen by later
    // builds of role 4. It is put back after the loop, and the last build proves it.
    RoleData* poRow = MyRoleDataMgr::GetInstance()->GetData(4);
    std::string szPath = poRow->strPath;
    struct Case {
        unsigned short usID;
        const char* szPath;  // replaces role 4's figure when set
        const char* szLog;
    };
    const Case aCases[] = {
        {0, nullptr, "Role::init fial, ID = 0"},
        {60000, nullptr, "Role::init fial, ID = 0"},
        {4, "Role/NoSuchFigure.csb", "Role::init fial, figure Role/NoSuchFigure.csb"},
    };
    for (const Case& c : aCases) {
        // Cases without a path run with the real one, so the first two can fail only because of
        // their identifier.
        poRow->strPath = c.szPath ? c.szPath : szPath;
        LogCapture oLog;
        EXPECT_EQ(Role::create(_poControler, &_oBuffer, c.usID), nullptr) << c.usID;
        EXPECT_TRUE(oLog.contains(c.szLog)) << c.szLog;
    }
    poRow->strPath = szPath;
    EXPECT_NE(Role::create(_poControler, &_oBuffer, 4), nullptr);
}

TEST_F(RoleTest, EachTeamPositionSetsItsMasks) {
    struct Case {
        short sPosition;
        unsigned uCategory;
        unsigned uContact;
        unsigned uCollision;
    };
    // The leader's contact mask 0x0EC contains 0x004, the category of a free role, and the free
    // role's 0x0A2 contains 0x002, the leader's category, so each names the other. A follower's
    // category 0x001 and the 0x100 of position -2 are in none of these contact masks.
    const Case aCases[] = {{-1, 0x004, 0x0A2, 0x008},
                           {0, 0x002, 0x0EC, 0x018},
                           {1, 0x001, 0x0A0, 0x008},
                           {4, 0x001, 0x0A0, 0x008},
                           {-2, 0x100, 0x020, 0x010}};
    // One role goes through all the positions, so each call has to replace all three masks; a bit
    // left over from the previous position would show in the next case.
    Role* poRole = LooseRole();
    for (const Case& c : aCases) {
        poRole->SetTeamPosition(c.sPosition);
        engine::PhysicsBody* poBody = poRole->getPhysicsBody();
        EXPECT_EQ(poRole->GetTeamPosition(), c.sPosition);
        EXPECT_EQ(poBody->getCategoryBitmask(), c.uCategory) << c.sPosition;
        EXPECT_EQ(poBody->getContactTestBitmask(), c.uContact) << c.sPosition;
        EXPECT_EQ(poBody->getCollisionBitmask(), c.uCollision) << c.sPosition;
    }
}

TEST_F(RoleTest, TeamPositionsHaveTheirOtherEffects) {
    Role* poRole = LooseRole();
    // Steering right first makes the move state 2, so the 1 expected below shows that becoming
    // free stops the role.
    poRole->SetControl(ControlType_Right);
    poRole->SetTeamPosition(-1);
    EXPECT_EQ(poRole->GetMoveState(), 1);

    // A leader continues the history from its own place in it (here 0, a new role's).
    _oBuffer._sNextIndex = 500;
    poRole->SetTeamPosition(0);
    EXPECT_EQ(_oBuffer._sNextIndex, 0);

    // A follower's counter: its lag minus its place times the spacing; the lag wraps.
    Role* poFollower = LooseRole();
    poFollower->InitFollowerData(poRole);
    // The follower starts one delay behind the role ahead, which is at index 0, so the index wraps
    // below zero: a delay of 10 would give 1014.
    ASSERT_EQ(poFollower->GetHistoryIndex(), 1024 - MySetUp::_FOLLOW_DELAY_FRAME);
    _oBuffer._sNextIndex = 30;
    poFollower->SetTeamPosition(2);
    // With a delay of 10, the lag is 30 - 1014 = -984, which wraps to 40; place 2 should trail by
    // 20, so the counter is 20. Without the wrap the counter would be negative.
    EXPECT_EQ(poFollower->GetCatchUpCounter(),
              30 + MySetUp::_FOLLOW_DELAY_FRAME - 2 * MySetUp::_FOLLOW_DELAY_FRAME);

    poRole->SetTeamPosition(-2);
    EXPECT_EQ(poRole->GetAction(), RoleAction_Fly);
}

TEST_F(RoleTest, SteeringSetsMoveStateAndFacing) {
    struct Case {
        int iControl;
        int iMoveState;
        bool bFacing;
        float fScaleX;
        const char* szLog;
    };
    // The cases run in order on one role. None stops it but keeps the facing that Right gave it,
    // and the unknown value 9 is expected to show what Left set before it. Facing is true to the
    // left, where the figure's scale is 1; to the right it is mirrored with -1.
    const Case aCases[] = {
        {ControlType_Right, 2, false, -1.0f, nullptr},
        {ControlType_None, 1, false, -1.0f, nullptr},
        {ControlType_Left, 2, true, 1.0f, nullptr},
        {9, 2, true, 1.0f, "Role::SetControl unsupport eControlType_: 9"},
    };
    Role* poRole = LooseRole();
    for (const Case& c : aCases) {
        LogCapture oLog;
        poRole->SetControl(static_cast<ControlType>(c.iControl));
        EXPECT_EQ(poRole->GetMoveState(), c.iMoveState) << c.iControl;
        EXPECT_EQ(poRole->GetFacing(), c.bFacing) << c.iControl;
        EXPECT_FLOAT_EQ(poRole->GetFigure()->getScaleX(), c.fScaleX) << c.iControl;
        if (c.szLog) {
            EXPECT_TRUE(oLog.contains(c.szLog));
        }
    }
    // The animation follows at the next update.
    EXPECT_EQ(poRole->GetAction(), RoleAction_Stand);
    poRole->UpdateFreeAction();
    EXPECT_EQ(poRole->GetAction(), RoleAction_Run);
}

TEST_F(RoleTest, SettingTheCurrentActionDoesNotRestartItsAnimation) {
    StandingTeam(1);
    Role* poRole = TeamAt(0);
    engine::Timeline* poTimeline = poRole->GetTimeline();
    Steer(ControlType_Right);
    Step(10);
    ASSERT_EQ(poRole->GetAction(), RoleAction_Run);
    int iFrame = poTimeline->getCurrentFrame();
    // The frame must have moved past the start of the range, or a restarted animation would look
    // the same as one that was left alone.
    EXPECT_GT(iFrame, poTimeline->getStartFrame());
    poRole->SetAction(RoleAction_Run);
    EXPECT_EQ(poTimeline->getCurrentFrame(), iFrame);
    poRole->SetAction(RoleAction_Fly);
    EXPECT_EQ(poTimeline->getCurrentFrame(), poTimeline->getStartFrame());

    LogCapture oLog;
    // An unknown action is logged but still stored, so GetAction can return a value outside the
    // enum's handled ones.
    poRole->SetAction(static_cast<RoleAction>(7));
    EXPECT_EQ(poRole->GetAction(), 7);
    EXPECT_TRUE(oLog.contains("Role::SetAction unsupport eRoleAction_: 7"));
}

TEST_F(RoleTest, ARoleFallingFastPlaysFly) {
    Role* poRole = LooseRole();
    // The limit is exclusive: -501 plays Fly and -500 does not. The second half also shows that
    // Fly is not sticky; a role with move state 1 goes back to Stand at the next update.
    poRole->getPhysicsBody()->setVelocity(engine::Vec2(0, -501));
    poRole->UpdateFreeAction();
    EXPECT_EQ(poRole->GetAction(), RoleAction_Fly);
    poRole->getPhysicsBody()->setVelocity(engine::Vec2(0, -500));
    poRole->UpdateFreeAction();
    EXPECT_EQ(poRole->GetAction(), RoleAction_Stand);
}

TEST_F(RoleTest, TheLeaderStaysWithinItsBoundsAndRecordsEveryStep) {
    struct Case {
        float fX;
        float fDx;
        float fExpected;
    };
    // A step of exactly 0 is compared with the left bound only; a step right with the right.
    const Case aCases[] = {{560, 10, 565}, {560, 1, 561}, {80, -10, 75}, {70, 0, 75},
                           {600, 0, 600},  {70, 1, 71},   {600, -1, 599}};
    // The bounds seen in the cases are 75 and 565. From 560 a step of 10 would reach 570 and is
    // cut to 565; from 80 a step of -10 would reach 70 and is raised to 75. A role already outside
    // may walk back in, as 600 to 599 and 70 to 71 show, without being pulled to the bound at
    // once.
    Role* poRole = LooseRole();
    poRole->SetTeamPosition(0);
    int iIndex = 0;
    for (const Case& c : aCases) {
        poRole->setPosition(c.fX, 400.0f);
        poRole->update(c.fDx);
        EXPECT_FLOAT_EQ(poRole->getPositionX(), c.fExpected) << c.fX << " " << c.fDx;
        // The record holds the position after the bounds are applied, so followers replay where
        // the leader really was. Each update writes at the next index, makes that the last index,
        // and moves the next one on by one, modulo 1024.
        const FollowRecord& roRecord = _oBuffer.At(iIndex);
        EXPECT_FLOAT_EQ(roRecord.oPosition.x, c.fExpected);
        EXPECT_FLOAT_EQ(roRecord.oPosition.y, 400.0f);
        EXPECT_EQ(_oBuffer._sLastIndex, iIndex);
        iIndex = (iIndex + 1) % 1024;
        EXPECT_EQ(_oBuffer._sNextIndex, iIndex);
        EXPECT_EQ(poRole->GetHistoryIndex(), iIndex);
    }
    poRole->SetControl(ControlType_Right);
    // A fall of 42 is well under the speed that plays Fly, so the action after the update comes
    // from the steering alone.
    poRole->getPhysicsBody()->setVelocity(engine::Vec2(0, -42));
    poRole->update(0.0f);
    const FollowRecord& roLast = _oBuffer.At(_oBuffer._sLastIndex);
    EXPECT_FALSE(roLast.bFacing);
    EXPECT_FLOAT_EQ(roLast.fVelocityY, -42.0f);
    EXPECT_EQ(roLast.eAction, RoleAction_Stand);  // recorded before the animation follows
    EXPECT_EQ(poRole->GetAction(), RoleAction_Run);
}

// A follower is put back on its path only more than 5 above it, and leaves the team only more
// than 40 below it.
TEST_F(RoleTest, FollowerSnapsAboveItsPathAndFallsAwayBelowIt) {
    struct Case {
        float fOffset;
        float fY;  // expected afterwards
        short sPosition;
    };
    // Offsets are added to the record's height of 600, and both limits are exclusive: 605 and 560
    // are left as they are, 605.5 is put back to 600, and 559.5 keeps its height but costs the
    // follower its place.
    const Case aCases[] = {
        {5.0f, 605.0f, 1}, {5.5f, 600.0f, 1}, {-40.0f, 560.0f, 1}, {-40.5f, 559.5f, -1}};
    FollowControler& roBuffer = _poControler->_oFollowControler;
    for (const Case& c : aCases) {
        Role* poLeader = Role::create(_poControler, &roBuffer, 1);
        Role* poFollower = Role::create(_poControler, &roBuffer, 2);
        _poControler->addChild(poLeader);
        _poControler->addChild(poFollower);
        _poControler->AddRole(poLeader);
        _poControler->AddRole(poFollower);
        _poControler->UpdateTeam();
        // The start step runs first so that the update below is an ordinary replay. The record is
        // then overwritten at the index the follower will read next.
        poFollower->InitFollowerAction();
        FollowRecord& roRecord = roBuffer.At(poFollower->GetHistoryIndex());
        roRecord.oPosition = engine::Vec2(250.0f, 600.0f);
        roRecord.fVelocityY = -7.0f;
        roRecord.eAction = RoleAction_Run;
        roRecord.bFacing = false;
        poFollower->setPosition(100.0f, 600.0f + c.fOffset);
        short sIndex = poFollower->GetHistoryIndex();
        poFollower->UpdateFollowerAction();
        EXPECT_FLOAT_EQ(poFollower->getPositionY(), c.fY) << c.fOffset;
        EXPECT_EQ(poFollower->GetTeamPosition(), c.sPosition) << c.fOffset;
        // A follower that stays takes x, facing and action from the record and moves on one index.
        // One that falls away becomes free, remains a child of the controller and leaves its index
        // where it was.
        if (c.sPosition == 1) {
            EXPECT_FLOAT_EQ(poFollower->getPositionX(), 250.0f);
            EXPECT_FALSE(poFollower->GetFacing());
            EXPECT_EQ(poFollower->GetAction(), RoleAction_Run);
            EXPECT_EQ(poFollower->GetHistoryIndex(), FollowControler::Wrap(sIndex + 1));
        } else {
            EXPECT_EQ(_poControler->GetTeam().size(), 1u);
            EXPECT_EQ(poFollower->getParent(), _poControler);
            EXPECT_EQ(poFollower->GetHistoryIndex(), sIndex);
        }
        // Being put back on the path also sets the recorded fall speed; keeping its own would
        // carry the follower off the path again.
        if (c.fOffset == 5.5f) {
            EXPECT_FLOAT_EQ(poFollower->getPhysicsBody()->getVelocity().y, -7.0f);
        }
        // Each case builds its own pair, so the team and the role that fell away must be gone
        // before the next one.
        _poControler->ClearTeam();
    }
}

TEST_F(RoleTest, ANewFollowerStartsOnItsRecordWithoutAdvancing) {
    Role* poFollower = LooseRole(2);
    // The role ahead is made leader of _oBuffer with index 0, so the follower's record lies one
    // delay before it. At wraps that negative index to the same slot InitFollowerData reads.
    Role* poAhead = LooseRole(1);
    poAhead->SetTeamPosition(0);
    FollowRecord& roRecord = _oBuffer.At(0 - MySetUp::_FOLLOW_DELAY_FRAME);
    roRecord = {false, RoleAction_Fly, -30.0f, engine::Vec2(210.0f, 480.0f)};
    poFollower->InitFollowerData(poAhead);
    EXPECT_TRUE(poFollower->NeedsFollowerStart());
    EXPECT_EQ(poFollower->getPosition(), engine::Vec2(210.0f, 480.0f));
    poFollower->SetTeamPosition(1);
    // Moves the role off its record so that the next check can pass only if the first update
    // places it again.
    poFollower->setPosition(0, 0);
    poFollower->update(0.0f);
    EXPECT_FALSE(poFollower->NeedsFollowerStart());
    EXPECT_EQ(poFollower->getPosition(), engine::Vec2(210.0f, 480.0f));
    EXPECT_FLOAT_EQ(poFollower->getPhysicsBody()->getVelocity().y, -30.0f);
    EXPECT_FALSE(poFollower->GetFacing());
    EXPECT_EQ(poFollower->GetAction(), RoleAction_Fly);
    // The first update only places the role. The index stays, so the record is read again as the
    // first step of the replay and the spacing to the role ahead is kept.
    EXPECT_EQ(poFollower->GetHistoryIndex(), 1024 - MySetUp::_FOLLOW_DELAY_FRAME);
}

// A follower removed from the middle: each one behind moves up a place and reads two records
// per frame for one spacing; a role joining an evenly spaced team's tail needs no catching up.
TEST_F(RoleTest, FollowersBehindARemovedOneCatchUpInOneSpacing) {
    StandingTeam(4);
    // Followers that joined together trail the leader by one frame more than their spacing
    // until the next renumbering evens the team out.
    _poControler->RemoveRole(LooseRole());
    // Gives the followers time to settle into even spacing before their lags are measured.
    Step(20);
    Role* poSecond = TeamAt(2);
    Role* poThird = TeamAt(3);
    // Measured before the death, with no step in between, so it is the same lag that the
    // renumbering uses for the counter.
    short sLagSecond = FollowControler::Wrap(_poControler->_oFollowControler._sNextIndex -
                                             poSecond->GetHistoryIndex());
    TeamAt(1)->OnHitDead_GoHeaven();
    _poControler->UpdateTeam();
    const short sSpacing = MySetUp::_FOLLOW_DELAY_FRAME;
    EXPECT_EQ(poSecond->GetTeamPosition(), 1);
    // The counter is the lag minus the new place times the spacing. In an even team the third
    // follower lags three spacings and moves to place 2, which leaves one spacing to make up.
    EXPECT_EQ(poSecond->GetCatchUpCounter(), sLagSecond - sSpacing);
    EXPECT_EQ(poThird->GetCatchUpCounter(), sSpacing);
    // The leader writes one record per frame while a catching-up follower reads two, so it gains
    // one record per frame and a counter of one spacing takes that many steps to reach zero.
    Step(sSpacing);
    EXPECT_EQ(poThird->GetCatchUpCounter(), 0);
    EXPECT_EQ(FollowControler::Wrap(poSecond->GetHistoryIndex() - poThird->GetHistoryIndex()),
              sSpacing);

    _poControler->AddRole(5);
    _poControler->UpdateTeam();
    // The new role starts one spacing behind the last one, so at place 3 its lag is three spacings
    // and nothing is left to make up.
    EXPECT_EQ(TeamAt(3)->GetCatchUpCounter(), 0);
}

TEST_F(RoleTest, OnlyAFreeRoleRejoinsWhenTheLeaderTouchesIt) {
    StandingTeam(2);
    Role* poFollower = TeamAt(1);
    poFollower->OnHitLeader();
    EXPECT_EQ(TeamSize(), 2u);
    EXPECT_EQ(TeamAt(1), poFollower);

    _poControler->RemoveRole(poFollower);
    // Position -1 is what marks a role as free. Role 3 joins meanwhile, so the returning role must
    // appear at index 2, the tail, and not at its former index 1.
    poFollower->SetTeamPosition(-1);
    _poControler->AddRole(3);
    _poControler->UpdateTeam();
    poFollower->OnHitLeader();
    ASSERT_EQ(TeamSize(), 3u);
    EXPECT_EQ(TeamAt(2), poFollower);
    // Rejoining changes the list at once, but the role's number follows only with the renumbering.
    _poControler->UpdateTeam();
    EXPECT_EQ(poFollower->GetTeamPosition(), 2);
}

TEST_F(RoleTest, TiltingPushesAddUpAndAreGivenBack) {
    StandingTeam(1);
    Role* poLeader = TeamAt(0);
    poLeader->OnHitSpeedChange(-100.0f);
    poLeader->OnHitSpeedChange(-100.0f);
    EXPECT_FLOAT_EQ(poLeader->GetSpeedBonus(), -200.0f);
    EXPECT_FLOAT_EQ(_poControler->_fDrift, -200.0f);
    // The velocity is steering plus drift: 0 - 200 while nobody steers, then 250 - 200 = 50 once
    // the player steers right.
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, -200.0f);
    Steer(ControlType_Right);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, 50.0f);
    // One leave gives back the whole sum of both pushes, not just the last. The second leave finds
    // a bonus of 0 and must not push the team the other way.
    poLeader->OnLeaveSpeedChange();
    EXPECT_FLOAT_EQ(poLeader->GetSpeedBonus(), 0.0f);
    EXPECT_FLOAT_EQ(_poControler->_fDrift, 0.0f);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, 250.0f);
    poLeader->OnLeaveSpeedChange();
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, 250.0f);
}

// Every way of dying gives the push back first, so the team never keeps drifting.
TEST_F(RoleTest, DeathGivesThePushBackFirst) {
    const char* aszWays[] = {"dead line", "death animation", "heaven", "drift", "bind"};
    for (const char* szWay : aszWays) {
        StandingTeam(2);
        // The leader dies in a team of two, so another role takes the lead and the run goes on; a
        // drift left behind would keep moving that role.
        Role* poLeader = TeamAt(0);
        poLeader->OnHitSpeedChange(100.0f);
        std::string szName = szWay;
        // Made for every way of dying, though only the bind uses it. Removing it at the end of the
        // pass also takes the bound role off the layer.
        engine::Node* poHolder = engine::Node::create();
        _poLayer->addChild(poHolder);
        if (szName == "dead line")
            poLeader->OnHitDead();
        else if (szName == "death animation")
            poLeader->OnHitDead(DeadAnimType_Fire);
        else if (szName == "heaven")
            poLeader->OnHitDead_GoHeaven();
        else if (szName == "drift")
            poLeader->OnHitDead_Move(engine::Vec2(50, 0));
        else
            poLeader->OnHitDead_Bind(poHolder);
        EXPECT_FLOAT_EQ(_poControler->_fDrift, 0.0f) << szWay;
        EXPECT_FLOAT_EQ(_poControler->_fVelocity, 0.0f) << szWay;
        EXPECT_EQ(TeamSize(), 1u) << szWay;
        poHolder->removeFromParent();
    }
}

// A role out of its controller (carried off by a holder) pushes nobody any more.
TEST_F(RoleTest, ARoleWithoutItsControllerPushesNobody) {
    StandingTeam(2);
    Role* poLeader = TeamAt(0);
    engine::Node* poHolder = engine::Node::create();
    _poLayer->addChild(poHolder);
    poLeader->OnHitDead_Bind(poHolder);
    // Binding clears the role's controller, so the calls below must cope with a null one. The
    // bonus must stay 0 too, not only the controller's drift.
    ASSERT_EQ(poLeader->GetControler(), nullptr);
    poLeader->OnHitSpeedChange(100.0f);
    poLeader->OnLeaveSpeedChange();
    EXPECT_FLOAT_EQ(_poControler->_fDrift, 0.0f);
    EXPECT_FLOAT_EQ(_poControler->_fVelocity, 0.0f);
    EXPECT_FLOAT_EQ(poLeader->GetSpeedBonus(), 0.0f);
}

TEST_F(RoleTest, DeadLineCountsTeamRolesAndRemovesDyingOnes) {
    StandingTeam(3);
    // The player data outlives a single run, so the count is zeroed to make the numbers below
    // exact.
    MyPlayerDataMgr::GetInstance()->_usDeadCount = 0;
    Role* poDying = TeamAt(2);
    poDying->OnHitDead_GoHeaven();
    EXPECT_EQ(poDying->getParent(), _poControler);
    // Going to heaven already took the role out of the team but left it on the node. The dead line
    // then only removes the node, from three children to two, and does not count the role.
    poDying->OnHitDead();
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_usDeadCount, 0);
    EXPECT_EQ(_poControler->getChildren().size(), 2u);

    TeamAt(1)->OnHitDead();
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_usDeadCount, 1);
    EXPECT_EQ(TeamSize(), 1u);
    EXPECT_EQ(_poControler->getChildren().size(), 1u);
}

TEST_F(RoleTest, ADeathAnimationPlaysWhereTheRoleStood) {
    StandingTeam(2);
    Role* poFollower = TeamAt(1);
    // Taken before the death, because the role leaves its parent then and its world position could
    // no longer be worked out.
    engine::Vec2 oWorld = poFollower->convertToWorldSpace(engine::Vec2());
    poFollower->OnHitDead(DeadAnimType_Fire);
    EXPECT_EQ(TeamSize(), 1u);
    EXPECT_EQ(_poControler->getChildren().size(), 1u);
    const std::vector<DeadAnim*>& roAnims =
        MyItemMgr::GetInstance()->GetDeadAnimList(DeadAnimType_Fire);
    ASSERT_EQ(roAnims.size(), 1u);
    EXPECT_TRUE(roAnims[0]->IsInPlay());
    // Compared in world space, so the check holds whichever node carries the animation.
    engine::Vec2 oShown = roAnims[0]->convertToWorldSpace(engine::Vec2());
    EXPECT_NEAR(oShown.x, oWorld.x, 1e-3f);
    EXPECT_NEAR(oShown.y, oWorld.y, 1e-3f);
}

TEST_F(RoleTest, AShiningRoleSurvivesAndBlinks) {
    StandingTeam(1);
    Role* poRole = TeamAt(0);
    poRole->OnHitDead_Shine();
    // The figure is a child node, so the role's opacity reaches it only while cascading is on.
    EXPECT_TRUE(poRole->isCascadeOpacityEnabled());
    // Six steps land in the middle of the blinking; forty more are enough for it to end at full
    // opacity.
    Step(6);
    EXPECT_LT(poRole->getOpacity(), 255);
    Step(40);
    EXPECT_EQ(poRole->getOpacity(), 255);
    EXPECT_EQ(TeamSize(), 1u);
    EXPECT_EQ(poRole->GetTeamPosition(), 0);
}

TEST_F(RoleTest, GoingToHeavenRisesFadesAndHandsTheLeadOn) {
    StandingTeam(2);
    Role* poLeader = TeamAt(0);
    Role* poSecond = TeamAt(1);
    float fY = poLeader->getPositionY();
    poLeader->OnHitDead_GoHeaven();
    EXPECT_EQ(poLeader->GetTeamPosition(), -2);
    // With gravity off and the velocity cleared, the rise of 100 comes from the role's action
    // alone; either one left over would shift the height checked below.
    EXPECT_FALSE(poLeader->getPhysicsBody()->isGravityEnabled());
    EXPECT_EQ(poLeader->getPhysicsBody()->getVelocity(), engine::Vec2());
    EXPECT_EQ(_poControler->GetLeader(), poSecond);
    EXPECT_EQ(poLeader->getParent(), _poControler);
    Step(30);
    EXPECT_NEAR(poLeader->getPositionY() - fY, 100.0f, 0.5f);
    EXPECT_EQ(poLeader->getOpacity(), 0);
    EXPECT_EQ(poLeader->GetAction(), RoleAction_Fly);
}

TEST_F(RoleTest, ADriftingRoleKeepsItsVelocityAndLeavesTheTeam) {
    StandingTeam(2);
    Role* poFollower = TeamAt(1);
    poFollower->OnHitDead_Move(engine::Vec2(120.0f, 0.0f));
    EXPECT_EQ(TeamSize(), 1u);
    float fX = poFollower->getPositionX();
    float fY = poFollower->getPositionY();
    Step(30);
    // 30 steps are half a second, so 120 per second covers 60. The unchanged height shows that
    // gravity no longer acts on the role.
    EXPECT_NEAR(poFollower->getPositionX() - fX, 60.0f, 0.5f);
    EXPECT_NEAR(poFollower->getPositionY(), fY, 0.5f);
    EXPECT_EQ(poFollower->getPhysicsBody()->getCategoryBitmask(), 0x100u);
}

TEST_F(RoleTest, ABoundRoleMovesWithItsHolderFromWhereItStood) {
    StandingTeam(2);
    Role* poFollower = TeamAt(1);
    engine::Node* poHolder = engine::Node::create();
    // A holder away from the origin makes a missing conversion visible: keeping the old local
    // position would shift the role in the world.
    poHolder->setPosition(100.0f, 200.0f);
    _poLayer->addChild(poHolder);
    engine::Vec2 oWorld = poFollower->convertToWorldSpace(engine::Vec2());
    // Changing parents takes the role off one node before the other holds it, so it needs a
    // reference in between. The equal count afterwards shows that this extra reference was given
    // back.
    unsigned uReferences = poFollower->referenceCount();
    poFollower->OnHitDead_Bind(poHolder);
    EXPECT_EQ(poFollower->getParent(), poHolder);
    EXPECT_EQ(poFollower->referenceCount(), uReferences);
    EXPECT_EQ(TeamSize(), 1u);
    EXPECT_EQ(poFollower->GetTeamPosition(), -2);
    engine::Vec2 oNow = poFollower->convertToWorldSpace(engine::Vec2());
    EXPECT_NEAR(oNow.x, oWorld.x, 1e-3f);
    EXPECT_NEAR(oNow.y, oWorld.y, 1e-3f);
    engine::Vec2 oInHolder = poFollower->getPosition();
    poHolder->setPosition(150.0f, 260.0f);
    // The holder moves by 50 and 60, and the position inside it must not change while physics
    // steps the role's body.
    Step(5);
    EXPECT_NEAR(poFollower->getPositionX(), oInHolder.x, 0.05f);
    EXPECT_NEAR(poFollower->getPositionY(), oInHolder.y, 0.05f);
}

TEST_F(RoleTest, PartnersAndTreasureAddRolesAtTheTail) {
    StandingTeam(1);
    MyRoleDataMgr* poRoles = MyRoleDataMgr::GetInstance();
    // Ownership is set before the random map is built, so role 2 is among the roles it can offer.
    poRoles->GetData(2)->bOwn = true;
    poRoles->InitRandomMap(ThemeType_1);
    unsigned short usKind = 0;
    // Finds the lowest origin bit of role 2, so at least one owned role fits the kind. Shifting
    // 0x8000 once more leaves 0 in an unsigned short, which ends the loop when no bit is set.
    for (unsigned short usBit = 1; usBit != 0 && !usKind; usBit <<= 1) {
        if (poRoles->GetData(2)->usOrigin & usBit)
            usKind = usBit;
    }
    ASSERT_NE(usKind, 0);
    unsigned short usRescued = MyPlayerDataMgr::GetInstance()->_usRescued;
    TeamAt(0)->OnHitOrigin(usKind, 2);
    ASSERT_EQ(TeamSize(), 3u);
    TeamAt(0)->OnHitTreasure(7);
    ASSERT_EQ(TeamSize(), 4u);
    EXPECT_EQ(TeamAt(3)->GetRoleData()->usID, 7);
    // Two partners and one treasure role make three rescued. The count is compared with its value
    // before, since the run may already have changed it.
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_usRescued, usRescued + 3);
    // The partners are drawn at random, so only their kind is checked. Index 0 is the leader and
    // index 3 the treasure role, neither of which has to be of that kind.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(TeamAt(i)->GetRoleData()->usOrigin & usKind);
    }
}

}  // namespace
