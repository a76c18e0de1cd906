/*
 * Checks how the role table loads its rows, tracks ownership and draws random roles. The fixture
 * writes a small Role.json before the first GetInstance, then steers the manager by events: a
 * theme change selects which rows count, and a role list update marks rows as owned. From those
 * two the manager rebuilds its draw lists by kind and announces the combined kind mask, which the
 * fixture records in _vecMasks. Tests that need another table must write it before the singleton
 * is created, or release the singleton first.
 */
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Frame/MyEventHelper.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "tests/Data/TableFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Builds one table row. iMask goes into Partner_Mask, which loads as usOrigin, one bit per kind;
// Role_X is deliberately an integer so that loading can be checked for a decimal field.
std::string RoleRow(int iID, int iTheme, int iMask) {
    return "{\"INDEX\": " + std::to_string(iID) +
           ", \"Role_Name\": \"R\", \"Role_Name_CN\": \"Name " + std::to_string(iID) +
           "\", \"Theme_Type\": " + std::to_string(iTheme) +
           ", \"Role_path\": \"Role.csb\", \"Role_Ex\": \"\", \"Role_Ex_CN\": \"\", \"Role_X\": 1,"
           " \"Role_Y\": 80.5, \"Partner_Mask\": " +
           std::to_string(iMask) +
           ", \"Role_Get\": \"\", \"Role_Get_CN\": \"\", \"Role_Offset_Y\": -40, "
           "\"Role_Immunity\": 3}";
}

class MyRoleDataMgrTest : public TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        // A fixed seed makes the random draws repeat from run to run, so the count tolerances
        // below cannot fail by chance.
        srand48(5);
        // Roles 1 and 2 of theme 1, role 3 of theme 2, role 4 of theme 1 with kinds 1 and 4.
        WriteTable("Role.json", "[" + RoleRow(1, 1, 1) + "," + RoleRow(2, 1, 2) + "," +
                                    RoleRow(3, 2, 1) + "," + RoleRow(4, 1, 5) + "]");
        _poOriginListener = nullptr;
        RegistCustomEvent(
            _poOriginListener, EVENT_ORIGIN_UPDATE, 5, [this](engine::EventCustom* poEvent) {
                // The value is copied out during the call because the event carries just a pointer
                // to data owned by the sender.
                _vecMasks.push_back(*static_cast<unsigned short*>(poEvent->getUserData()));
            });
    }
    void TearDown() override {
        // The listener's lambda holds this fixture's address, so it must be removed before the
        // fixture goes away.
        UnregistCustomEvent(_poOriginListener);
        TableFixture::TearDown();
    }
    // Sends a full record in which only the listed roles are owned. The array lives on this stack
    // frame, so receivers have to read it while the event is being sent. Identifiers must be below
    // ROLE_SAVE_COUNT.
    void Own(std::initializer_list<int> listIDs) {
        RoleSaveData aoSave[ROLE_SAVE_COUNT] = {};
        for (int iID : listIDs)
            aoSave[iID].bOwn = 1;
        SendCustomEvent(EVENT_ROLE_LIST_UPDATE, aoSave);
    }
    // Looks the kind up with find, because a kind without owned roles has no entry. The result is
    // a set, so the order of the list does not matter to the comparisons.
    std::set<int> DrawList(unsigned short usKind) {
        std::set<int> setIDs;
        auto it = MyRoleDataMgr::GetInstance()->GetRandomMap().find(usKind);
        if (it == MyRoleDataMgr::GetInstance()->GetRandomMap().end())
            return setIDs;
        for (const RoleData* poRow : it->second)
            setIDs.insert(poRow->usID);
        return setIDs;
    }

    engine::EventListenerCustom* _poOriginListener = nullptr;
    std::vector<unsigned short> _vecMasks;
};

TEST_F(MyRoleDataMgrTest, OwnedRolesOfTheThemeStandForEachKindBitTheyHave) {
    MyRoleDataMgr* poMgr = MyRoleDataMgr::GetInstance();
    SendTheme(ThemeType_Thriller);
    // A theme alone is not enough: with no role owned the mask is 0 and there are no lists.
    EXPECT_EQ(_vecMasks.back(), 0);
    EXPECT_TRUE(poMgr->GetRandomMap().empty());

    Own({4});
    // Role 4 has mask 5, which is 1 + 4, so it enters the lists for kinds 1 and 4 and leaves kind
    // 2 empty.
    EXPECT_EQ(_vecMasks.back(), 5);
    EXPECT_EQ(DrawList(1), (std::set<int>{4}));
    EXPECT_EQ(DrawList(4), (std::set<int>{4}));
    EXPECT_TRUE(DrawList(2).empty());

    // Ownership only grows: a later record without role 4 keeps it owned.
    Own({1, 3});
    // Masks are joined with OR: role 1 adds 1 to role 4's 5, which remains 5. Role 3 is now owned
    // too but belongs to the other theme, so it is missing from the list.
    EXPECT_EQ(_vecMasks.back(), 5);
    EXPECT_EQ(DrawList(1), (std::set<int>{1, 4}));
    EXPECT_TRUE(poMgr->GetData(4)->bOwn);
    EXPECT_FALSE(poMgr->GetData(2)->bOwn);

    // Role 3 was marked as owned while its theme was inactive; changing the theme rebuilds the
    // lists from that stored ownership.
    SendTheme(ThemeType_Girly);
    EXPECT_EQ(_vecMasks.back(), 1);
    EXPECT_EQ(DrawList(1), (std::set<int>{3}));
}

