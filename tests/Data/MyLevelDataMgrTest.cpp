/*
 * Looks up level bands through a manager that remembers its place. The bands are sorted by start
 * level and GetData searches from the band it last reached, so the result depends on the order of
 * the calls as well as on the level. A miss gives a default row, and the wait state begins the
 * search anew.
 */
#include <gtest/gtest.h>

#include "Classes/Data/MyLevelDataMgr.h"
#include "tests/Data/TableFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class MyLevelDataMgrTest : public TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        // Written out of order: the manager sorts by start level.
        WriteTable("Trap_Level.json", R"([
          {"TL_S": 21, "TL_E": 60, "TL_Cost": 3, "Partner_Increase_Pc": 10, "Money_Pc": 40},
          {"TL_S": 1, "TL_E": 20, "TL_Cost": 1, "Partner_Increase_Pc": 20, "Money_Pc": 50},
          {"TL_S": 61, "TL_E": -1, "TL_Cost": 255, "Partner_Increase_Pc": 5, "Money_Pc": 30}
        ])");
    }
};

TEST_F(MyLevelDataMgrTest, TheCursorOnlyMovesForwardUntilTheNextRun) {
    LogCapture oLog;
    MyLevelDataMgr* poMgr = MyLevelDataMgr::GetInstance();
    EXPECT_TRUE(oLog.contains("LevelData unspport ucEnergy 255"));
    // Level 10 lies before the band 21 to 60 where the cursor stands, so the search runs off the
    // end. Level 30 then misses as well, although a band covers it.
    struct Step {
        int iLevel;
        int iExpectedStart;  // 2147483647: the default row
    } aoSteps[] = {{1, 1}, {20, 1}, {21, 21}, {50, 21}, {10, 2147483647}, {30, 2147483647}};
    for (const Step& roStep : aoSteps) {
        oLog.clear();
        LevelData* poBand = poMgr->GetData(roStep.iLevel);
        EXPECT_EQ(poBand->iStartLevel, roStep.iExpectedStart) << "level " << roStep.iLevel;
        bool bMiss = roStep.iExpectedStart == 2147483647;
        EXPECT_EQ(oLog.contains("MyLevelDataMgr::GetData can't find level"), bMiss);
        if (bMiss) {
            // The three values are unsigned, so their sum is 0 just when each of them is 0.
            EXPECT_EQ(poBand->ucEnergy + poBand->ucOriginProb + poBand->ucMoneyProb, 0);
        }
    }
    SendGameState(GameState_Wait);
    EXPECT_EQ(poMgr->GetData(10)->iStartLevel, 1);
}

TEST_F(MyLevelDataMgrTest, AnEndOfMinusOneIsOpen) {
    MyLevelDataMgr* poMgr = MyLevelDataMgr::GetInstance();
    LevelData* poBand = poMgr->GetData(1000000);
    EXPECT_EQ(poBand->iStartLevel, 61);
    EXPECT_EQ(poBand->iEndLevel, 2147483647);
    EXPECT_EQ(poBand->ucEnergy, 0);  // 255 was rejected
    EXPECT_EQ(poBand->ucMoneyProb, 30);
}

TEST_F(MyLevelDataMgrTest, ALevelInAGapSkipsTheBandsBeforeIt) {
    WriteTable("Trap_Level.json", R"([
      {"TL_S": 1, "TL_E": 10, "TL_Cost": 1},
      {"TL_S": 20, "TL_E": 30, "TL_Cost": 2}
    ])");
    LogCapture oLog;
    MyLevelDataMgr* poMgr = MyLevelDataMgr::GetInstance();
    // Level 15 passes both bands, 1 to 10 and 20 to 30, so level 5 finds nothing afterwards.
    EXPECT_EQ(poMgr->GetData(15)->iStartLevel, 2147483647);
    EXPECT_EQ(poMgr->GetData(5)->iStartLevel, 2147483647);
    EXPECT_EQ(oLog.count("MyLevelDataMgr::GetData can't find level"), 2u);
}

}  // namespace
