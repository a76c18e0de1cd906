#include <cstdlib>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Items/Surprise_Arrow.h"
#include "Classes/Items/Surprise_FireBall.h"
#include "Classes/Items/Surprise_FlameThrower.h"
#include "Classes/Items/Surprise_Ghost.h"
#include "Classes/Items/Surprise_Laser.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "tests/Items/SurpriseFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class TimedTrapTest : public SurpriseFixture {
  protected:
    // The phase the next placement will draw for a period, from the generator's next value.
    static float NextPhase(long lSeed, float fPeriod) {
        srand48(lSeed);
        float fPhase = static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0 * fPeriod);
        srand48(lSeed);
        return fPhase;
    }
    // Steps while recording, per step, whether the body is enabled.
    std::vector<bool> Record(engine::PhysicsBody* poBody, int iSteps) {
        std::vector<bool> vecOn;
        for (int i = 0; i < iSteps; ++i) {
            Step(1);
            vecOn.push_back(poBody->isEnabled());
        }
        return vecOn;
    }
    // Lengths of the runs of equal values, the first run's value first.
    static std::vector<int> Runs(const std::vector<bool>& rvecOn) {
        std::vector<int> vecRuns;
        for (std::size_t i = 0; i < rvecOn.size(); ++i) {
            if (i == 0 || rvecOn[i] != rvecOn[i - 1])
                vecRuns.push_back(0);
            ++vecRuns.back();
        }
        return vecRuns;
    }
};

const float LEFT_PILLAR = 64.0f;
const float RIGHT_PILLAR = 576.0f;

}  // namespace

// A laser with "Trap_P1" 2000 is harmless for 2 s between flashes, and its first flash comes
// after a random part of 2 s drawn for the placement.
TEST_F(TimedTrapTest, ALaserFlashesAfterARandomPhaseThenEveryPeriod) {
    for (long lSeed : {7L, 12345L}) {
        SCOPED_TRACE("seed " + std::to_string(lSeed));
        float fPhase = NextPhase(lSeed, 2.0f);
        auto* poLaser =
            static_cast<Surprise_Laser*>(PlaceTrap(105, engine::Vec2(LEFT_PILLAR, 700)));
        ASSERT_FLOAT_EQ(poLaser->GetPeriod(), 2.0f);
        // The beam spans the screen whatever the pillar.
        EXPECT_FLOAT_EQ(poLaser->getPositionX(), 320.0f);
        engine::PhysicsBody* poBody = poLaser->getPhysicsBody();
        EXPECT_FALSE(poBody->isEnabled());
        ClearSounds();
        std::vector<int> vecRuns = Runs(Record(poBody, 60 * 9));
        ASSERT_GE(vecRuns.size(), 5u);
        EXPECT_NEAR(vecRuns[0], fPhase * 60.0f, 1.0f);
        int iFlash = poLaser->GetTimeline()->getAnimations()[0].endFrame -
                     poLaser->GetTimeline()->getAnimations()[0].startFrame;
        for (std::size_t i = 1; i + 1 < vecRuns.size(); ++i) {
            // Deadly for one run of the animation, harmless for exactly one period.
            EXPECT_NEAR(vecRuns[i], i % 2 ? iFlash : 120, 1) << "run " << i;
        }
        EXPECT_TRUE(Played("Fx_Beam"));
        poLaser->Done();
        EXPECT_FALSE(poBody->isEnabled());
    }
}

// A freeze of 0 means "not frozen": a period of 0 must not leave the trap harmless for ever.
TEST_F(TimedTrapTest, ATimedTrapWithoutAPeriodIsDeadlyAtOnceAndStaysSo) {
    TrapData* poLaserRow = RowCopy(105);
    poLaserRow->iParam1 = 0;
    auto* poLaser = static_cast<Surprise_Laser*>(PlaceTrap(poLaserRow, engine::Vec2(64, 700)));
    EXPECT_TRUE(poLaser->getPhysicsBody()->isEnabled());
    std::vector<bool> vecOn = Record(poLaser->getPhysicsBody(), 200);
    EXPECT_EQ(Runs(vecOn), std::vector<int>{200});
    EXPECT_TRUE(vecOn.front());

    TrapData* poGhostRow = RowCopy(106);
    poGhostRow->iParam1 = 0;
    auto* poGhost = static_cast<Surprise_Ghost*>(PlaceTrap(poGhostRow, engine::Vec2(64, 700)));
    EXPECT_TRUE(poGhost->isVisible());
    EXPECT_TRUE(poGhost->GetCatchBody()->isEnabled());
}