TEST_F(MyRoleDataMgrTest, DrawsByKindAndTheirMisses) {
    MyRoleDataMgr* poMgr = MyRoleDataMgr::GetInstance();
    SendTheme(ThemeType_Thriller);
    Own({1, 2, 4});
    std::map<int, int> mapCount;
    for (int i = 0; i < 2000; ++i)
        ++mapCount[poMgr->GetDataByRandom(1)->usID];
    // Kind 1 is shared by roles 1 and 4, so 2000 even draws give about 1000 each. The standard
    // deviation is about 22, which leaves 150 a wide margin.
    EXPECT_NEAR(mapCount[1], 1000, 150);
    EXPECT_NEAR(mapCount[4], 1000, 150);

    LogCapture oLog;
    RoleData* poRow = poMgr->GetDataByRandom(8);
    // A miss logs and returns a default row with identifier 0 instead of a null pointer, so
    // callers can tell a miss by usID.
    EXPECT_EQ(poRow->usID, 0);
    EXPECT_TRUE(poRow->strPath.empty());
    EXPECT_TRUE(oLog.contains("MyRoleDataMgr::GetDataByRandom can't find 8"));
    EXPECT_EQ(poMgr->GetData(42)->usID, 0);
    EXPECT_TRUE(oLog.contains("MyRoleDataMgr::GetData can't find 42"));
}

TEST_F(MyRoleDataMgrTest, RandomRoleIdentifiersComeFromTheTable) {
    MyRoleDataMgr* poMgr = MyRoleDataMgr::GetInstance();
    std::map<int, int> mapCount;
    for (int i = 0; i < 2000; ++i)
        ++mapCount[poMgr->GetRandomRoleID()];
    // Checked before the loop, since indexing the map would insert a missing role with count 0.
    // None of the four is owned here, so this draw ignores ownership.
    EXPECT_EQ(mapCount.size(), 4u);
    for (int iID = 1; iID <= 4; ++iID)
        EXPECT_NEAR(mapCount[iID], 500, 100) << iID;
}

TEST_F(MyRoleDataMgrTest, RandomRoleIdentifierWithoutUsableRowsReturnsZero) {
    // Neither table can end the draw: an empty one, and one whose identifier lies above the
    // row count.
    for (const char* szTable : {"[]", "[{\"INDEX\": 7, \"Role_Name\": \"\"}]"}) {
        WriteTable("Role.json", szTable);
        // The old instance must go after the table is rewritten, so that GetInstance loads the new
        // one.
        MyRoleDataMgr::Release();
        LogCapture oLog;
        // With one row the draw covers 1 to 1, which can never hit identifier 7, so it has to give
        // up and return 0.
        EXPECT_EQ(MyRoleDataMgr::GetInstance()->GetRandomRoleID(), 0) << szTable;
        EXPECT_TRUE(oLog.contains("MyRoleDataMgr::GetRandomRoleID no role in 1 to")) << szTable;
    }
}

TEST_F(MyRoleDataMgrTest, RowsLoadIntoTheMainAndPerThemeMaps) {
    WriteTable("Role.json", "[" + RoleRow(1, 1, 1) + "," + RoleRow(2, 8, 2) + "," +
                                RoleRow(1, 1, 3) + "," + RoleRow(65535, 2, 1) + "," +
                                RoleRow(-1, 9, 70000) + "]");
    LogCapture oLog;
    MyRoleDataMgr* poMgr = MyRoleDataMgr::GetInstance();
    // Unsupported values are reported, but the rows still load, as the counts below show.
    EXPECT_TRUE(oLog.contains("RoleData unspport usID 65535"));
    EXPECT_TRUE(oLog.contains("RoleData unspport usID -1"));
    EXPECT_TRUE(oLog.contains("RoleData unspport ThemeType 9"));
    EXPECT_TRUE(oLog.contains("RoleData unspport usOrigin 70000"));
    EXPECT_EQ(poMgr->GetData(1)->usOrigin, 3);                 // the later duplicate
    EXPECT_EQ(poMgr->GetData(0)->eThemeType, ThemeType_None);  // -1 became identifier 0
    // A duplicate stays listed twice in its theme; theme 0 counts as the first theme.
    EXPECT_EQ(poMgr->GetThemeRoleCount(0), 3);
    EXPECT_EQ(poMgr->GetThemeRoleMap(0).at(2)->usID, 0);
    // Theme values are single bits and the lists are indexed by bit position: theme 2 is index 1
    // and theme 8 is index 3. The row with identifier 65535 is the one counted here.
    EXPECT_EQ(poMgr->GetThemeRoleCount(1), 1);
    EXPECT_EQ(poMgr->GetThemeRoleMap(3).at(0)->usID, 2);
    EXPECT_TRUE(poMgr->GetThemeRoleMap(7).empty());

    RoleData* poRow = poMgr->GetData(2);
    EXPECT_EQ(poRow->strNameCN, "Name 2");
    EXPECT_FLOAT_EQ(poRow->oSize.width, 1.0f);  // an integer in a decimal key
    EXPECT_FLOAT_EQ(poRow->oSize.height, 80.5f);
    EXPECT_FLOAT_EQ(poRow->oOffset.y, -40.0f);
    EXPECT_EQ(poRow->iImmunity, 3);
    EXPECT_FALSE(poRow->bOwn);
}

}  // namespace
