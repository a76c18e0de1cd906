/*
 * Covers loading the trap table and the weighted draw of traps by placement and level. A theme
 * change builds a list of rows for each placement; a draw unlocks the rows whose level has been
 * reached and picks among the unlocked ones by weight. Unlocks last until the game state goes back
 * to waiting, so earlier draws affect later ones within a test. GetInstance must come before
 * SendTheme, because the manager has to exist to react to the change.
 */
#include <cstdlib>
#include <map>

#include <gtest/gtest.h>

#include "Classes/Data/MyTrapDataMgr.h"
#include "tests/Data/TableFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class MyTrapDataMgrTest : public TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        srand48(11);
        // Two platform traps of theme 1 (weights 3 and 1, from levels 11 and 20), a pillar
        // trap of theme 2 and a row with an unknown kind.
        WriteTable("Trap.json", R"([
          {"INDEX": 5, "Theme_Type": 1, "Trap_Type": 1, "Trap_Cost": 3, "Trap_path": "Thorn.csb", "Trap_path_2": "",
           "Trap_X": 90, "Trap_Y": 30.5, "Trap_Ap": 11, "Trap_Pc": 3, "Trap_P1": 3, "Trap_P2": 0, "Dead_Anim": 4},
          {"INDEX": 6, "Theme_Type": 1, "Trap_Combine": 2, "Trap_Type": 2, "Trap_Cost": 5, "Trap_path": "Mine.csb",
           "Trap_path_2": "", "Trap_X": 60, "Trap_Y": 24, "Trap_Ap": 20, "Trap_Pc": 1, "Trap_P1": 2500, "Dead_Anim": 1},
          {"INDEX": 7, "Theme_Type": 2, "Trap_Type": 101, "Trap_Cost": 6, "Trap_path": "Laser.csb", "Trap_path_2": "",
           "Trap_X": 640, "Trap_Y": 24, "Trap_Ap": 11, "Trap_Pc": 10, "Trap_P1": 2000, "Dead_Anim": 2},
          {"INDEX": 8, "Theme_Type": 3, "Trap_Type": 250, "Trap_path": "Odd.csb", "Trap_path_2": "", "Trap_Ap": 0,
           "Trap_Pc": 10}
        ])");
    }
    // Counts how often each row ID is drawn. A draw that finds nothing still returns a row, with
    // ID 0, so usID is read without a null check.
    std::map<int, int> Draws(TrapPosition ePosition, int iLevel, int iCount = 2000) {
        std::map<int, int> mapCount;
        for (int i = 0; i < iCount; ++i) {
            ++mapCount[MyTrapDataMgr::GetInstance()->GetDataByRandom(ePosition, iLevel)->usID];
        }
        return mapCount;
    }
};

TEST_F(MyTrapDataMgrTest, RowsLoadWithKindPlacementAndChecks) {
    LogCapture oLog;
    MyTrapDataMgr* poMgr = MyTrapDataMgr::GetInstance();
    EXPECT_EQ(oLog.count("TrapData unspport eType 250"), 1u);
    // The kind settles the placement: 1 and 2 go on a platform, 101 on a pillar. The unknown kind
    // 250 is stored as 0 with no placement, but its row stays in the table.
    struct Case {
        unsigned short usID;
        int eType;
        TrapPosition ePosition;
    } aoCases[] = {{5, 1, TrapPosition_Platform},
                   {6, 2, TrapPosition_Platform},
                   {7, 101, TrapPosition_Pillar},
                   {8, 0, TrapPosition_None}};
    for (const Case& roCase : aoCases) {
        TrapData* poRow = poMgr->GetData(roCase.usID);
        EXPECT_EQ(poRow->eType, roCase.eType) << roCase.usID;
        EXPECT_EQ(poRow->ePosition, roCase.ePosition) << roCase.usID;
    }
    TrapData* poThorn = poMgr->GetData(5);
    EXPECT_FLOAT_EQ(poThorn->oSize.height, 30.5f);
    EXPECT_EQ(poThorn->eDeadAnimType, DeadAnimType_GoHeaven);
    EXPECT_EQ(poMgr->GetData(6)->ucImageShift, 2);
    EXPECT_EQ(poMgr->GetData(6)->iParam1, 2500);
}

