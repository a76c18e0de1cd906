/*
 * Drives the achievement panel through the UI manager and compares what it draws with the data
 * behind it. Progress() raises a counter in the achievement data and saves it, Open() sends the
 * show command, and Entry() and Shown() read the list back as plain text. Panel and tests share
 * the achievement, role and player singletons, so order counts: showing a tab uses up its badge
 * and its NEW marks, and whatever a test wants to know about those flags has to be asked before
 * the opening. Closing, by command or by button, reports to the resident panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UIAchievement.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "tests/UI/CollectionFixture.h"

namespace {

// Tabs of the content's achievement table: 0 rescues, 1 runs, 2 records, 3 special.
const char* const _ASZ_TABS[] = {"Achieve_ROLE", "Achieve_ROUND", "Achieve_RECORD",
                                 "Achieve_SPECIAL"};

class UIAchievementTest : public CollectionFixture {
  protected:
    // Start() comes first so that the fixture's setup is in place when the panel is created. A
    // test that needs progress made before the panel exists calls Start() itself and creates the
    // panel later.
    void Build() {
        Start();
        _poPanel = UIAchievement::create();
        AddPanel(UIIndex_Achievement, _poPanel);
    }
    // The flag travels by address, so the pointer is good only until this function returns. False
    // closes the panel; the result tells whether the command was accepted.
    bool Open(bool bShow = true) {
        return MyUIMgr::GetInstance()->RunUI(UIIndex_Achievement, UIRun_ShowAchievementPanel,
                                             &bShow);
    }
    // Progress as the end of a run makes it: updated, then saved.
    void Progress(AchievementType eType, int iNumber) {
        MyRoleAchDataMgr::GetInstance()->UpdateAchievement(eType, iNumber);
        MyRoleAchDataMgr::GetInstance()->SaveData();
    }
    std::vector<engine::ui::Widget*> Entries() const { return _poPanel->GetListView()->getItems(); }
    // The entry of the current tab whose description is strDesc.
    engine::Node* Entry(const std::string& strDesc) const {
        for (engine::ui::Widget* poItem : Entries()) {
            auto* poText = dynamic_cast<engine::ui::Text*>(Named(poItem, "Achieve_Contents"));
            std::string strShown = poText ? poText->getString() : "";
            // A description may be shown broken over lines; turning the breaks back into spaces
            // lets a test name it as one plain sentence.
            for (char& rcChar : strShown)
                if (rcChar == '\n')
                    rcChar = ' ';
            if (strShown == strDesc)
                return poItem;
        }
        // Null is a real answer here: the video test uses it to prove that an entry is absent.
        return nullptr;
    }
    // Joins the visible parts in a fixed order with a space after each one, so 7 runs of 10 read
    // "7 / 10 " with the trailing space. A visible node that is not a text is the mark and reads
    // "completed ".
    static std::string Shown(engine::Node* poEntry) {
        std::string strShown;
        for (const char* szName :
             {"Achieve_Achieve", "Achieve_Slash", "Achieve_Condition", "Achieve_Completed"}) {
            engine::Node* poNode = Named(poEntry, szName);
            if (!poNode || !poNode->isVisible())
                continue;
            auto* poText = dynamic_cast<engine::ui::Text*>(poNode);
            strShown += poText ? poText->getString() + " " : std::string("completed ");
        }
        return strShown;
    }

    UIAchievement* _poPanel = nullptr;
};

TEST_F(UIAchievementTest, AnEntryShowsItsProgressOrTheCompletedMark) {
    Build();
    struct Case {
        int iRuns;
        std::string strShown;
    };
    // "Play 10 runs" on tab 1: runs are added up.
    const Case aCases[] = {
        {0, "0 / 10 "}, {7, "7 / 10 "}, {2, "9 / 10 "}, {1, "completed "}, {5, "completed "}};
    // The total runs 0, 7, 9, 10, 15: the fourth step meets the target exactly and the fifth
    // passes it, and both must show the mark in place of the figures.
    for (const Case& roCase : aCases) {
        Progress(AchType_Play, roCase.iRuns);
        Open();
        Tap(Named(_poPanel, _ASZ_TABS[1]));
        engine::Node* poEntry = Entry("Play 10 runs");
        ASSERT_NE(poEntry, nullptr);
        EXPECT_EQ(Shown(poEntry), roCase.strShown) << "after " << roCase.iRuns << " more runs";
        Open(false);
    }
    // The value's look.
    Open();
    // At 15 runs the 100-run entry is unfinished, so its value label is in use. No tab is tapped
    // after this opening; the lookup relies on the panel still being on tab 1.
    auto* poValue =
        dynamic_cast<engine::ui::Text*>(Named(Entry("Play 100 runs"), "Achieve_Achieve"));
    ASSERT_NE(poValue, nullptr);
    EXPECT_EQ(poValue->getStyle().outlineSize, 2);
    EXPECT_TRUE(poValue->getStyle().shadow);
    EXPECT_EQ(poValue->getStyle().shadowColor, (engine::Color4B{139, 105, 20, 255}));
    EXPECT_EQ(poValue->getTextColor(), (engine::Color4B{57, 46, 33, 255}));
}

TEST_F(UIAchievementTest, AFreshCompletionBlinksOnceWhenItsTabIsFirstShown) {
    Build();
    Progress(AchType_RescueB, 5);  // "Rescue 5 partners in one run", tab 0
    // The data has to hold the mark of achievement 2 before the opening, or its absence afterwards
    // would prove nothing.
    EXPECT_TRUE(MyRoleAchDataMgr::GetInstance()->GetNewAchDetail(2));
    Open();
    engine::Node* poNew = Named(Entry("Rescue 5 partners in one run"), "Achieve_Lead_NEW");
    ASSERT_NE(poNew, nullptr);
    EXPECT_TRUE(poNew->isVisible());
    // One running action is the blink. The node goes on showing it while the flag in the data is
    // already used up, which is why the next opening finds nothing to mark.
    EXPECT_EQ(poNew->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(MyRoleAchDataMgr::GetInstance()->GetNewAchDetail(2));
    EXPECT_FALSE(Named(Entry("Rescue 20 partners in total"), "Achieve_Lead_NEW")->isVisible());

    Open(false);
    Open();
    EXPECT_FALSE(Named(Entry("Rescue 5 partners in one run"), "Achieve_Lead_NEW")->isVisible());
}

TEST_F(UIAchievementTest, OpeningClearsOnlyTheBadgeOfTheTabShown) {
    // Build() is not used here: the panel is created after three completions, so its badges have
    // to come from progress that was already there.
    Start();
    MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();
    Progress(AchType_RescueB, 5);  // tab 0
    Progress(AchType_FloorB, 60);  // tab 2
    Progress(AchType_Keys, 100);   // tab 2
    _poPanel = UIAchievement::create();
    AddPanel(UIIndex_Achievement, _poPanel);
    // Built before the player looked: the badges show and no mark is used up yet.
    EXPECT_TRUE(poAch->GetNewAchievement(0));
    EXPECT_TRUE(poAch->GetNewAchDetail(2));
    EXPECT_TRUE(_poPanel->GetBadge(0)->isVisible());
    EXPECT_TRUE(_poPanel->GetBadge(2)->isVisible());

    Open();
    EXPECT_FALSE(poAch->GetNewAchievement(0));
    EXPECT_FALSE(_poPanel->GetBadge(0)->isVisible());
    // Tab 0 is the one on show and loses its badge. Tab 2 still has completions waiting, so its
    // badge stays and its timeline plays; tabs 1 and 3 had nothing to announce.
    EXPECT_TRUE(_poPanel->GetBadge(2)->isVisible());
    EXPECT_TRUE(_poPanel->GetBadgeTimeline(2)->isPlaying());
    EXPECT_FALSE(_poPanel->GetBadge(1)->isVisible());
    EXPECT_FALSE(_poPanel->GetBadge(3)->isVisible());
    auto* poButton0 = dynamic_cast<engine::ui::Button*>(Named(_poPanel, _ASZ_TABS[0]));
    auto* poButton2 = dynamic_cast<engine::ui::Button*>(Named(_poPanel, _ASZ_TABS[2]));
    // The picture ending in "a" belongs to the chosen tab. After the tap on tab 2 the two buttons
    // have to swap their kinds of picture.
    EXPECT_EQ(poButton0->getNormalPicture(), "Resource/UI/Achievement/achievementc-03a.png");
    EXPECT_EQ(poButton2->getNormalPicture(), "Resource/UI/Achievement/achievementc-05.png");

    Step(30);
    EXPECT_TRUE(_poPanel->GetBadge(2)->isVisible()) << "keeps animating until its tab opens";
    Tap(poButton2);
    EXPECT_EQ(_poPanel->GetTab(), 2);
    EXPECT_FALSE(_poPanel->GetBadge(2)->isVisible());
    // Tabs 0 and 2 have both been looked at by now, so no tab has anything new left.
    EXPECT_FALSE(poAch->HaveNewAchievement());
    EXPECT_EQ(poButton2->getNormalPicture(), "Resource/UI/Achievement/achievementc-05a.png");
    EXPECT_EQ(poButton0->getNormalPicture(), "Resource/UI/Achievement/achievementc-03.png");
    // Both completions of tab 2 blink on this first look.
    EXPECT_TRUE(Named(Entry("Reach floor 50 in one run"), "Achieve_Lead_NEW")->isVisible());
    EXPECT_TRUE(Named(Entry("Collect 100 keys"), "Achieve_Lead_NEW")->isVisible());
}

TEST_F(UIAchievementTest, TheVideoAchievementShowsOnlyWhileAdsAreAllowed) {
    Build();
    for (bool bAdOn : {true, false}) {
        // The flag changes while the panel is closed, and the next opening has to follow it: six
        // entries with ads, five without, the video entry being the one that goes.
        MyPlayerDataMgr::GetInstance()->_bAdOn = bAdOn;
        Open();
        Tap(Named(_poPanel, _ASZ_TABS[3]));
        EXPECT_EQ(Entries().size(), bAdOn ? 6u : 5u);
        EXPECT_EQ(Entry("Watch 5 videos") != nullptr, bAdOn);
        Open(false);
    }
}

TEST_F(UIAchievementTest, RewardFiguresAreDarkUntilOwnedAndAMissingOneLeavesTheFrameEmpty) {
    Build();
    MyRoleDataMgr* poRoles = MyRoleDataMgr::GetInstance();
    MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();
    // Two rewards drawn with the figure file the content has, one that cannot be built at all.
    poRoles->GetData(3)->strPath = "Role/Role_01.csb";
    // Achievement 2 is given role 2 as its reward. No progress is made in this test, yet that
    // figure is expected in full colour further down, so the tint depends on owning the role and
    // not on completing the achievement.
    poAch->GetData(2)->iReward = 2;
    poRoles->GetData(2)->strPath = "Role/Role_01.csb";
    poAch->GetData(1)->iReward = 0;
    poRoles->GetData(5)->strPath = "Role/Nowhere.csb";  // reward of achievement 4
    Open();
    ASSERT_EQ(Entries().size(), 5u);
    engine::Node* poLocked = Named(Entry("Rescue 20 partners in total"), "Achieve_Lead");
    ASSERT_EQ(poLocked->getChildrenCount(), 1u);
    engine::Node* poFigure = poLocked->getChildren()[0];
    EXPECT_EQ(poFigure->getColor(), (engine::Color3B{35, 35, 35}));
    EXPECT_FLOAT_EQ(poFigure->getScale(), 0.5f);
    // The figure is placed by the offset stored with its role, so a change to the role table moves
    // it here too.
    EXPECT_EQ(poFigure->getPosition(), poRoles->GetData(3)->oOffset);
    engine::Node* poOwned = Named(Entry("Rescue 5 partners in one run"), "Achieve_Lead");
    ASSERT_EQ(poOwned->getChildrenCount(), 1u);
    EXPECT_EQ(poOwned->getChildren()[0]->getColor(), (engine::Color3B{255, 255, 255}));
    // Reward 0 and a missing file: the entries still show, their frames empty.
    EXPECT_EQ(Named(Entry("Rescue 200 partners in total"), "Achieve_Lead")->getChildrenCount(), 0u);
    EXPECT_EQ(Named(Entry("Lose 100 roles to the shaft"), "Achieve_Lead")->getChildrenCount(), 0u);

    // A Girly reward is drawn a little smaller.
    poRoles->GetData(13)->strPath = "Role/Role_01.csb";  // reward of achievement 1
    // Achievement 1 goes from no reward to role 13 while the panel is still open. The second show
    // command has to build the entries again, or the frame would stay empty and have no child to
    // measure.
    poAch->GetData(1)->iReward = 13;
    Open();
    EXPECT_FLOAT_EQ(
        Named(Entry("Rescue 200 partners in total"), "Achieve_Lead")->getChildren()[0]->getScale(),
        0.45f);
}

TEST_F(UIAchievementTest, ClosingHandsBackToTheResidentPanel) {
    Build();
    Open();
    EXPECT_TRUE(_poPanel->isVisible());
    Tap(Named(_poPanel, "Achieve_Close"));
    EXPECT_FALSE(_poPanel->isVisible());
    // The counter adds up over the test: closing by button makes it 1 and closing by command makes
    // it 2, so either way tells the resident panel exactly once.
    EXPECT_EQ(_poResident->Count(UIRun_CheckNewAch), 1);
    Open();
    EXPECT_TRUE(Open(false));
    EXPECT_FALSE(_poPanel->isVisible());
    EXPECT_EQ(_poResident->Count(UIRun_CheckNewAch), 2);

    // Earlier messages are dropped so that the line looked for can only come from the next call.
    // UIRun_Show is not a command this panel handles, so it is refused and logged with the panel's
    // index and the command's number.
    log.clear();
    bool bShow = true;
    EXPECT_FALSE(MyUIMgr::GetInstance()->RunUI(UIIndex_Achievement, UIRun_Show, &bShow));
    EXPECT_TRUE(log.contains("[Error] Error Common! UIIndex = 4, Common = 0"));
}

}  // namespace
