/*
 * Runs a whole shaft in the test fixture and checks the stacks of walls and roads that the
 * controler keeps on screen. Tests that need other segment data write it before BuildWorld,
 * because building already fills both stacks from the table. Game states, theme changes and single
 * steps then drive the controler, and the checks read its two queues, the layers' child counts,
 * the item pools and the captured log. Energy and speed live in singletons, so a test sets them
 * itself before the steps that depend on them.
 */
#include "Classes/World/SegmentControler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Classes/Data/LevelData.h"
#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySegmentDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/OriginData.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Items/DeadAnim.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/World/EmptySegment.h"
#include "Classes/World/RoadSegment.h"
#include "engine/io/FileUtils.h"
#include "tests/World/ShaftChecks.h"
#include "tests/World/ShaftFixture.h"
#include "tests/support/LogCapture.h"

namespace {

const float SCREEN_TOP = 1136.0f;
// The recycle line lies just as far above the screen as this one lies below it, at 1136 + 5 =
// 1141.
const float SPAWN_LINE = -5.0f;

// Segment tables that break the fill loop, each with the fixture's wall and road rows.
const char* const TINY_WALLS = R"([
  {"INDEX": 5, "Scene_Type": 1, "Scene_path": "Segment/Wall_Tiny.csb", "Scene_Ap": -2, "Scene_Pc": 50, "Scene_Fl": 1},
  {"INDEX": 11, "Scene_Type": 2, "Scene_path": "Segment/Road_A.csb", "Scene_Ap": -2, "Scene_Pc": 50, "Scene_Fl": 1}
])";
// A wall of this layout is 20 points high, so 30 of them hung from 1136 end at 536 and never come
// near the spawn line.
const char* const WALL_TINY_LAYOUT = R"({"root": {"children": [
  {"tag": 1000, "position": [0, 0]}, {"tag": 1001, "position": [0, -20]}]}})";
// Row 13's layout has no bound markers, so its height is 0 and stacking it never brings the fill
// any lower.
const char* const FLAT_ROADS = R"([
  {"INDEX": 1, "Scene_Type": 1, "Scene_path": "Segment/Wall_A.csb", "Scene_Ap": -2, "Scene_Pc": 50, "Scene_Fl": 1},
  {"INDEX": 13, "Scene_Type": 2, "Scene_path": "Segment/Road_NoMarkers.csb", "Scene_Ap": -2, "Scene_Pc": 10, "Scene_Fl": 1}
])";
// Row 14 names a layout that cannot be loaded, so no road can be built at all.
const char* const MISSING_ROADS = R"([
  {"INDEX": 1, "Scene_Type": 1, "Scene_path": "Segment/Wall_A.csb", "Scene_Ap": -2, "Scene_Pc": 50, "Scene_Fl": 1},
  {"INDEX": 14, "Scene_Type": 2, "Scene_path": "Segment/Road_Missing.csb", "Scene_Ap": -2, "Scene_Pc": 10, "Scene_Fl": 1}
])";

class SegmentControlerTest : public ShaftFixture {
  protected:
    void SetUp() override {
        ShaftFixture::SetUp();
        srand48(3);
        // The fakes must be in place before BuildWorld, which already prepares the run's first
        // items.
        FakeSurprise::Install();
    }
    void Play() {
        ChangeState(GameState_Start);
        // A fatal failure here leaves only this helper; the calling test still runs on.
        ASSERT_EQ(MyGameStateMgr::GetInstance()->GetGameState(), GameState_Play);
    }
};

TEST_F(SegmentControlerTest, ANewRunLaysAScreenOfWallsAndRoadsFromLevelMinus2) {
    BuildWorld();
    EXPECT_EQ(_poControler->getTag(), 5);
    EXPECT_EQ(_poControler->getLocalZOrder(), 20000);
    EXPECT_EQ(_poControler->GetWallLayer()->getLocalZOrder(), 20001);
    EXPECT_EQ(_poControler->GetRoadLayer()->getLocalZOrder(), 20002);
    EXPECT_FLOAT_EQ(_poControler->GetRecycleLine(), 1141.0f);
    EXPECT_FLOAT_EQ(_poControler->GetSpawnLine(), -5.0f);

    const MyQueue<Segment*>& roRoads = _poControler->GetRoadQueue();
    EXPECT_TRUE(CoversScreen(_poControler->GetWallQueue(), SCREEN_TOP, SPAWN_LINE));
    EXPECT_TRUE(CoversScreen(roRoads, SCREEN_TOP, SPAWN_LINE));
    EXPECT_FLOAT_EQ(roRoads.GetFirst()->GetGlobalTopBound(), SCREEN_TOP);
    EXPECT_EQ(roRoads.GetFirst()->GetLevel(), -2);
    EXPECT_TRUE(LevelsContiguous(roRoads));
    // A last road at level 3 with two floors would make 5 the next level.
    EXPECT_EQ(_poControler->GetNextRoadLevel(),
              roRoads.GetLast()->GetLevel() + roRoads.GetLast()->GetData()->UseLevel);
    // Filling stops with the first segment whose top lies below the spawn line.
    EXPECT_LT(roRoads.GetLast()->GetGlobalTopBound(), SPAWN_LINE);
    EXPECT_GE(roRoads.GetData(roRoads.GetCount() - 2)->GetGlobalTopBound(), SPAWN_LINE);
}

