#include <cmath>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/MyTrapDataMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Items/Surprise.h"
#include "Classes/Items/Surprise_Landmine.h"
#include "Classes/Items/Surprise_Thorn.h"
#include "Classes/Items/Surprise_Trigger.h"
#include "Classes/Team/BodyMask.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/NodeTag.h"
#include "Classes/Team/Role.h"
#include "engine/io/FileUtils.h"
#include "engine/physics/PhysicsBody.h"
#include "tests/Items/SurpriseFixture.h"
#include "tests/support/LogCapture.h"

#include <filesystem>
#include <fstream>

namespace {

class TrapTest : public SurpriseFixture {};

// Every body a trap carries, its own and its parts'.
std::vector<engine::PhysicsBody*> BodiesBelow(engine::Node* poNode) {
    std::vector<engine::PhysicsBody*> vecBodies;
    if (poNode->getPhysicsBody())
        vecBodies.push_back(poNode->getPhysicsBody());
    for (engine::Node* poChild : poNode->getChildren()) {
        std::vector<engine::PhysicsBody*> vecMore = BodiesBelow(poChild);
        vecBodies.insert(vecBodies.end(), vecMore.begin(), vecMore.end());
    }
    return vecBodies;
}

struct KindCase {
    int eType;
    int iTag;
};

}  // namespace

// Every trap row of every theme builds from the real content with its kind's tag, its z-order
// and the shared masks, and starts idle and hidden.
TEST_F(TrapTest, EveryRowOfEveryThemeBuildsWithItsKindsTagAndTheSharedBodies) {
    const KindCase CASES[] = {{1, 16},   {2, 17},   {3, 18},   {101, 19},
                              {102, 21}, {103, 20}, {104, 22}, {201, 23}};
    for (int eTheme : {ThemeType_Thriller, ThemeType_Girly, ThemeType_USA, ThemeType_KUSO}) {
        MyThemeDataMgr::GetInstance()->ChangeTheme(eTheme);
        for (const auto& roEntry : MyTrapDataMgr::GetInstance()->GetDataMap()) {
            const TrapData* poRow = roEntry.second;
            if (!(poRow->eThemeType & eTheme))
                continue;
            SCOPED_TRACE("trap " + std::to_string(poRow->usID));
            Surprise* poTrap = Keep(Surprise::CreateTrap(poRow));
            ASSERT_NE(poTrap, nullptr);
            for (const KindCase& roCase : CASES) {
                if (roCase.eType == poRow->eType) {
                    EXPECT_EQ(poTrap->getTag(), roCase.iTag);
                }
            }
            EXPECT_EQ(poTrap->getLocalZOrder(), 20004 + poRow->ucImageShift);
            EXPECT_FALSE(poTrap->IsInPlay());
            EXPECT_FALSE(poTrap->isVisible());
            std::vector<engine::PhysicsBody*> vecBodies = BodiesBelow(poTrap);
            ASSERT_FALSE(vecBodies.empty());
            for (engine::PhysicsBody* poBody : vecBodies) {
                EXPECT_EQ(poBody->getCategoryBitmask(), 0x080u);
                EXPECT_EQ(poBody->getContactTestBitmask(), 0x007u);
                EXPECT_EQ(poBody->getCollisionBitmask(), 0x000u);
                EXPECT_FALSE(poBody->isDynamic());
                // A body on a part carries tag 2 so the dispatcher finds the trap above it.
                bool bOwn = poBody->getNode() == poTrap;
                EXPECT_EQ(poBody->getTag(), bOwn ? 0 : BODY_TAG_SURPRISE_PART);
                if (!bOwn) {
                    EXPECT_EQ(poBody->getNode()->getParent()->getParent(), poTrap);
                }
            }
        }
    }
}

TEST_F(TrapTest, AnUnknownKindBuildsNothingWithoutALogLine) {
    TrapData* poRow = RowCopy(101);
    poRow->eType = 150;
    LogCapture oLog;
    EXPECT_EQ(Surprise::CreateTrap(poRow), nullptr);
    EXPECT_TRUE(oLog.lines().empty());
}

