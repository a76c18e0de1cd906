/*
 * Checks how road and wall segments are drawn at random by level and weight. Each test writes a
 * Scene.json and then calls GetDataByRandom, which first unlocks the rows of the requested kind
 * whose appearance level has been reached and then picks among the unlocked ones. Unlocking is
 * state kept by the singleton, so the order of levels asked for affects later draws until the wait
 * state or a theme change locks the rows again.
 */
#include <cstdlib>
#include <map>

#include <gtest/gtest.h>

#include "Classes/Data/MySegmentDataMgr.h"
#include "tests/Data/TableFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class MySegmentDataMgrTest : public TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        // The fixed seed makes the draw counts the same in every run.
        srand48(7);
    }
    // Road rows appearing at -2, 0 and 30 with weights 10, 10 and 20, and one wall.
    void WriteThreeRoads() {
        // Row 3 is listed before row 2 on purpose, so the file order differs from the order in
        // which rows unlock.
        WriteTable("Scene.json", R"([
          {"INDEX": 1, "Scene_Type": 2, "Scene_path": "Road_A.csb", "Scene_Ap": -2, "Scene_Pc": 10, "Scene_Fl": 1},
          {"INDEX": 3, "Scene_Type": 2, "Scene_path": "Road_C.csb", "Scene_Ap": 30, "Scene_Pc": 20, "Scene_Fl": 2},
          {"INDEX": 2, "Scene_Type": 2, "Scene_path": "Road_B.csb", "Scene_Ap": 0, "Scene_Pc": 10, "Scene_Fl": 1},
          {"INDEX": 9, "Scene_Type": 1, "Scene_path": "Wall.csb", "Scene_Ap": -2, "Scene_Pc": 5, "Scene_Fl": 1}
        ])");
    }
    // How often each row comes in 2000 draws at the level.
    std::map<int, int> Draws(int iLevel) {
        // Drawing has a side effect: it unlocks rows up to iLevel. Some tests call this for that
        // alone and drop the counts. Rows that never came up have no entry.
        std::map<int, int> mapCount;
        for (int i = 0; i < 2000; ++i) {
            ++mapCount
                [MySegmentDataMgr::GetInstance()->GetDataByRandom(SegmentType_Road, iLevel)->usID];
        }
        return mapCount;
    }
};

TEST_F(MySegmentDataMgrTest, RowsUnlockWithTheLevelAndStayUnlocked) {
    WriteThreeRoads();
    LogCapture oLog;
    // At -2 only row 1 has appeared, so it takes all 2000 draws.
    EXPECT_EQ(Draws(-2), (std::map<int, int>{{1, 2000}}));

    std::map<int, int> mapAt5 = Draws(5);
    // Level 5 adds row 2. Both weigh 10, so each gets about half.
    EXPECT_EQ(mapAt5.size(), 2u);
    EXPECT_NEAR(mapAt5[1], 1000, 150);
    EXPECT_NEAR(mapAt5[2], 1000, 150);

    // With row 3 the weights sum to 40: 20 / 40 of 2000 is 1000 for row 3, and 10 / 40 is 500 for
    // row 1.
    std::map<int, int> mapAt30 = Draws(30);
    EXPECT_NEAR(mapAt30[3], 1000, 150);
    EXPECT_NEAR(mapAt30[1], 500, 120);
    // A lower level later in the run keeps what was unlocked.
    EXPECT_NEAR(Draws(-2)[3], 1000, 150);
    EXPECT_TRUE(oLog.lines().empty());
}

TEST_F(MySegmentDataMgrTest, ANewRunAndAThemeChangeLockEveryRowAgain) {
    WriteThreeRoads();
    MySegmentDataMgr* poMgr = MySegmentDataMgr::GetInstance();
    Draws(30);
    SendGameState(GameState_Play);  // only the wait state relocks
    EXPECT_GT(Draws(5)[3], 0);

    SendGameState(GameState_Wait);
    // After relocking, level 5 reaches rows 1 and 2 but not row 3, which needs 30. count is used
    // because indexing would create an entry.
    EXPECT_EQ(Draws(5).count(3), 0u);

    Draws(30);
    SendTheme(ThemeType_Girly);
    EXPECT_EQ(Draws(5).count(3), 0u);
    // Locking does not remove rows: all three roads stay in the list, waiting for their level.
    EXPECT_EQ(poMgr->GetRandomMap().at(SegmentType_Road).usSize, 3);
}