TEST_F(SegmentControlerTest, ASegmentThatLeavesTheTopEndsInThatStepWithItsPickups) {
    BuildWorld();
    // With energy at 100, roads from level 11 on may carry traps besides coins and partners.
    MyPlayerDataMgr::GetInstance()->SetEnergy(100);
    Play();
    MySpeedMgr::GetInstance()->_usSpeed = 300;
    // A reference to the live queue, so each check below sees the stack as the latest step left
    // it.
    const MyQueue<Segment*>& roRoads = _poControler->GetRoadQueue();
    for (int iStep = 0; iStep < 3000; ++iStep) {
        Segment* poFirst = roRoads.GetFirst();
        // Copied before the step, because the list belongs to a segment that may end in it.
        std::vector<MyItem*> vecOwned;
        if (poFirst->GetChildItems())
            vecOwned = *poFirst->GetChildItems();
        // Where the first segment's bottom will be after this step's scroll.
        bool bLeaves = poFirst->GetGlobalBottomBound() + 5.0f >= 1141.0f;
        // A speed of 300 scrolls 5 points a step. A bottom at 1137 gets to 1142 and leaves in this
        // step, while one at 1135 only gets to 1140 and stays.
        Step();
        ASSERT_TRUE(CoversScreen(roRoads, SCREEN_TOP, SPAWN_LINE)) << iStep;
        ASSERT_TRUE(LevelsContiguous(roRoads)) << iStep;
        if (bLeaves) {
            // Only the front is compared, as a pooled segment may be played again further down the
            // stack.
            ASSERT_NE(roRoads.GetFirst(), poFirst) << iStep;
            for (MyItem* poItem : vecOwned) {
                // An item with an owner may be in play again under it, so only items without one
                // must be idle.
                if (poItem->GetOwnerItem() == nullptr) {
                    ASSERT_FALSE(poItem->IsInPlay());
                }
            }
        }
        ASSERT_LT(roRoads.GetFirst()->GetGlobalBottomBound(), 1141.0f);
    }
    // 3000 steps of 5 points scroll the shaft by 15000 points.
    EXPECT_GT(_poControler->GetNextRoadLevel(), 40);
}

TEST_F(SegmentControlerTest, ANewRunEndsTheOldShaftAndStartsAgainAtTheTop) {
    BuildWorld();
    Play();
    Step(600);
    // Kept as a separate list, since the state changes below refill the queue itself.
    std::vector<Segment*> vecOld = Stack(_poControler->GetRoadQueue());
    ChangeState(GameState_End);
    ChangeState(GameState_EndPause);
    ChangeState(GameState_Wait);
    // With the layer back at 0, a global bound equals the position inside the layer, so the first
    // top can be 1136 again.
    EXPECT_FLOAT_EQ(_poScrollLayer->getPositionY(), 0.0f);
    const MyQueue<Segment*>& roRoads = _poControler->GetRoadQueue();
    EXPECT_EQ(roRoads.GetFirst()->GetLevel(), -2);
    EXPECT_FLOAT_EQ(roRoads.GetFirst()->GetGlobalTopBound(), SCREEN_TOP);
    EXPECT_TRUE(CoversScreen(roRoads, SCREEN_TOP, SPAWN_LINE));
    EXPECT_TRUE(LevelsContiguous(roRoads));
    // Every old segment was ended; those in the new stack were played again.
    std::vector<Segment*> vecNew = Stack(roRoads);
    for (Segment* poOld : vecOld) {
        bool bReused = std::find(vecNew.begin(), vecNew.end(), poOld) != vecNew.end();
        EXPECT_EQ(poOld->IsInPlay(), bReused);
    }
    // An ended segment must also leave the layer, or the layer would have more children than the
    // queue has roads.
    EXPECT_EQ(_poControler->GetRoadLayer()->getChildrenCount(), roRoads.GetCount());
}

