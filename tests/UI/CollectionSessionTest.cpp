// A player's session in the main scene with the real content and scripted touches: the role
// panel from the menu (tabs, a purchase, a new leader), the achievements and the leaderboard
// from the tools menu, and the next run in the new leader's theme.
#include <gtest/gtest.h>

#include <cstring>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UIAchievement.h"
#include "Classes/UI/UILeaderBoard.h"
#include "Classes/UI/UINewRole.h"
#include "Classes/UI/UIRole.h"
#include "engine/ui/ListView.h"
#include "tests/Frame/MainSceneFixture.h"

namespace {

class CollectionSessionTest : public MainSceneFixture {
  protected:
    // A tap, then frames until the node shows (or hides).
    void TapAndWait(const char* szTap, const char* szNode, bool bShown = true) {
        ASSERT_TRUE(TapWidget(szTap)) << szTap;
        ASSERT_TRUE(StepUntil([&] { return Shown(Find(szNode)) == bShown; }, 120))
            << szNode << (bShown ? " does not show" : " does not hide");
    }
    void OpenTools() {
        TapAndWait("Wait_Tools", "Wait_ToolsOpen");
        // The tools slide in; wait for their animation to settle.
        StepUntil([] { return false; }, 80);
    }
};

TEST_F(CollectionSessionTest, BrowseBuyLeadReadAndRankThenRunInTheNewTheme) {
    Launch([] { MyPlayerDataMgr::GetInstance()->_iDiamond = 50; });
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    MyRoleAchDataMgr* poOwnership = MyRoleAchDataMgr::GetInstance();
    ASSERT_EQ(poPlayer->_iLastSelRoleID, 1);
    ASSERT_EQ(poPlayer->_eThemeType, ThemeType_Thriller);

    // The role panel opens on the leader's tab.
    TapAndWait("Wait_RL", "UI_ReplaceLead_TW");
    auto* poRole = dynamic_cast<UIRole*>(MyUIMgr::GetInstance()->GetUI(UIIndex_Role));
    ASSERT_NE(poRole, nullptr);
    EXPECT_EQ(poRole->GetTab(), 0);
    EXPECT_EQ(poRole->GetSelected(), 0);

    // The USA tab, its first role bought for 30 diamonds.
    ASSERT_TRUE(TapWidget("ReplaceL_USA_B"));
    EXPECT_EQ(poRole->GetTab(), 2);
    const int iBought = poRole->GetListData()[0].iRoleID;
    EXPECT_FALSE(poOwnership->IsOwnRole(iBought));
    TapAndWait("ReplaceL_Unlock", "EnoughDiamonds");
    ASSERT_TRUE(TapWidget("BuyRoleMS_Y"));
    ASSERT_TRUE(StepUntil([&] { return poOwnership->IsOwnRole(iBought); }, 5));
    EXPECT_EQ(poPlayer->_iDiamond, 20);
    EXPECT_EQ(CallCount("C2JLogConsume (I)Z " + std::to_string(iBought)), 1u);
    // The reveal panel shows the role; acknowledged, the role panel is back.
    ASSERT_TRUE(StepUntil([&] { return Shown(Main()->GetNewRole()); }, 5));
    TapAndWait("GetRole_OK", "UI_GetRole_TW", false);
    EXPECT_TRUE(Shown(Find("ReplaceL_OK")));

    // Picked as leader: the panel closes and the theme changes with it.
    TapAndWait("ReplaceL_OK", "UI_ReplaceLead_TW", false);
    EXPECT_EQ(poPlayer->_iLastSelRoleID, iBought);
    EXPECT_EQ(poPlayer->_eThemeType, ThemeType_USA);
    EXPECT_EQ(MyThemeDataMgr::GetInstance()->GetCurrentData()->eType, ThemeType_USA);
    EXPECT_FALSE(Shown(Find("Wait_RL_NEW"))) << "the bought role was looked at";

    // The achievements from the tools menu: a tab, then back to the menu.
    OpenTools();
    TapAndWait("Tools_Achieve", "UI_Achievement_TW");
    auto* poAchievement =
        dynamic_cast<UIAchievement*>(MyUIMgr::GetInstance()->GetUI(UIIndex_Achievement));
    ASSERT_NE(poAchievement, nullptr);
    EXPECT_FALSE(poAchievement->GetListView()->getItems().empty());
    ASSERT_TRUE(TapWidget("Achieve_RECORD"));
    EXPECT_EQ(poAchievement->GetTab(), 2);
    EXPECT_FALSE(poAchievement->GetListView()->getItems().empty());
    TapAndWait("Achieve_Close", "UI_Achievement_TW", false);

    // The leaderboard: a board asked for, answered, another board, closed.
    OpenTools();
    TapAndWait("Tools_Ranking", "UI_Ranking_TW");
    auto* poBoard =
        dynamic_cast<UILeaderBoard*>(MyUIMgr::GetInstance()->GetUI(UIIndex_LeaderBoard));
    ASSERT_NE(poBoard, nullptr);
    EXPECT_EQ(CallCount("C2JGetRank (I)Z 1"), 1u);
    MyChartsMgr::GetInstance()->ListResponse(0, 1, "Mina", 42, iBought);
    MyChartsMgr::GetInstance()->ListFinishResponse(0);
    ASSERT_TRUE(StepUntil([&] { return !poBoard->GetListView()->getItems().empty(); }, 5));
    ASSERT_TRUE(TapWidget("CumulatedFloors_Button"));
    EXPECT_EQ(CallCount("C2JGetRank (I)Z 2"), 1u);
    MyChartsMgr::GetInstance()->ListFinishResponse(0);
    StepUntil([] { return false; }, 2);
    EXPECT_TRUE(poBoard->GetListView()->getItems().empty());
    TapAndWait("Ranking_Close", "UI_Ranking_TW", false);

    // The next run is led by the bought role, in its theme.
    ASSERT_TRUE(TapWidget("Play_B"));
    ASSERT_EQ(State(), GameState_Play);
    Role* poLeader = MainScene::_poRoleControler->GetLeader();
    ASSERT_NE(poLeader, nullptr);
    EXPECT_EQ(poLeader->GetRoleData()->usID, iBought);
    EXPECT_EQ(MyThemeDataMgr::GetInstance()->GetCurrentData()->eType, ThemeType_USA);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_eThemeType, ThemeType_USA);
}