// A figure without the child tagged 3000 that the kind puts its body on is refused at set-up,
// not kept with a missing body.
TEST_F(TrapTest, AFigureWithoutTheTaggedPartItsKindNeedsFailsTheFactory) {
    const std::string szDir = dataDir() + "/broken";
    std::filesystem::create_directories(szDir + "/Trap");
    std::ofstream(szDir + "/Trap/NoPart.csb") << R"({"format": "cryptrail-layout 1",
        "root": {"name": "NoPart", "children": [{"name": "Part", "tag": 7}]},
        "timeline": {"fps": 60, "duration": 30, "animations": [
          {"name": "General", "start": 0, "end": 10}, {"name": "Start", "start": 10, "end": 20},
          {"name": "Ready", "start": 0, "end": 10}, {"name": "leave", "start": 20, "end": 30}]}})";
    engine::FileUtils::getInstance().addSearchPath(szDir);
    struct {
        unsigned short usID;
        bool bSecondFile;
    } CASES[] = {{104, true}, {106, false}, {107, false}, {108, false}, {109, false}};
    for (const auto& roCase : CASES) {
        SCOPED_TRACE("trap " + std::to_string(roCase.usID));
        TrapData* poRow = RowCopy(roCase.usID);
        (roCase.bSecondFile ? poRow->strPath2 : poRow->strPath) = "Trap/NoPart.csb";
        LogCapture oLog;
        EXPECT_EQ(Surprise::CreateTrap(poRow), nullptr);
        EXPECT_TRUE(oLog.contains("no child tagged 3000 in trap " + std::to_string(roCase.usID)));
        EXPECT_TRUE(
            oLog.contains("Surprise::CreateTrap init fail id " + std::to_string(roCase.usID)));
    }
    // The kinds whose body is their own need no tagged part.
    EXPECT_NE(Keep(Surprise::CreateTrap([&] {
                  TrapData* poRow = RowCopy(101);
                  poRow->strPath = "Trap/NoPart.csb";
                  return poRow;
              }())),
              nullptr);
}

TEST_F(TrapTest, PuttingATrapInPlaySpendsItsEnergyAndShowsIt) {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    poPlayer->SetEnergy(20);
    Surprise* poThorn = PlaceTrap(101, engine::Vec2(200, 500));
    Surprise* poMine = PlaceTrap(103, engine::Vec2(400, 500));
    EXPECT_EQ(poPlayer->_iEnergy, 20 - Row(101)->ucEnergy - Row(103)->ucEnergy);
    EXPECT_TRUE(poThorn->isVisible());
    poThorn->Done();
    EXPECT_FALSE(poThorn->isVisible());
    EXPECT_FALSE(static_cast<Surprise_Thorn*>(poThorn)->GetTimeline()->isPlaying());
    EXPECT_EQ(poPlayer->_iEnergy, 20 - Row(101)->ucEnergy - Row(103)->ucEnergy);
    (void)poMine;
}

TEST_F(TrapTest, ThornKillsAsManyAsItsHitsThenBreaksAndImmuneRolesOnlyBlink) {
    AddFloor();
    StartRun();
    BuildTeam(3);
    Role* poImmune = AddMember(4);
    Step(30);
    auto* poThorn = static_cast<Surprise_Thorn*>(PlaceTrap(101, engine::Vec2(200, 500)));
    ASSERT_EQ(Row(101)->iParam1, 3);
    EXPECT_TRUE(poThorn->GetTimeline()->isPlaying());
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    unsigned short usKills = poPlayer->_usThornMineKills;

    poThorn->OnRoleHit(poImmune);
    EXPECT_EQ(poThorn->GetHitsLeft(), 3);
    EXPECT_NE(poImmune->GetTeamPosition(), Role::_TEAM_POSITION_DYING);
    EXPECT_GT(poImmune->getNumberOfRunningActions(), 0u);

    std::vector<Role*> vecVictims = {TeamAt(0), TeamAt(1), TeamAt(2)};
    for (std::size_t i = 0; i < vecVictims.size(); ++i) {
        ClearSounds();
        EXPECT_TRUE(poThorn->IsInPlay());
        poThorn->OnRoleHit(vecVictims[i]);
        // Spikes send their victims to heaven whatever the row's death kind.
        EXPECT_EQ(vecVictims[i]->GetTeamPosition(), Role::_TEAM_POSITION_DYING);
        EXPECT_TRUE(Played("Fx_Thorn_Thriller"));
    }
    EXPECT_EQ(poPlayer->_usThornMineKills, usKills + 3);
    EXPECT_FALSE(poThorn->IsInPlay());
    EXPECT_FALSE(poThorn->isVisible());
    EXPECT_EQ(TeamSize(), 1u);

    // Played again, it counts its hits afresh.
    poThorn->Play(_poLayer);
    EXPECT_EQ(poThorn->GetHitsLeft(), 3);
}