// The warning child blinks only in the last moments before a flash and never while deadly.
TEST_F(TimedTrapTest, ATimedTrapWarnsJustBeforeItTurnsDeadly) {
    srand48(3);
    auto* poLaser = static_cast<Surprise_Laser*>(PlaceTrap(105, engine::Vec2(64, 700)));
    engine::Node* poWarn = poLaser->getChildren()[0]->getChildByTag(Surprise::_WARNING_PART_TAG);
    ASSERT_NE(poWarn, nullptr);
    bool bWarned = false;
    for (int i = 0; i < 60 * 6; ++i) {
        Step(1);
        float fFreeze = poLaser->GetTimeline()->getFreeze();
        if (poWarn->isVisible()) {
            bWarned = true;
            EXPECT_GT(fFreeze, 0.0f);
            EXPECT_LE(fFreeze, Surprise::_WARNING_TIME);
            EXPECT_FALSE(poLaser->getPhysicsBody()->isEnabled());
        }
    }
    EXPECT_TRUE(bWarned);
}

TEST_F(TimedTrapTest, LaserVictimsDieByTheRowAndImmuneRolesBlink) {
    AddFloor();
    StartRun();
    BuildTeam(2);
    Role* poImmune = AddMember(6);
    Step(1);
    auto* poLaser = static_cast<Surprise_Laser*>(PlaceTrap(105, engine::Vec2(64, 700)));
    poLaser->OnRoleHit(poImmune);
    EXPECT_EQ(TeamSize(), 3u);
    unsigned short usKills = MyPlayerDataMgr::GetInstance()->_usDeviceKills;
    poLaser->OnRoleHit(TeamAt(1));
    EXPECT_EQ(TeamSize(), 2u);
    EXPECT_EQ(PlayingDeadAnims(DeadAnimType_Electric), 1);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_usDeviceKills, usKills + 1);
    // Kind 4 has no death animation for a laser: the role is still removed.
    TrapData* poRow = RowCopy(105);
    poRow->eDeadAnimType = DeadAnimType_GoHeaven;
    auto* poHeavenless = static_cast<Surprise_Laser*>(PlaceTrap(poRow, engine::Vec2(64, 800)));
    LogCapture oLog;
    poHeavenless->OnRoleHit(TeamAt(0));
    EXPECT_EQ(TeamSize(), 1u);
    EXPECT_TRUE(oLog.contains("MyItemMgr::LinkDeadAnim unsupport type 4"));
}