TEST_F(CollectionSessionTest, ThePanelsAreBuiltOnTheirFirstRequestTheRolePanelAtOnceForANewPlayer) {
    Launch([] { std::strcpy(MyPlayerDataMgr::GetInstance()->_szName, "Mina"); });
    MyUIMgr* poUI = MyUIMgr::GetInstance();
    for (int iIndex : {UIIndex_Role, UIIndex_Achievement, UIIndex_LeaderBoard})
        EXPECT_EQ(poUI->GetUI(iIndex), nullptr) << iIndex;
    TapAndWait("Wait_RL", "UI_ReplaceLead_TW");
    UIBase* poRole = poUI->GetUI(UIIndex_Role);
    EXPECT_NE(poRole, nullptr);
    TapAndWait("ReplaceL_Close", "UI_ReplaceLead_TW", false);
    TapAndWait("Wait_RL", "UI_ReplaceLead_TW");
    EXPECT_EQ(poUI->GetUI(UIIndex_Role), poRole) << "built once";
    Quit();

    // Without a name (the tutorial's player), the role panel is there from the start.
    Launch([] { MyPlayerDataMgr::GetInstance()->_szName[0] = '\0'; });
    EXPECT_NE(MyUIMgr::GetInstance()->GetUI(UIIndex_Role), nullptr);
    EXPECT_FALSE(Shown(Find("UI_ReplaceLead_TW")));
}

}  // namespace