TEST_F(SegmentControlerTest, AThemeChangeInTheMenuRebuildsFromMinus2WithTheFirstBand) {
    BuildWorld();
    // The menu's screen already reaches the second band, so the cursor sits past the first.
    const MyQueue<Segment*>& roRoads = _poControler->GetRoadQueue();
    ASSERT_GE(roRoads.GetLast()->GetLevel(), 2);
    std::vector<Segment*> vecOld = Stack(roRoads);

    ChangeTheme(ThemeType_2);
    // Fatal on failure, because the lines below read the first road.
    ASSERT_GT(roRoads.GetCount(), 0u);
    auto* poFirst = static_cast<RoadSegment*>(roRoads.GetFirst());
    EXPECT_EQ(poFirst->GetLevel(), -2);
    EXPECT_EQ(poFirst->GetBand()->iStartLevel, -2);
    EXPECT_TRUE(LevelsContiguous(roRoads));
    EXPECT_TRUE(CoversScreen(roRoads, SCREEN_TOP, SPAWN_LINE));
    EXPECT_TRUE(CoversScreen(_poControler->GetWallQueue(), SCREEN_TOP, SPAWN_LINE));
    // Unlike a new run, which may play pooled segments again, a theme change must leave no old
    // segment in the stack.
    for (Segment* poSegment : Stack(roRoads))
        EXPECT_EQ(std::find(vecOld.begin(), vecOld.end(), poSegment), vecOld.end());
    EXPECT_EQ(_poControler->GetRoadLayer()->getChildrenCount(), roRoads.GetCount());

    // The run energy starts over and the bands of the run are found again.
    int iEnergy = MySetUp::_ENERGY_INIT;
    // Each road adds its band's energy once per floor, so a two-floor road in a band of 3 would
    // add 6.
    for (Segment* poSegment : Stack(roRoads)) {
        LevelData* poBand = static_cast<RoadSegment*>(poSegment)->GetBand();
        EXPECT_LE(poBand->iStartLevel, poSegment->GetLevel());
        iEnergy += poBand->ucEnergy * poSegment->GetData()->UseLevel;
    }
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_iEnergy, iEnergy);
    Play();
    MySpeedMgr::GetInstance()->_usSpeed = 300;
    // 1500 steps of 5 points scroll 7500 points, which has to be enough to pass level 11.
    Step(1500);
    auto* poDeep = static_cast<RoadSegment*>(roRoads.GetLast());
    ASSERT_GE(poDeep->GetLevel(), 11);
    EXPECT_EQ(poDeep->GetBand()->iStartLevel, 11);
}

TEST_F(SegmentControlerTest, AFullStackStopsTheFillForTheStepAndReturnsTheRefusedSegment) {
    WriteOverride("Data/Scene.json", TINY_WALLS);
    WriteOverride("Segment/Wall_Tiny.csb", WALL_TINY_LAYOUT);
    LogCapture oLog;
    BuildWorld();
    const MyQueue<Segment*>& roWalls = _poControler->GetWallQueue();
    EXPECT_EQ(roWalls.GetCount(), 30u);
    // Once per fill: at the theme's rebuild and at the new run's.
    EXPECT_EQ(oLog.count("MyQueue PushData Full"), 2u);
    EXPECT_EQ(_poControler->GetWallLayer()->getChildrenCount(), 30u);
    // The 30 stacked walls and the refused one make 31. The second fill played the pooled walls
    // again, or there would be more.
    EXPECT_EQ(PooledSegments() - _poControler->GetRoadQueue().GetCount(), 31u);
    // Drops the two lines of the build, so that the next count covers the steps alone.
    oLog.clear();
    Play();
    Step(5);
    // One line per step: the fill gives up at the first refusal and tries again in the next step.
    EXPECT_EQ(oLog.count("MyQueue PushData Full"), 5u);
    EXPECT_EQ(_poControler->GetWallLayer()->getChildrenCount(), 30u);
    // The full wall stack must not keep the roads from being filled.
    EXPECT_TRUE(CoversScreen(_poControler->GetRoadQueue(), SCREEN_TOP, SPAWN_LINE));
}