TEST_F(MySegmentDataMgrTest, ThresholdsCutTenThousandByWeight) {
    WriteThreeRoads();
    MySegmentDataMgr* poMgr = MySegmentDataMgr::GetInstance();
    // The thresholds depend on which rows are unlocked, so one draw at level 30 is needed before
    // they can be read.
    poMgr->GetDataByRandom(SegmentType_Road, 30);
    // Each threshold is the running weight sum scaled to 10000: 10 / 40 gives 2500, 20 / 40 gives
    // 5000 and 40 / 40 gives 10000. Row 3 therefore owns the upper half of the range.
    EXPECT_EQ(poMgr->GetData(1)->usRandomThreshold, 2500);
    EXPECT_EQ(poMgr->GetData(2)->usRandomThreshold, 5000);
    EXPECT_EQ(poMgr->GetData(3)->usRandomThreshold, 10000);
    EXPECT_EQ(poMgr->GetRandomMap().at(SegmentType_Road).usTotal, 40);
}

TEST_F(MySegmentDataMgrTest, FailedDrawsLogAndReturnTheDefaultRow) {
    WriteTable("Scene.json", R"([
      {"INDEX": 1, "Scene_Type": 2, "Scene_path": "Road.csb", "Scene_Ap": 5, "Scene_Pc": 0, "Scene_Fl": 1},
      {"INDEX": 2, "Scene_Type": 2, "Scene_path": "Road2.csb", "Scene_Ap": 9, "Scene_Pc": 10, "Scene_Fl": 1}
    ])");
    MySegmentDataMgr* poMgr = MySegmentDataMgr::GetInstance();
    // The order matters, as unlocked rows stay unlocked: road level 0 must come before road level
    // 5. The wall request at level 10 does no harm, because it does not unlock roads.
    struct Case {
        SegmentType eType;
        int iLevel;
        const char* szMessage;
    } aoCases[] = {
        {SegmentType_Wall, 10, "MySegmentDataMgr::GetDataByRandom can't find 1"},
        {SegmentType_Road, 0, "MySegmentDataMgr::GetDataByRandom 2 size = 0"},
        // Only a row of weight 0 is unlocked: there is nothing to divide the draw by.
        {SegmentType_Road, 5, "MySegmentDataMgr::GetDataByRandom 2 weight sum = 0"},
    };
    for (const Case& roCase : aoCases) {
        LogCapture oLog;
        SegmentData* poRow = poMgr->GetDataByRandom(roCase.eType, roCase.iLevel);
        // Callers get a usable row in every failure, recognisable by identifier 0 and an
        // appearance level no ordinary level reaches.
        EXPECT_EQ(poRow->usID, 0) << roCase.szMessage;
        EXPECT_EQ(poRow->eSegmentType, SegmentType_None);
        EXPECT_EQ(poRow->iAppearLevel, 2147483647);
        EXPECT_TRUE(oLog.contains(roCase.szMessage)) << roCase.szMessage;
    }
    // Level 9 adds a row of weight 10, so the sum is no longer 0 and drawing works. The row of
    // weight 0 is unlocked as well but has no share.
    EXPECT_EQ(poMgr->GetDataByRandom(SegmentType_Road, 9)->usID, 2);

    LogCapture oLog;
    EXPECT_EQ(poMgr->GetData(77)->usID, 0);
    EXPECT_TRUE(oLog.contains("MySegmentDataMgr::GetData can't find 77"));
}

TEST_F(MySegmentDataMgrTest, RowsLoadWithTheRangeRule) {
    WriteTable("Scene.json", R"([
      {"INDEX": 4, "Scene_Type": 3, "Scene_path": "Odd.csb", "Scene_Ap": -2, "Scene_Pc": 255, "Scene_Fl": 2},
      {"INDEX": 4, "Scene_Type": 1, "Scene_path": "Wall.csb", "Scene_Ap": 1, "Scene_Pc": 254, "Scene_Fl": 2}
    ])");
    LogCapture oLog;
    MySegmentDataMgr* poMgr = MySegmentDataMgr::GetInstance();
    // Segment type 3 is reported and the row is filed under SegmentType_None. For the weight, 255
    // is already reported while 254 loads unchanged.
    EXPECT_TRUE(oLog.contains("SegmentData unspport eSegmentType 3"));
    EXPECT_TRUE(oLog.contains("SegmentData unspport Prob 255"));
    // The later duplicate wins in the map; both stay in their kinds' draw lists.
    EXPECT_EQ(poMgr->GetData(4)->strPath, "Wall.csb");
    EXPECT_EQ(poMgr->GetData(4)->Prob, 254);
    EXPECT_EQ(poMgr->GetRandomMap().at(SegmentType_None).usSize, 1);
    EXPECT_EQ(poMgr->GetRandomMap().at(SegmentType_Wall).usSize, 1);
}

}  // namespace
