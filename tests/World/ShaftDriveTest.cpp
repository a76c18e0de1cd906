#include <gtest/gtest.h>

#include <cstdlib>

#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/World/Segment.h"
#include "Classes/World/SegmentControler.h"
#include "tests/World/ShaftChecks.h"
#include "tests/World/ShaftFixture.h"
#include "tests/support/LogCapture.h"

#ifndef CRYPTRAIL_RESOURCE_DIR
#define CRYPTRAIL_RESOURCE_DIR "Resources"
#endif

namespace {

// The game's own content, driven at the highest scroll speed through the speed and time
// managers for thirty simulated minutes, a quarter of it in each theme (each change made in the
// menu between runs, as the player does).
class ShaftDriveTest : public ShaftFixture {
  protected:
    void SetUp() override {
        ShaftFixture::SetUp();
        srand48(2024);
        FakeSurprise::Install();
        UseResourceRoot(CRYPTRAIL_RESOURCE_DIR);
    }

    std::size_t PooledItems() {
        MyItemMgr* poItems = MyItemMgr::GetInstance();
        std::size_t uCount = PooledSegments() + poItems->GetMoneyList().size();
        for (const auto& roEntry : poItems->GetTrapMap())
            uCount += roEntry.second.size();
        for (const auto& roEntry : poItems->GetOriginMap())
            uCount += roEntry.second.size();
        return uCount;
    }
};

TEST_F(ShaftDriveTest, ThirtyMinutesAtTopSpeedKeepTheScreenCoveredInEveryTheme) {
    const int STEPS_PER_THEME = 30 * 60 * 60 / 4;
    const float SCREEN_TOP = 1136.0f;
    const float SPAWN_LINE = -5.0f;
    LogCapture oLog;
    BuildWorld(ThemeType_1);
    for (int eTheme : {ThemeType_1, ThemeType_2, ThemeType_3, ThemeType_4}) {
        // The menu of a new run, where the player picks a role of another theme.
        ChangeState(GameState_Wait);
        ChangeTheme(eTheme);
        MyOriginDataMgr::GetInstance()->InitRandomList(static_cast<ThemeType>(eTheme), 0xFFFF);
        const MyQueue<Segment*>& roWalls = _poControler->GetWallQueue();
        const MyQueue<Segment*>& roRoads = _poControler->GetRoadQueue();
        ASSERT_EQ(roRoads.GetFirst()->GetLevel(), -2) << eTheme;
        ChangeState(GameState_Start);
        MySpeedMgr::GetInstance()->_usSpeed = 300;
        std::size_t uWarmPool = 0;
        for (int iStep = 0; iStep < STEPS_PER_THEME; ++iStep) {
            Step();
            ASSERT_TRUE(CoversScreen(roWalls, SCREEN_TOP, SPAWN_LINE))
                << "theme " << eTheme << " step " << iStep;
            ASSERT_TRUE(CoversScreen(roRoads, SCREEN_TOP, SPAWN_LINE))
                << "theme " << eTheme << " step " << iStep;
            ASSERT_TRUE(LevelsContiguous(roRoads)) << "theme " << eTheme << " step " << iStep;
            // Every row is unlocked by then (the deepest first level of a row is 200).
            if (iStep == STEPS_PER_THEME * 3 / 4)
                uWarmPool = PooledItems();
        }
        // Pools grow only while rows unlock and then barely: a row's pool holds no more than
        // the most of its segments ever in play at once, a number that still creeps up by one
        // now and then as rarer overlaps come (about 40 rows, so a few percent at most).
        EXPECT_LE(PooledItems(), uWarmPool + uWarmPool / 10) << eTheme;
        EXPECT_LE(PooledSegments(), 4u * SegmentControler::_QUEUE_CAPACITY) << eTheme;
        EXPECT_GT(roRoads.GetLast()->GetLevel(), 250) << eTheme;
        ChangeState(GameState_End);
        ChangeState(GameState_EndPause);
    }
    EXPECT_EQ(oLog.count("MyQueue PushData Full"), 0u);
    EXPECT_EQ(oLog.count("adds no height"), 0u);
    EXPECT_EQ(oLog.count("SegmentControler::PushToEnd no segment"), 0u);
    EXPECT_EQ(oLog.count("MyLevelDataMgr::GetData can't find"), 0u);
    EXPECT_EQ(oLog.count("Segment::"), 0u);
}

}  // namespace