// A theme picked in the menu starts the next run without another wait: the theme change itself
// prepares the new theme's pools: every segment row to its count and the run's first items.
TEST_F(SegmentControlerTest, AThemeChangePreparesTheNewThemesPools) {
    BuildWorld();
    ChangeTheme(ThemeType_2);
    MyItemMgr* poItems = MyItemMgr::GetInstance();
    for (const auto& roEntry : MySegmentDataMgr::GetInstance()->GetDataMap()) {
        SegmentData* poRow = roEntry.second;
        // The fixture's table names a layout it does not have, for the failure tests.
        if (!engine::FileUtils::getInstance().isFileExist(poRow->strPath))
            continue;
        bool bWall = poRow->eSegmentType == SegmentType_Wall;
        const auto& rmapPool = bWall ? poItems->GetWallSegmentMap() : poItems->GetRoadSegmentMap();
        // Fatal on failure, because at() below throws for a row without a pool.
        ASSERT_EQ(rmapPool.count(roEntry.first), 1u) << roEntry.first;
        // A lower bound only, since the stacks on screen may need more segments of a row than were
        // prepared.
        EXPECT_GE(rmapPool.at(roEntry.first).size(),
                  bWall ? MyItemMgr::_PREPARED_WALL_SEGMENTS : MyItemMgr::_PREPARED_ROAD_SEGMENTS);
    }
    EXPECT_EQ(poItems->GetDeadAnimList(DeadAnimType_Fire).size(), 1u);
    ASSERT_NE(poItems->GetTreasureItem(), nullptr);
    EXPECT_EQ(static_cast<FakeSurprise*>(poItems->GetTreasureItem())->_usRowID,
              MyThemeDataMgr::GetInstance()->GetCurrentData()->usTreasureOriginID);
    // A row's theme type is a bit mask and may name several themes. A pool left over from the
    // first theme would fail here unless its row also carries the second theme's bit.
    for (const auto& roEntry : poItems->GetOriginMap()) {
        EXPECT_TRUE(MyOriginDataMgr::GetInstance()->GetData(roEntry.first)->eThemeType &
                    ThemeType_2)
            << roEntry.first;
    }
}

TEST_F(SegmentControlerTest, ASegmentWithoutHeightIsEndedAndTheFillTriesAgainNextStep) {
    WriteOverride("Data/Scene.json", FLAT_ROADS);
    LogCapture oLog;
    BuildWorld();
    EXPECT_TRUE(_poControler->GetRoadQueue().IsEmpty());
    EXPECT_EQ(_poControler->GetRoadLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(oLog.count("adds no height"), 2u);
    // The level moves on only with a road that is accepted, so after refusals it is still the
    // start level.
    EXPECT_EQ(_poControler->GetNextRoadLevel(), -2);
    // The refused segments are ended and played again at the next try: the row's pool holds
    // what the load point prepared, all idle, and does not grow with the tries.
    const auto& rmapRoads = MyItemMgr::GetInstance()->GetRoadSegmentMap();
    ASSERT_EQ(rmapRoads.size(), 1u);
    // A reference, so the size check after the steps sees the same pool and would notice growth.
    const std::vector<Segment*>& rvecFlat = rmapRoads.begin()->second;
    EXPECT_EQ(rvecFlat.size(), MyItemMgr::_PREPARED_ROAD_SEGMENTS);
    for (Segment* poFlat : rvecFlat)
        EXPECT_FALSE(poFlat->IsInPlay());
    Play();
    Step(3);
    // The log was not cleared: two lines from the build and one for each of the three steps.
    EXPECT_EQ(oLog.count("adds no height"), 5u);
    EXPECT_EQ(rvecFlat.size(), MyItemMgr::_PREPARED_ROAD_SEGMENTS);
    EXPECT_TRUE(CoversScreen(_poControler->GetWallQueue(), SCREEN_TOP, SPAWN_LINE));
}

TEST_F(SegmentControlerTest, AFailedDrawIsNeverPushedAndIsTriedAgainNextStep) {
    WriteOverride("Data/Scene.json", MISSING_ROADS);
    LogCapture oLog;
    BuildWorld();
    EXPECT_TRUE(_poControler->GetRoadQueue().IsEmpty());
    // Type 2 is the Scene_Type of the road rows. The two tries are the theme's fill and the new
    // run's.
    std::size_t uTries = oLog.count("SegmentControler::PushToEnd no segment of type 2");
    EXPECT_EQ(uTries, 2u);
    Play();
    Step(2);
    EXPECT_EQ(oLog.count("SegmentControler::PushToEnd no segment of type 2"), uTries + 2);
    EXPECT_TRUE(_poControler->GetRoadQueue().IsEmpty());
    // The row has an entry in the map, but a failed build puts nothing into its pool, not even a
    // null pointer.
    EXPECT_TRUE(MyItemMgr::GetInstance()->GetRoadSegmentMap().begin()->second.empty());
}

TEST_F(SegmentControlerTest, TheStepCallbackOutlivingTheControlerDoesNothing) {
    BuildWorld();
    Play();
    _poControler->removeFromParent();
    // Cleared so that nothing in the test reaches the removed controler through this pointer.
    _poControler = nullptr;
    Step(3);
    // Getting through the steps without a crash is the whole check; no controler is left to ask.
    SUCCEED();
}

}  // namespace
