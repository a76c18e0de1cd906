/*
 * Drives the role panel the way a player would, with taps and UI-manager commands, and checks the
 * outcome in its widgets, its list data, the shared data managers and the log. A test starts the
 * environment, creates the panel and registers it under UIIndex_Role before it sends a command or
 * looks up a widget. Tabs fill the list, a selection fills the texts, icons and buttons, and
 * buying or confirming writes back to the player and ownership data. Tests with their own role
 * table lay it down before the start, while ownership and diamonds are set once the managers are
 * running.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UIRole.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "tests/UI/CollectionFixture.h"

namespace {

// The lookup helpers search below _poPanel by widget name, so a test must set that pointer first,
// normally through Build.
class UIRoleTest : public CollectionFixture {
  protected:
    // Start has to come first, because creating the panel already reads the player data.
    // Registering the panel under UIIndex_Role is what lets RunUI reach it afterwards.
    UIRole* Build() {
        Start();
        _poPanel = UIRole::create();
        AddPanel(UIIndex_Role, _poPanel);
        return _poPanel;
    }
    // The flag travels as a pointer, and the parameter it points to lives just as long as this
    // call. True shows the panel, false hides it, and the result tells whether the command was
    // handled.
    bool Open(bool bShow = true) {
        return MyUIMgr::GetInstance()->RunUI(UIIndex_Role, UIRun_Show, &bShow);
    }
    // Goes through the command instead of a touch, so a test can also ask for a position that has
    // no item to tap, such as 0 in an empty list.
    void Select(int iPosition) {
        MyUIMgr::GetInstance()->RunUI(UIIndex_Role, UIRun_SelectRole, &iPosition);
    }
    engine::Node* Widget(const std::string& strName) const { return Named(_poPanel, strName); }
    // A widget that does not exist counts as not shown, just like a hidden one. Where the
    // difference matters, a test compares Widget with nullptr instead.
    bool Shown(const std::string& strName) const {
        engine::Node* poNode = Widget(strName);
        return poNode && poNode->isVisible();
    }
    // The text as written, without the line breaks its area added.
    std::string TextOf(const std::string& strName) const {
        auto* poText = dynamic_cast<engine::ui::Text*>(Widget(strName));
        std::string strText = poText ? poText->getString() : "<none>";
        for (char& rcChar : strText)
            if (rcChar == '\n')
                rcChar = ' ';
        return strText;
    }
    // The pictures of the shown resistance icons, in icon order.
    std::vector<std::string> Icons() const {
        std::vector<std::string> vecIcons;
        // The widget names count from 1, so the loop does too and includes the upper bound. Hidden
        // icons are skipped, which means a picture left in one from an earlier role does not show
        // up in the result.
        for (int i = 1; i <= UIRole::_I_RESISTANCE_ICONS; ++i) {
            auto* poIcon =
                dynamic_cast<engine::ui::ImageView*>(Widget("Resistance_" + std::to_string(i)));
            if (poIcon && poIcon->isVisible())
                vecIcons.push_back(poIcon->getPictureName());
        }
        return vecIcons;
    }
    // Gives null when the list widget is not found. The position is cast to an unsigned type, so a
    // negative one would turn into a huge index.
    engine::Node* Item(int iPosition) const {
        auto* poList = dynamic_cast<engine::ui::ListView*>(Widget("ReplaceL_ListView"));
        return poList ? poList->getItem(static_cast<std::size_t>(iPosition)) : nullptr;
    }
    // The search begins at the item and not at the panel, because the button has the same name in
    // each item.
    void TapItem(int iPosition) { Tap(Named(Item(iPosition), "ReplaceL_Lead_BT")); }
    MyPlayerDataMgr* Player() const { return MyPlayerDataMgr::GetInstance(); }
    MyRoleAchDataMgr* Ownership() const { return MyRoleAchDataMgr::GetInstance(); }

    UIRole* _poPanel = nullptr;
};

// Role 23 sits at position 2 of tab 2, since that tab starts with role 21: 23 - 21 = 2. The tab
// and the position are both 2 here but are found separately.
TEST_F(UIRoleTest, OpensOnTheLeadersTabWithTheLeaderSelected) {
    Build();
    Ownership()->AddOwnRole(23, NewRole_Summon);
    // Build has already created the panel with the earlier leader, so setting the ID alone is not
    // enough; the panel has to read it again.
    Player()->SetLastSelRoleID(23);
    // The leader is read when the panel is built, as the game builds it on first request.
    _poPanel->GetLastSelRole();
    EXPECT_TRUE(Open());
    Step();

    EXPECT_TRUE(_poPanel->isVisible());
    EXPECT_EQ(_poPanel->GetTab(), 2);
    EXPECT_EQ(_poPanel->GetSelected(), 2);
    // An ASSERT, because the next line indexes the list and must not run on a shorter one.
    ASSERT_EQ(_poPanel->GetListData().size(), 10u);
    EXPECT_EQ(_poPanel->GetListData()[2].iRoleID, 23);
    EXPECT_TRUE(Named(Item(2), "ReplaceL_Choose")->isVisible());
    EXPECT_FALSE(Named(Item(1), "ReplaceL_Choose")->isVisible());
    EXPECT_EQ(TextOf("LeadName"), "Zombie Cheerleader");
    EXPECT_NE(TextOf("LeadIntroduction"), "");
    EXPECT_NE(TextOf("GetwayIntroduction"), "");
    EXPECT_TRUE(Shown("ReplaceL_OK"));
    EXPECT_FALSE(Shown("ReplaceL_Unlock"));
    EXPECT_FALSE(Shown("ReplaceL_Unlock_Money"));
    // The current tab's image is in front.
    EXPECT_EQ(Widget("ReplaceL_USA")->getLocalZOrder(), 4);
    EXPECT_LT(Widget("ReplaceL_Girly")->getLocalZOrder(), 4);

    // Hiding is the same command with a false flag, and it too reports that it was handled.
    EXPECT_TRUE(Open(false));
    EXPECT_FALSE(_poPanel->isVisible());
}

TEST_F(UIRoleTest, ATabListsItsRolesInTableOrderWithLocksAndSelectsTheFirst) {
    Build();
    Open();
    Tap(Widget("ReplaceL_Girly_B"));

    EXPECT_EQ(_poPanel->GetTab(), 1);
    EXPECT_EQ(_poPanel->GetSelected(), 0);
    // Holds a reference and not a copy, so the checks after the later tap on item 3 see the marks
    // as the panel has changed them.
    const std::vector<LISTVIEW_ROLE_DATA>& roList = _poPanel->GetListData();
    ASSERT_EQ(roList.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        // The IDs run on without a gap: position 0 holds role 11 and position 9 holds role 20.
        EXPECT_EQ(roList[i].iRoleID, 11 + i);
        EXPECT_FALSE(roList[i].bOwn);
        EXPECT_TRUE(roList[i].poLock->isVisible());
        // The tag carries the position on top of a base value, so the button of item 3 has
        // _I_ROLE_TAG + 3.
        EXPECT_EQ(Named(Item(i), "ReplaceL_Lead_BT")->getTag(), UIRole::_I_ROLE_TAG + i);
    }
    EXPECT_EQ(Widget("ReplaceL_Girly")->getLocalZOrder(), 4);
    // The tab that was in front at the opening drops back once another one is chosen.
    EXPECT_EQ(Widget("ReplaceL_USA")->getLocalZOrder(), 2);
    // A locked role shows its price and cannot lead.
    EXPECT_FALSE(Shown("ReplaceL_OK"));
    EXPECT_TRUE(Shown("ReplaceL_Unlock"));
    EXPECT_EQ(TextOf("ReplaceL_Unlock_Money"), "30 ");

    TapItem(3);
    EXPECT_EQ(_poPanel->GetSelected(), 3);
    EXPECT_EQ(TextOf("LeadName"), "Witch Wendy");
    // The choose mark moves: the old item must lose it as the new one gets it, or two items would
    // look selected.
    EXPECT_FALSE(roList[0].poChoose->isVisible());
    EXPECT_TRUE(roList[3].poChoose->isVisible());

    // Later openings keep the last tab and selection.
    Open(false);
    Open();
    EXPECT_EQ(_poPanel->GetTab(), 1);
    EXPECT_EQ(_poPanel->GetSelected(), 3);
}

// Roles 12 and 15 are at positions 1 and 4 of tab 1, which starts with role 11. The number at the
// end of ReplaceL_New_ is the tab, and that mark stays on as long as one role in the tab is still
// new.
TEST_F(UIRoleTest, SelectingANewRoleClearsItsMarkAndTheTabsMarkWithTheLast) {
    Build();
    Ownership()->AddOwnRole(12, NewRole_Summon);
    Ownership()->AddOwnRole(15, NewRole_Summon);
    Open();
    EXPECT_TRUE(Shown("ReplaceL_New_1"));
    EXPECT_FALSE(Shown("ReplaceL_New_0"));

    // Changing the tab selects position 0, which is role 11 and not a new one, so both marks
    // survive the switch and can be cleared one by one.
    Tap(Widget("ReplaceL_Girly_B"));
    EXPECT_TRUE(_poPanel->GetListData()[1].poNew->isVisible());
    TapItem(1);
    EXPECT_FALSE(_poPanel->GetListData()[1].poNew->isVisible());
    EXPECT_FALSE(Ownership()->IsNewOwnRole(12));
    EXPECT_TRUE(Shown("ReplaceL_New_1")) << "role 15 is still new";
    TapItem(4);
    EXPECT_FALSE(Ownership()->IsNewOwnRole(15));
    EXPECT_FALSE(Shown("ReplaceL_New_1"));
    EXPECT_FALSE(Ownership()->HaveNewOwnRole());
}

// Bit n of the immunity mask stands for picture n + 1, and the tab decides the first letter of the
// file name. For 1 | 8 | 64 the bits 0, 3 and 6 are set, which gives pictures 01, 04 and 07. With
// 0xFF eight bits are set, yet the icons end after picture 04.
TEST_F(UIRoleTest, ResistanceIconsFillInBitOrderAndStopAtFour) {
    Build();
    struct Case {
        int iTab;
        int iImmunity;
        std::vector<std::string> vecPictures;
    };
    const Case aCases[] = {
        {0,
         1 | 8 | 64,
         {"Resource/UI/Role/ztrapUI-01.png", "Resource/UI/Role/ztrapUI-04.png",
          "Resource/UI/Role/ztrapUI-07.png"}},
        {0, 128, {"Resource/UI/Role/ztrapUI-08.png"}},
        {0, 0, {}},
        {0,
         0xFF,
         {"Resource/UI/Role/ztrapUI-01.png", "Resource/UI/Role/ztrapUI-02.png",
          "Resource/UI/Role/ztrapUI-03.png", "Resource/UI/Role/ztrapUI-04.png"}},
        {1, 2 | 32, {"Resource/UI/Role/htrapUI-02.png", "Resource/UI/Role/htrapUI-06.png"}},
        {2, 16, {"Resource/UI/Role/dtrapUI-05.png"}},
        {3, 4 | 128, {"Resource/UI/Role/mtrapUI-03.png", "Resource/UI/Role/mtrapUI-08.png"}},
    };
    // In tab order, so that iTab can be used directly as the index.
    const char* const aszTabs[] = {"ReplaceL_Thriller_B", "ReplaceL_Girly_B", "ReplaceL_USA_B",
                                   "ReplaceL_KUSO_B"};
    Open();
    for (const Case& roCase : aCases) {
        Tap(Widget(aszTabs[roCase.iTab]));
        // The mask is written into the shared table row before Select, since the icons are filled
        // when a role is selected. Cases on the same tab reuse one row, and each overwrites the
        // mask, so nothing is carried over from the case before.
        int iRoleID = _poPanel->GetListData()[5].iRoleID;
        MyRoleDataMgr::GetInstance()->GetData(static_cast<unsigned short>(iRoleID))->iImmunity =
            roCase.iImmunity;
        Select(5);
        EXPECT_EQ(Icons(), roCase.vecPictures)
            << "tab " << roCase.iTab << ", immunity " << roCase.iImmunity;
    }
}

TEST_F(UIRoleTest, BuyingWithExactlyThePriceGrantsTheRoleOnTheNextFrame) {
    Build();
    // Exactly the price, so the comparison must accept equality; 30 - 30 leaves the 0 checked
    // below.
    Player()->_iDiamond = 30;
    // The cloud ID makes the player count as linked, which is why an upload is expected further
    // down. The buffer needs room for 11 bytes, ten characters and the terminating zero.
    std::strcpy(Player()->_szCloudID, "C000000001");
    Open();
    Tap(Widget("ReplaceL_Girly_B"));
    TapItem(2);
    Tap(Widget("ReplaceL_Unlock"));
    EXPECT_TRUE(Shown("EnoughDiamonds"));
    EXPECT_EQ(TextOf("BuyRoleMS_MS"), "Buy this role for 30 diamonds?");

    // The touch and the payment happen in one frame; the grant waits for the next.
    engine::Node* poYes = Widget("BuyRoleMS_Y");
    // Touches are queued in world coordinates, so the middle of the button is worked out in its
    // own space and then converted.
    const engine::Size& roSize = poYes->getContentSize();
    engine::Vec2 oAt =
        poYes->convertToWorldSpace(engine::Vec2(roSize.width / 2, roSize.height / 2));
    // Both phases are queued before a single Step, so press and release arrive together and the
    // test can look at the state between payment and grant.
    engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Began, 1, oAt);
    engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Ended, 1, oAt);
    Step();
    EXPECT_EQ(Player()->_iDiamond, 0);
    EXPECT_FALSE(Shown("EnoughDiamonds"));
    // After this first frame the purchase may be waiting or already granted, and both are
    // accepted. After the second frame it has to be granted, with nothing left pending.
    EXPECT_TRUE(_poPanel->IsBuyPending() || Ownership()->IsOwnRole(13));
    Step();
    EXPECT_TRUE(Ownership()->IsOwnRole(13));
    EXPECT_FALSE(_poPanel->IsBuyPending());

    // The recorded call is its name, its JNI signature and its argument: (I)Z takes an int and
    // returns a boolean, and 13 is the role bought. Comparing the whole list also proves that the
    // purchase was logged once.
    EXPECT_EQ(CallsOf("C2JLogConsume"), std::vector<std::string>{"C2JLogConsume (I)Z 13"});
    // Linked: the grant is uploaded after it is made.
    ASSERT_FALSE(CallsOf("C2JUploadData").empty());
    EXPECT_NE(CallsOf("C2JUploadData").back().find("C000000001"), std::string::npos);
    // One entry and no more: the purchase must announce the role a single time, and as an unlock,
    // not as a summon.
    ASSERT_EQ(_poReveal->vecNewRoles.size(), 1u);
    EXPECT_EQ(_poReveal->vecNewRoles[0].iRoleID, 13);
    EXPECT_EQ(_poReveal->vecNewRoles[0].eType, NewRole_Unlock);
    // The list shows the role owned and still selected, ready to lead.
    EXPECT_EQ(_poPanel->GetSelected(), 2);
    EXPECT_TRUE(_poPanel->GetListData()[2].bOwn);
    EXPECT_FALSE(_poPanel->GetListData()[2].poLock->isVisible());
    EXPECT_TRUE(Shown("ReplaceL_OK"));
    EXPECT_FALSE(Shown("ReplaceL_Unlock"));
}

// With 29 diamonds the player is one short of the price. Opening the USA tab selects its first
// role, 21, so no item has to be tapped before the unlock button.
TEST_F(UIRoleTest, TooFewDiamondsOpenTheNotEnoughDialogAndChangeNothing) {
    Build();
    Player()->_iDiamond = 29;
    Open();
    Tap(Widget("ReplaceL_USA_B"));
    Tap(Widget("ReplaceL_Unlock"));
    Tap(Widget("BuyRoleMS_Y"));
    EXPECT_TRUE(Shown("NotEnoughDiamonds"));
    EXPECT_EQ(TextOf("NotEnoughDiamonds_MS"), "Not enough diamonds! A role costs 30 diamonds.");
    // A grant would come one frame after the payment, so two frames are run before checking that
    // none was made.
    Step(2);
    EXPECT_EQ(Player()->_iDiamond, 29);
    EXPECT_FALSE(Ownership()->IsOwnRole(21));
    EXPECT_TRUE(CallsOf("C2JLogConsume").empty());
    Tap(Widget("NotEnoughDiamonds_N"));
    EXPECT_FALSE(Shown("NotEnoughDiamonds"));

    // Saying no to the first dialog spends nothing either.
    Player()->_iDiamond = 40;
    // The balance of 40 covers the price of 30, so here the answer alone stops the purchase.
    Tap(Widget("ReplaceL_Unlock"));
    Tap(Widget("BuyRoleMS_N"));
    Step(2);
    EXPECT_FALSE(Shown("EnoughDiamonds"));
    EXPECT_EQ(Player()->_iDiamond, 40);
    EXPECT_FALSE(Ownership()->IsOwnRole(21));
}

// Role 34 is at position 3 of tab 3. The player starts with the Thriller theme, so that the change
// to KUSO can be seen.
TEST_F(UIRoleTest, OkMakesTheOwnedRoleTheLeaderAndChangesTheTheme) {
    Build();
    Ownership()->AddOwnRole(34, NewRole_Summon);
    Player()->SetThemeType(ThemeType_Thriller);
    Open();
    Tap(Widget("ReplaceL_KUSO_B"));
    TapItem(3);
    Tap(Widget("ReplaceL_OK"));

    EXPECT_FALSE(_poPanel->isVisible());
    EXPECT_EQ(Player()->_iLastSelRoleID, 34);
    EXPECT_EQ(Player()->_eThemeType, ThemeType_KUSO);
    EXPECT_EQ(MyThemeDataMgr::GetInstance()->GetCurrentData()->eType, ThemeType_KUSO);
    // Confirming asks the resident panel once to check its new-role marker, as closing does.
    EXPECT_EQ(_poResident->Count(UIRun_CheckNewRole), 1);
    // Not linked: nothing is uploaded.
    EXPECT_TRUE(CallsOf("C2JUploadData").empty());

    // The choice is saved: a new start reads the same leader.
    MyPlayerDataMgr::Release();
    // The old manager object has been released, so this one can know role 34 only from what was
    // stored.
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_iLastSelRoleID, 34);
}

TEST_F(UIRoleTest, AnUnownedRoleCannotLead) {
    Build();
    Open();
    Select(4);  // Ghoul Greta, not owned
    EXPECT_EQ(_poPanel->GetSelected(), 4);
    EXPECT_FALSE(Shown("ReplaceL_OK"));
    Tap(Widget("ReplaceL_OK"));  // hidden: the touch reaches nothing
    EXPECT_TRUE(_poPanel->isVisible());
    // Role 1 was the leader at the start and must still be, since selecting a role does not by
    // itself make it the leader.
    EXPECT_EQ(Player()->_iLastSelRoleID, 1);
}

// Leaving through the close button must send the same marker check as confirming, because marks
// may have been cleared while the panel was open.
TEST_F(UIRoleTest, CloseHidesAndAsksTheResidentPanelToRefreshItsMarker) {
    Build();
    Open();
    Tap(Widget("ReplaceL_Close"));
    EXPECT_FALSE(_poPanel->isVisible());
    EXPECT_EQ(_poResident->Count(UIRun_CheckNewRole), 1);
}

// A position outside the list is still a handled command: RunUI returns true and the selection
// stays at 1. False is kept for a command the panel does not know.
TEST_F(UIRoleTest, CommandsZeroAndNineteenAreHandledOthersRefused) {
    Build();
    Open();
    int iPosition = 1;
    EXPECT_TRUE(MyUIMgr::GetInstance()->RunUI(UIIndex_Role, UIRun_SelectRole, &iPosition));
    EXPECT_EQ(_poPanel->GetSelected(), 1);
    for (int iBad : {-1, 10, 1000}) {
        EXPECT_TRUE(MyUIMgr::GetInstance()->RunUI(UIIndex_Role, UIRun_SelectRole, &iBad));
        EXPECT_EQ(_poPanel->GetSelected(), 1) << iBad;
    }
    // Emptied so that the search below can only match a message from the next call.
    log.clear();
    bool bFlag = true;
    EXPECT_FALSE(MyUIMgr::GetInstance()->RunUI(UIIndex_Role, UIRun_ShowLeaderBoard, &bFlag));
    EXPECT_TRUE(log.contains("[Error] Error Common! UIIndex = 3, Common = 13"));
}

// A table whose KUSO theme has no roles, and whose first role has a figure file that is missing.
const char* const _SZ_SMALL_ROLE_TABLE = R"([
 {"INDEX":1,"Role_Name":"a","Role_Name_CN":"Alpha","Theme_Type":1,"Role_path":"Role/Missing.csb","Role_Ex":"","Role_Ex_CN":"First","Role_X":56,"Role_Y":84,"Partner_Mask":1,"Role_Get":"","Role_Get_CN":"Start","Role_Offset_X":0,"Role_Offset_Y":-42,"Role_Immunity":1},
 {"INDEX":2,"Role_Name":"b","Role_Name_CN":"Beta","Theme_Type":1,"Role_path":"Role/Role_01.csb","Role_Ex":"","Role_Ex_CN":"Second","Role_X":56,"Role_Y":84,"Partner_Mask":2,"Role_Get":"","Role_Get_CN":"Start","Role_Offset_X":0,"Role_Offset_Y":-42,"Role_Immunity":0},
 {"INDEX":3,"Role_Name":"c","Role_Name_CN":"Gamma","Theme_Type":2,"Role_path":"Role/Role_01.csb","Role_Ex":"","Role_Ex_CN":"Third","Role_X":56,"Role_Y":84,"Partner_Mask":1,"Role_Get":"","Role_Get_CN":"Buy","Role_Offset_X":0,"Role_Offset_Y":-42,"Role_Immunity":0}
])";

// The small table puts roles 1 and 2 in the first tab and role 3 in the Girly tab, which leaves
// the KUSO tab with nothing to list.
TEST_F(UIRoleTest, AnEmptyTabHidesTheButtonsAndClearsTheTexts) {
    // Laid down before Build, so that the role data is read from this table and not from the full
    // one.
    OverlayFile("Data/Role.json", _SZ_SMALL_ROLE_TABLE);
    Build();
    Open();
    EXPECT_EQ(TextOf("LeadName"), "Alpha");
    Tap(Widget("ReplaceL_KUSO_B"));

    EXPECT_TRUE(_poPanel->GetListData().empty());
    for (const char* szWidget :
         {"ReplaceL_OK", "ReplaceL_Unlock", "ReplaceL_Unlock_Money", "Resistance_1"})
        EXPECT_FALSE(Shown(szWidget)) << szWidget;
    for (const char* szText : {"LeadName", "LeadIntroduction", "GetwayIntroduction"})
        EXPECT_EQ(TextOf(szText), "") << szText;
    // Nothing is selected, so nothing can be bought or confirmed.
    Select(0);
    Tap(Widget("ReplaceL_OK"));
    Tap(Widget("ReplaceL_Unlock"));
    // Compared with nullptr because the dialog must not even have been created, which is more than
    // being hidden.
    EXPECT_EQ(Widget("EnoughDiamonds"), nullptr);
    EXPECT_EQ(Player()->_iLastSelRoleID, 1);
}

TEST_F(UIRoleTest, ALeaderMissingFromTheListLeavesNothingSelected) {
    OverlayFile("Data/Role.json", _SZ_SMALL_ROLE_TABLE);
    // Build is not used here: the leader has to be changed after Start has set up the player data
    // but before create() reads it.
    Start();
    MyPlayerDataMgr::GetInstance()->_iLastSelRoleID = 7;  // not in the table
    _poPanel = UIRole::create();
    AddPanel(UIIndex_Role, _poPanel);
    Open();
    // With no role to lead the way to a tab, the panel falls back to the first one.
    EXPECT_EQ(_poPanel->GetTab(), 0);
    EXPECT_FALSE(Shown("ReplaceL_OK"));
    EXPECT_FALSE(Shown("ReplaceL_Unlock"));
    EXPECT_EQ(TextOf("LeadName"), "");
    for (const LISTVIEW_ROLE_DATA& roData : _poPanel->GetListData())
        EXPECT_FALSE(roData.poChoose->isVisible());
    // A tap on an item still selects it.
    TapItem(1);
    EXPECT_EQ(TextOf("LeadName"), "Beta");
}

// Role 1 names a figure file that does not exist. It must keep its place in the list with null
// figure and timeline, because dropping it would shift the positions of the roles behind it.
TEST_F(UIRoleTest, ARoleWhoseFigureCannotBeBuiltKeepsItsEntry) {
    OverlayFile("Data/Role.json", _SZ_SMALL_ROLE_TABLE);
    Build();
    Open();
    const std::vector<LISTVIEW_ROLE_DATA>& roList = _poPanel->GetListData();
    ASSERT_EQ(roList.size(), 2u);
    EXPECT_EQ(roList[0].poFigure, nullptr);
    EXPECT_EQ(roList[0].poTimeline, nullptr);
    EXPECT_NE(roList[1].poFigure, nullptr);
    EXPECT_TRUE(log.contains("[Error] no figure for role 1: Role/Missing.csb"));
    // Role 1 is already selected at the opening, so the selection goes away and comes back. That
    // way both leaving and entering an entry with null pointers are exercised.
    TapItem(1);
    TapItem(0);
    EXPECT_EQ(_poPanel->GetSelected(), 0);
    EXPECT_EQ(TextOf("LeadName"), "Alpha");
    EXPECT_EQ(Icons(), std::vector<std::string>{"Resource/UI/Role/ztrapUI-01.png"});
}

TEST_F(UIRoleTest, AnUnownedFigureIsDarkAndAnOwnedOnePlays) {
    OverlayFile("Data/Role.json", _SZ_SMALL_ROLE_TABLE);
    Build();
    Open();
    Tap(Widget("ReplaceL_Girly_B"));
    // This reference is not used after the next tab is tapped, because the list is then filled
    // with other roles.
    const LISTVIEW_ROLE_DATA& roLocked = _poPanel->GetListData()[0];
    ASSERT_NE(roLocked.poFigure, nullptr);
    EXPECT_EQ(roLocked.poFigure->getColor(), (engine::Color3B{35, 35, 35}));
    EXPECT_TRUE(roLocked.poTimeline->isPlaying());  // the selected figure moves
    Tap(Widget("ReplaceL_Thriller_B"));
    // Entry 1 is used since entry 0 has no figure in this table. The tab change selects entry 0,
    // so this figure has its full colour but stands still until it is tapped.
    const LISTVIEW_ROLE_DATA& roOwned = _poPanel->GetListData()[1];
    EXPECT_EQ(roOwned.poFigure->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_FALSE(roOwned.poTimeline->isPlaying());
    TapItem(1);
    EXPECT_TRUE(roOwned.poTimeline->isPlaying());
    // The first argument is the position in the list, not the role ID, and action 0 stops the
    // figure. Action 4 is not supported and is reported in the log.
    _poPanel->SetAction(1, 0);
    EXPECT_FALSE(roOwned.poTimeline->isPlaying());
    log.clear();
    _poPanel->SetAction(1, 4);
    EXPECT_TRUE(log.contains("Role::SetAction unsupport eRoleAction_: 4"));
}

}  // namespace