TEST_F(TimedTrapTest, FlameThrowersFaceTheMiddleAndBurnOrSendToHeavenByTheRow) {
    auto* poLeft = static_cast<Surprise_FlameThrower*>(PlaceTrap(107, engine::Vec2(64, 700)));
    auto* poRight = static_cast<Surprise_FlameThrower*>(PlaceTrap(107, engine::Vec2(576, 700)));
    auto* poMiddle = static_cast<Surprise_FlameThrower*>(PlaceTrap(107, engine::Vec2(320, 700)));
    EXPECT_FLOAT_EQ(poLeft->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(poRight->getScaleX(), -1.0f);
    EXPECT_FLOAT_EQ(poMiddle->getScaleX(), -1.0f);
    // The flame reaches into the screen from either side.
    EXPECT_GT(poLeft->GetFlameBody()->getNode()->convertToWorldSpace(engine::Vec2()).x, 64.0f);
    EXPECT_LT(poRight->GetFlameBody()->getNode()->convertToWorldSpace(engine::Vec2()).x, 576.0f);

    AddFloor();
    StartRun();
    BuildTeam(2);
    Role* poImmune = AddMember(9);
    Step(1);
    poLeft->OnRoleHit(poLeft->GetFlameBody(), poImmune);
    EXPECT_EQ(TeamSize(), 3u);
    poLeft->OnRoleHit(poLeft->GetFlameBody(), TeamAt(1));
    EXPECT_EQ(PlayingDeadAnims(DeadAnimType_Fire), 1);
    TrapData* poRow = RowCopy(107);
    poRow->eDeadAnimType = DeadAnimType_GoHeaven;
    auto* poHeaven = static_cast<Surprise_FlameThrower*>(PlaceTrap(poRow, engine::Vec2(64, 900)));
    Role* poVictim = TeamAt(0);
    poHeaven->OnRoleHit(poHeaven->GetFlameBody(), poVictim);
    EXPECT_EQ(poVictim->GetTeamPosition(), Role::_TEAM_POSITION_DYING);
    EXPECT_EQ(PlayingDeadAnims(DeadAnimType_Fire), 1);
}

// Each arrow takes at most one role per flight, and pushes it away from its pillar with
// "Trap_P2" points per second; the flying picture is clipped to the flight on either side.
TEST_F(TimedTrapTest, AnArrowTakesOneRolePerFlightAndPushesItAway) {
    AddFloor();
    StartRun();
    BuildTeam(3);
    Role* poImmune = AddMember(8);
    Step(1);
    auto* poLeft = static_cast<Surprise_Arrow*>(PlaceTrap(108, engine::Vec2(64, 700)));
    auto* poRight = static_cast<Surprise_Arrow*>(PlaceTrap(108, engine::Vec2(576, 700)));
    const float fSpeed = static_cast<float>(Row(108)->iParam2);
    EXPECT_EQ(poLeft->GetPushVelocity(), engine::Vec2(fSpeed, 0));
    EXPECT_EQ(poRight->GetPushVelocity(), engine::Vec2(-fSpeed, 0));
    for (Surprise_Arrow* poArrow : {poLeft, poRight}) {
        ASSERT_NE(poArrow->GetClipping(), nullptr);
        engine::Rect oClip = poArrow->GetClipping()->getWorldClippingRegion();
        // The flight shows from the launcher's mouth across the screen, towards the middle.
        bool bLeft = poArrow == poLeft;
        EXPECT_FLOAT_EQ(bLeft ? oClip.minX() : oClip.maxX(), bLeft ? 100.0f : 540.0f);
        EXPECT_FLOAT_EQ(oClip.size.width, 640.0f);
        EXPECT_NE(poArrow->GetClipping()->getChildByTag(Surprise_Arrow::_FLYING_PART_TAG), nullptr);
    }

    ASSERT_EQ(poLeft->GetArrowBodies().size(), 1u);
    engine::PhysicsBody* poBody = poLeft->GetArrowBodies()[0];
    StepUntil([&] { return poBody->isEnabled(); }, 200);
    ASSERT_TRUE(poBody->isEnabled());
    EXPECT_TRUE(Played("Fx_Arrow"));
    poLeft->OnRoleHit(poBody, poImmune);
    EXPECT_TRUE(poBody->isEnabled());
    Role* poFirst = TeamAt(0);
    Role* poSecond = TeamAt(1);
    unsigned short usKills = MyPlayerDataMgr::GetInstance()->_usDeviceKills;
    poLeft->OnRoleHit(poBody, poFirst);
    poLeft->OnRoleHit(poBody, poSecond);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_usDeviceKills, usKills + 1);
    EXPECT_EQ(poFirst->GetTeamPosition(), Role::_TEAM_POSITION_DYING);
    EXPECT_NE(poSecond->GetTeamPosition(), Role::_TEAM_POSITION_DYING);
    EXPECT_FALSE(poBody->isEnabled());
    float fX = poFirst->getPositionX();
    Step(30);
    EXPECT_NEAR(poFirst->getPositionX() - fX, fSpeed / 2, 2.0f);
    // The next flight is armed again.
    StepUntil([&] { return poBody->isEnabled(); }, 300);
    EXPECT_TRUE(poBody->isEnabled());
}