TEST_F(TrapTest, AThornWithoutHitsKillsNobody) {
    AddFloor();
    StartRun();
    Step(1);
    TrapData* poRow = RowCopy(101);
    poRow->iParam1 = 0;
    auto* poThorn = static_cast<Surprise_Thorn*>(PlaceTrap(poRow, engine::Vec2(200, 500)));
    poThorn->OnRoleHit(TeamAt(0));
    EXPECT_EQ(TeamAt(0)->GetTeamPosition(), Role::_TEAM_POSITION_LEADER);
    EXPECT_TRUE(poThorn->IsInPlay());
}

// The mine is set off by the first role that is not immune to it, and its blast kills every
// living role within the square root of "Trap_P1", followers that never touched it included;
// immune ones blink, roles just outside and roles already dying are spared.
TEST_F(TrapTest, AMineBlastsEveryLivingRoleInItsRadiusOnce) {
    AddFloor();
    StartRun();
    BuildTeam(4);
    Role* poImmune = AddMember(10);
    Role* poCarried = AddMember(2);
    Step(30);
    TrapData* poRow = RowCopy(103);
    poRow->iParam1 = 2500;  // 50 points
    auto* poMine = static_cast<Surprise_Landmine*>(PlaceTrap(poRow, engine::Vec2(300, 500)));
    EXPECT_TRUE(poMine->IsArmed());

    poMine->OnRoleHit(poImmune);
    EXPECT_TRUE(poMine->IsArmed());
    EXPECT_EQ(TeamSize(), 6u);

    Role* poToucher = RoleAt(0, engine::Vec2(300, 500));
    Role* poAtEdge = RoleAt(1, engine::Vec2(330, 540));       // 50 away exactly
    Role* poOutside = RoleAt(2, engine::Vec2(351, 500));      // 51 away
    Role* poFarFollower = RoleAt(3, engine::Vec2(260, 470));  // 50 away
    RoleAt(4, engine::Vec2(310, 500));                        // the immune role, in range
    // A role carried off by a ghost has no team any more; it is dying and out of harm's way.
    engine::Node* poHolder = engine::Node::create();
    poHolder->setPosition(300, 500);
    _poLayer->addChild(poHolder);
    poCarried->OnHitDead_Bind(poHolder);
    ASSERT_EQ(poCarried->GetControler(), nullptr);

    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    unsigned short usKills = poPlayer->_usThornMineKills;
    ClearSounds();
    poMine->OnRoleHit(poToucher);
    EXPECT_FALSE(poMine->IsArmed());
    EXPECT_TRUE(Played("Fx_Landmine_Thriller"));
    EXPECT_EQ(poPlayer->_usThornMineKills, usKills + 3);
    EXPECT_EQ(PlayingDeadAnims(DeadAnimType_Fire), 3);
    const std::vector<Role*>& roTeam = _poControler->GetTeam();
    EXPECT_EQ(roTeam, (std::vector<Role*>{poOutside, poImmune}));
    EXPECT_EQ(poCarried->getParent(), poHolder);
    (void)poAtEdge;
    (void)poFarFollower;

    // A second touch of the spent mine does nothing; the explosion ends it.
    poMine->OnRoleHit(poOutside);
    EXPECT_EQ(TeamSize(), 2u);
    StepUntil([&] { return !poMine->IsInPlay(); }, 120);
    EXPECT_FALSE(poMine->IsInPlay());
}

