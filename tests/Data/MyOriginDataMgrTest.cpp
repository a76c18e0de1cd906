/*
 * Follows how the manager builds its list of partner candidates and draws from it. The theme and
 * the partner mask arrive as separate events and both are remembered, so either one rebuilds the
 * list with the last value of the other. Rows fetched by number do not depend on that list.
 */
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Frame/MyEventHelper.h"
#include "tests/Data/TableFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class MyOriginDataMgrTest : public TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        // A constant seed makes draws from the drand48 family repeat from run to run.
        srand48(3);
        WriteTable("Partner.json", R"([
          {"INDEX": 100, "Partner_Mask": 0, "Theme_Type": 1, "Partner_Cost": 10, "Trap_path": "Treasure.csb",
           "Partner_X": 80, "Partner_Y": 72},
          {"INDEX": 101, "Partner_Mask": 1, "Theme_Type": 1, "Partner_Cost": 2, "Trap_path": "P1.csb", "Partner_NB": 1,
           "Partner_X": 56, "Partner_Y": 84},
          {"INDEX": 102, "Partner_Mask": 2, "Theme_Type": 1, "Trap_path": "P2.csb", "Partner_X": 64, "Partner_Y": 64},
          {"INDEX": 104, "Partner_Mask": 4, "Theme_Type": 1, "Trap_path": "P4.csb"},
          {"INDEX": 201, "Partner_Mask": 1, "Theme_Type": 2, "Trap_path": "G1.csb"}
        ])");
    }
    std::set<int> Candidates() {
        std::set<int> setIDs;
        for (const OriginData* poRow : MyOriginDataMgr::GetInstance()->GetRandomList()) {
            setIDs.insert(poRow->usID);
        }
        return setIDs;
    }
};

TEST_F(MyOriginDataMgrTest, CandidatesFollowTheThemeAndThePartnerMask) {
    // The manager must exist before the events are sent, since it learns the theme and the mask
    // from them.
    MyOriginDataMgr* poMgr = MyOriginDataMgr::GetInstance();
    EXPECT_TRUE(Candidates().empty());
    SendTheme(ThemeType_Thriller);
    EXPECT_TRUE(Candidates().empty());  // no partner kind announced yet

    // 5 is 4 + 1, so it shares a bit with rows 101 (mask 1) and 104 (mask 4) but not with 102
    // (mask 2). The event carries a pointer to an unsigned short.
    unsigned short usMask = 5;
    SendCustomEvent(EVENT_ORIGIN_UPDATE, &usMask);
    EXPECT_EQ(Candidates(), (std::set<int>{101, 104}));
    SendTheme(ThemeType_Girly);
    EXPECT_EQ(Candidates(), (std::set<int>{201}));

    std::set<int> setDrawn;
    for (int i = 0; i < 50; ++i)
        setDrawn.insert(poMgr->GetDataByRandom()->usID);
    EXPECT_EQ(setDrawn, (std::set<int>{201}));
    // A mask-0 row (the treasure's look) is never a candidate.
    poMgr->InitRandomList(ThemeType_Thriller, 0xFFFF);
    EXPECT_EQ(Candidates(), (std::set<int>{101, 102, 104}));
}

TEST_F(MyOriginDataMgrTest, DrawsAreUniformOverTheCandidates) {
    MyOriginDataMgr* poMgr = MyOriginDataMgr::GetInstance();
    poMgr->InitRandomList(ThemeType_Thriller, 7);
    std::map<int, int> mapCount;
    for (int i = 0; i < 3000; ++i)
        ++mapCount[poMgr->GetDataByRandom()->usID];
    // 3000 draws over 3 rows give 1000 each, with a standard deviation of about 26, so a margin of
    // 120 leaves room for chance.
    for (int iID : {101, 102, 104})
        EXPECT_NEAR(mapCount[iID], 1000, 120) << iID;
}

TEST_F(MyOriginDataMgrTest, MissesLogAndReturnTheDefaultRow) {
    MyOriginDataMgr* poMgr = MyOriginDataMgr::GetInstance();
    LogCapture oLog;
    // Neither a theme nor a mask has been sent, so the list is empty.
    EXPECT_EQ(poMgr->GetDataByRandom()->usID, 0);
    EXPECT_EQ(poMgr->GetDataByRandom()->usID, 0);
    EXPECT_EQ(oLog.count("MyOriginDataMgr::GetDataByRandom size = 0"), 2u);
    OriginData* poRow = poMgr->GetData(999);
    EXPECT_EQ(poRow->usID, 0);
    EXPECT_TRUE(poRow->strPath.empty());
    EXPECT_TRUE(oLog.contains("MyOriginDataMgr::GetData can't find 999"));
    EXPECT_FLOAT_EQ(poMgr->GetData(101)->oSize.height, 84.0f);
    EXPECT_EQ(poMgr->GetData(101)->ucEnergy, 2);
}

}  // namespace