TEST_F(MyTrapDataMgrTest, NoListsBeforeTheFirstThemeChange) {
    MyTrapDataMgr* poMgr = MyTrapDataMgr::GetInstance();
    LogCapture oLog;
    // Having no list at all is logged, unlike a list in which nothing is unlocked yet.
    EXPECT_EQ(poMgr->GetDataByRandom(TrapPosition_Platform, 50)->usID, 0);
    EXPECT_TRUE(oLog.contains("MyTrapDataMgr::GetDataByRandom can't find 1"));
}

TEST_F(MyTrapDataMgrTest, WeightedDrawByLevel) {
    MyTrapDataMgr::GetInstance();
    SendTheme(ThemeType_Thriller);
    LogCapture oLog;
    // Row 5 opens at level 11 and row 6 at level 20, so levels 10, 11, 19 and 20 try both sides of
    // each limit.
    EXPECT_EQ(Draws(TrapPosition_Platform, 10), (std::map<int, int>{{0, 2000}}));
    EXPECT_EQ(Draws(TrapPosition_Platform, 11), (std::map<int, int>{{5, 2000}}));
    EXPECT_EQ(Draws(TrapPosition_Platform, 19), (std::map<int, int>{{5, 2000}}));
    std::map<int, int> mapAt20 = Draws(TrapPosition_Platform, 20, 4000);
    // Weights 3 and 1 add up to 4, so row 5 gets 4000 * 3 / 4 = 3000 draws and row 6 gets 1000.
    EXPECT_NEAR(mapAt20[5], 3000, 200);
    EXPECT_NEAR(mapAt20[6], 1000, 200);
    // A lower level afterwards still draws from both.
    EXPECT_GT(Draws(TrapPosition_Platform, 11)[6], 0);
    // Nothing unlocked yet is "no trap", silently.
    EXPECT_TRUE(oLog.lines().empty());
}

TEST_F(MyTrapDataMgrTest, ANewRunRelocksAndAThemeChangeRebuilds) {
    MyTrapDataMgr* poMgr = MyTrapDataMgr::GetInstance();
    SendTheme(ThemeType_Thriller);
    Draws(TrapPosition_Platform, 30);
    SendGameState(GameState_Wait);
    // Level 30 had unlocked both rows. After the relock, level 15 reaches row 5 only, as row 6
    // needs 20.
    EXPECT_EQ(Draws(TrapPosition_Platform, 15).count(6), 0u);

    SendTheme(ThemeType_Girly);
    // No platform row belongs to theme 2, so the placement has no entry at all rather than an
    // empty list.
    EXPECT_EQ(poMgr->GetRandomMap().count(TrapPosition_Platform), 0u);
    EXPECT_EQ(Draws(TrapPosition_Pillar, 11), (std::map<int, int>{{7, 2000}}));

    // A row of two themes belongs to both.
    SendTheme(ThemeType_Thriller | ThemeType_Girly);
    // usSize counts locked rows too: row 6 has not been reached since the relock, yet the platform
    // list has size 2.
    EXPECT_EQ(poMgr->GetRandomMap().at(TrapPosition_Platform).usSize, 2);
    EXPECT_EQ(poMgr->GetRandomMap().at(TrapPosition_Pillar).usSize, 1);
}

TEST_F(MyTrapDataMgrTest, UnlockedRowsOfWeightZeroDrawNothing) {
    WriteTable("Trap.json", R"([
      {"INDEX": 1, "Theme_Type": 1, "Trap_Type": 1, "Trap_path": "T.csb", "Trap_path_2": "", "Trap_Ap": 11, "Trap_Pc": 0}
    ])");
    MyTrapDataMgr::GetInstance();
    SendTheme(ThemeType_Thriller);
    // Level 40 is past the row's 11, so the row is unlocked; its weight of 0 alone makes every
    // draw give ID 0.
    EXPECT_EQ(Draws(TrapPosition_Platform, 40, 50), (std::map<int, int>{{0, 50}}));
}

}  // namespace