// A ghost shows up after a random part of its period, catches exactly one role, and never
// catches again in the same placement; an immune role only blinks and the ghost keeps waiting.
TEST_F(TimedTrapTest, AGhostCatchesExactlyOneRoleAndCarriesItOff) {
    AddFloor();
    StartRun();
    BuildTeam(2);
    Role* poImmune = AddMember(3);
    Step(1);
    auto* poGhost = static_cast<Surprise_Ghost*>(PlaceTrap(106, engine::Vec2(64, 700)));
    engine::PhysicsBody* poHands = poGhost->GetCatchBody();
    EXPECT_FALSE(poGhost->isVisible());
    EXPECT_FALSE(poHands->isEnabled());
    ClearSounds();
    StepUntil([&] { return poHands->isEnabled(); }, 200);
    ASSERT_TRUE(poHands->isEnabled());
    EXPECT_TRUE(poGhost->isVisible());
    EXPECT_TRUE(Played("Fx_Ghost_Thriller"));

    poGhost->OnRoleHit(poHands, poImmune);
    EXPECT_TRUE(poHands->isEnabled());
    EXPECT_EQ(TeamSize(), 3u);

    Role* poCaught = TeamAt(1);
    Role* poOther = TeamAt(0);
    unsigned short usKills = MyPlayerDataMgr::GetInstance()->_usGhostFireballKills;
    poGhost->OnRoleHit(poHands, poCaught);
    poGhost->OnRoleHit(poHands, poOther);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_usGhostFireballKills, usKills + 1);
    EXPECT_TRUE(Played("Fx_Ghost_Catch_Thriller"));
    EXPECT_FALSE(poHands->isEnabled());
    EXPECT_EQ(poCaught->getParent(), poGhost->GetCatchNode());
    EXPECT_EQ(poCaught->GetTeamPosition(), Role::_TEAM_POSITION_DYING);
    EXPECT_NE(poOther->GetTeamPosition(), Role::_TEAM_POSITION_DYING);
    EXPECT_EQ(TeamSize(), 2u);
    // It flies off with the catch, and stays spent until it is ended.
    float fY = poGhost->GetCatchNode()->convertToWorldSpace(engine::Vec2()).y;
    Step(20);
    EXPECT_GT(poGhost->GetCatchNode()->convertToWorldSpace(engine::Vec2()).y, fY + 50.0f);
    Step(300);
    EXPECT_FALSE(poHands->isEnabled());
}

// A ghost ended with its segment before its catch reached the dead line lets go of it: the
// next placement carries nobody.
TEST_F(TimedTrapTest, AnEndedGhostDropsItsCatch) {
    AddFloor();
    StartRun();
    BuildTeam(2);
    TrapData* poRow = RowCopy(106);
    poRow->iParam1 = 0;
    auto* poGhost = static_cast<Surprise_Ghost*>(PlaceTrap(poRow, engine::Vec2(64, 700)));
    poGhost->OnRoleHit(poGhost->GetCatchBody(), TeamAt(1));
    ASSERT_EQ(poGhost->GetCatchNode()->getChildrenCount(), 2u);  // its picture and the catch
    poGhost->Done();
    for (engine::Node* poChild : poGhost->GetCatchNode()->getChildren())
        EXPECT_EQ(dynamic_cast<Role*>(poChild), nullptr);
    poGhost->setPosition(_poLayer->convertToNodeSpace(engine::Vec2(576, 600)));
    poGhost->Play(_poLayer);
    EXPECT_EQ(poGhost->GetCatchNode()->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(poGhost->getScaleX(), -1.0f);
}

// A fireball hangs on the work-frame root at the top edge: it keeps its place on screen while
// the shaft scrolls, warns, falls, and ends itself even when it hit nobody.
TEST_F(TimedTrapTest, AFireballKeepsItsScreenPlaceWarnsFallsAndEndsItself) {
    AddFloor();
    StartRun();
    Step(1);
    auto* poBall = static_cast<Surprise_FireBall*>(PlaceTrap(109, engine::Vec2(250, 300)));
    EXPECT_EQ(poBall->getParent(), MyScreenMgr::GetInstance()->_poRoot);
    engine::Vec2 oScreen = poBall->convertToWorldSpace(engine::Vec2());
    EXPECT_FLOAT_EQ(oScreen.x, 250.0f);
    EXPECT_FLOAT_EQ(oScreen.y, 1136.0f);
    EXPECT_TRUE(poBall->GetWarning()->isVisible());
    EXPECT_FALSE(poBall->GetBall()->isVisible());
    EXPECT_FALSE(poBall->GetBallBody()->isEnabled());

    float fLayerY = _poLayer->getPositionY();
    ClearSounds();
    int iWarning = StepUntil([&] { return poBall->GetBall()->isVisible(); }, 600);
    EXPECT_NEAR(iWarning, poBall->GetWarningTimeline()->getDuration(), 1);
    EXPECT_GT(_poLayer->getPositionY(), fLayerY + 50.0f);
    EXPECT_EQ(poBall->convertToWorldSpace(engine::Vec2()), oScreen);
    EXPECT_FALSE(poBall->GetWarning()->isVisible());
    EXPECT_TRUE(poBall->GetBallBody()->isEnabled());
    EXPECT_TRUE(Played("Fx_FireBall"));
    StepUntil([&] { return !poBall->IsInPlay(); }, 600);
    EXPECT_FALSE(poBall->IsInPlay());
    EXPECT_EQ(poBall->getParent(), nullptr);
}

// The pause and the result walks reach a fireball although it hangs outside the scroll layer.
TEST_F(TimedTrapTest, AFireballPausesAndResumesWithTheOtherItems) {
    AddFloor();
    StartRun();
    Step(1);
    // Through the pool, as a segment places it: the sky holds only fireballs.
    auto* poBall = dynamic_cast<Surprise_FireBall*>(
        MyItemMgr::GetInstance()->LinkTrapItem(engine::Vec2(250, 300), TrapPosition_Sky, 50));
    ASSERT_NE(poBall, nullptr);
    Step(10);
    int iFrame = poBall->GetWarningTimeline()->getCurrentFrame();
    ChangeState(GameState_Pause);
    EXPECT_TRUE(poBall->isPaused());
    EXPECT_TRUE(poBall->GetWarning()->isPaused());
    Step(30);
    EXPECT_EQ(poBall->GetWarningTimeline()->getCurrentFrame(), iFrame);
    ChangeState(GameState_Resume);
    EXPECT_FALSE(poBall->isPaused());
    Step(10);
    EXPECT_GT(poBall->GetWarningTimeline()->getCurrentFrame(), iFrame);
}

TEST_F(TimedTrapTest, FireballVictimsBurnOrGoToHeavenByTheRow) {
    AddFloor();
    StartRun();
    BuildTeam(2);
    Role* poImmune = AddMember(15);
    Step(1);
    auto* poBall = static_cast<Surprise_FireBall*>(PlaceTrap(109, engine::Vec2(250, 300)));
    poBall->OnRoleHit(poBall->GetBallBody(), poImmune);
    EXPECT_EQ(TeamSize(), 3u);
    unsigned short usKills = MyPlayerDataMgr::GetInstance()->_usGhostFireballKills;
    poBall->OnRoleHit(poBall->GetBallBody(), TeamAt(1));
    EXPECT_EQ(PlayingDeadAnims(DeadAnimType_Fire), 1);
    TrapData* poRow = RowCopy(109);
    poRow->eDeadAnimType = DeadAnimType_GoHeaven;
    auto* poHeaven = static_cast<Surprise_FireBall*>(PlaceTrap(poRow, engine::Vec2(400, 300)));
    Role* poVictim = TeamAt(0);
    poHeaven->OnRoleHit(poHeaven->GetBallBody(), poVictim);
    EXPECT_EQ(poVictim->GetTeamPosition(), Role::_TEAM_POSITION_DYING);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_usGhostFireballKills, usKills + 2);
}