// The same blast, reached through physics: the leader walks onto the mine.
TEST_F(TrapTest, AMineSetOffByContactKillsTheFollowersBehind) {
    AddFloor();
    StartRun();
    BuildTeam(3);
    float fX = TeamAt(0)->getPositionX();
    auto* poMine = static_cast<Surprise_Landmine*>(
        PlaceTrap(103, _poLayer->convertToWorldSpace(engine::Vec2(fX + 60, kFloorTop))));
    Steer(ControlType_Right);
    StepUntil([&] { return TeamSize() == 0; }, 120);
    EXPECT_FALSE(poMine->IsArmed());
    EXPECT_EQ(TeamSize(), 0u);
}

TEST_F(TrapTest, TheTriggerFiresItsBeamOncePerPlacement) {
    AddFloor();
    StartRun();
    BuildTeam(2);
    Role* poImmune = AddMember(7);
    auto* poTrigger = static_cast<Surprise_Trigger*>(PlaceTrap(104, engine::Vec2(150, 500)));
    engine::Timeline* poBeamLine = poTrigger->GetBeamTimeline();
    engine::PhysicsBody* poBeamBody = poTrigger->GetBeamBody();
    EXPECT_EQ(poTrigger->GetState(), 0);
    EXPECT_FALSE(poTrigger->GetBeam()->isVisible());
    EXPECT_FALSE(poBeamBody->isEnabled());
    EXPECT_TRUE(poTrigger->getPhysicsBody()->isEnabled());

    ClearSounds();
    poTrigger->OnRoleHit(TeamAt(0));
    EXPECT_EQ(poTrigger->GetState(), 1);
    EXPECT_TRUE(Played("Fx_Trigger_Switch"));
    EXPECT_FALSE(poTrigger->getPhysicsBody()->isEnabled());
    EXPECT_TRUE(poTrigger->GetBeam()->isVisible());
    // The beam spans the screen: it is centred on the screen, whatever the plate's x, and
    // "Trap_P1" above the plate.
    engine::Vec2 oBeam = poTrigger->GetBeam()->convertToWorldSpace(engine::Vec2());
    EXPECT_FLOAT_EQ(oBeam.x, 320.0f);
    EXPECT_FLOAT_EQ(oBeam.y, 500.0f + Row(104)->iParam1);
    EXPECT_FALSE(poBeamBody->isEnabled());

    // Touching the plate again during the warning does not restart anything.
    poTrigger->OnRoleHit(TeamAt(1));
    EXPECT_EQ(poTrigger->GetState(), 1);

    // One pass of "Ready" warns, then the beam is deadly for one pass of "Start".
    int iReady = StepUntil([&] { return poTrigger->GetState() == 2; }, 600);
    EXPECT_NEAR(iReady, 40, 1);
    EXPECT_TRUE(poBeamBody->isEnabled());
    EXPECT_TRUE(Played("Fx_Beam"));
    poTrigger->OnRoleHit(nullptr, poImmune);
    EXPECT_NE(poImmune->GetTeamPosition(), Role::_TEAM_POSITION_DYING);
    unsigned short usKills = MyPlayerDataMgr::GetInstance()->_usDeviceKills;
    Role* poVictim = TeamAt(1);
    poTrigger->OnRoleHit(nullptr, poVictim);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_usDeviceKills, usKills + 1);
    EXPECT_EQ(PlayingDeadAnims(DeadAnimType_Electric), 1);
    poTrigger->OnRoleHit(TeamAt(0));
    EXPECT_EQ(poTrigger->GetState(), 2);

    StepUntil([&] { return poTrigger->GetState() == 3; }, 600);
    EXPECT_FALSE(poBeamBody->isEnabled());
    StepUntil([&] { return poTrigger->GetState() == 4; }, 600);
    EXPECT_FALSE(poBeamLine->isPlaying());
    // Spent: nothing restarts it until it is placed again.
    ClearSounds();
    poTrigger->OnRoleHit(TeamAt(0));
    Step(300);
    EXPECT_EQ(poTrigger->GetState(), 4);
    EXPECT_FALSE(poBeamBody->isEnabled());
    EXPECT_TRUE(Sounds().empty());

    poTrigger->Done();
    poTrigger->Play(_poLayer);
    EXPECT_EQ(poTrigger->GetState(), 0);
    EXPECT_FALSE(poTrigger->GetBeam()->isVisible());
    poTrigger->OnRoleHit(TeamAt(0));
    EXPECT_EQ(poTrigger->GetState(), 1);
}