// Through physics, on the real figures: the leader walks into a burning flame (a body on a part
// of the trap) and into a ghost's hands, which carry it off the top of the screen.
TEST_F(TimedTrapTest, TheLeaderWalksIntoAFlameAndAGhostThroughContacts) {
    AddFloor();
    StartRun();
    Step(30);
    Role* poLeader = TeamAt(0);
    engine::Vec2 oAt = poLeader->convertToWorldSpace(engine::Vec2());
    TrapData* poFlameRow = RowCopy(107);
    poFlameRow->iParam1 = 0;  // always burning
    Surprise* poFlame = PlaceTrap(poFlameRow, engine::Vec2(LEFT_PILLAR, oAt.y));
    Steer(ControlType_Left);
    StepUntil([&] { return TeamSize() == 0; }, 120);
    EXPECT_EQ(TeamSize(), 0u);
    EXPECT_EQ(PlayingDeadAnims(DeadAnimType_Fire), 1);
    poFlame->Done();

    ChangeState(GameState_Wait);
    ChangeState(GameState_Start);
    Step(30);
    poLeader = TeamAt(0);
    oAt = poLeader->convertToWorldSpace(engine::Vec2());
    TrapData* poGhostRow = RowCopy(106);
    poGhostRow->iParam1 = 0;  // shown at once
    auto* poGhost =
        static_cast<Surprise_Ghost*>(PlaceTrap(poGhostRow, engine::Vec2(LEFT_PILLAR, oAt.y)));
    Steer(ControlType_Left);
    StepUntil([&] { return poLeader->GetTeamPosition() == Role::_TEAM_POSITION_DYING; }, 120);
    ASSERT_EQ(poLeader->getParent(), poGhost->GetCatchNode());
    EXPECT_EQ(TeamSize(), 0u);
    // The ghost flies off with it; nothing is left below its hands once it is ended.
    Step(120);
    poGhost->Done();
    EXPECT_EQ(poGhost->GetCatchNode()->getChildrenCount(), 1u);
}
