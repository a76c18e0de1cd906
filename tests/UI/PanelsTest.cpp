// The resident panel, the summon dialogs, the result panel and the new-role reveal in the
// running main scene with the real content.
#include <gtest/gtest.h>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Platform/MyPlatformInterface.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UINewRole.h"
#include "Classes/UI/UIResult.h"
#include "Classes/UI/UIStayResident.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "tests/Frame/MainSceneFixture.h"

namespace {

// Drives the panels of the live main scene through taps, custom events and direct UI commands,
// then checks widget texts, pictures, visibility and stored player values. SetUp launches the
// scene for every test, so panels are reached through Main() and widgets by name through Find. The
// scene shares the singleton data managers with the tests, which often change those managers or
// panel fields directly to reach a state quickly. Bar refreshes and animations advance only as
// frames are stepped, so several checks depend on how many frames ran before them.
class PanelsTest : public MainSceneFixture {
  protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        Launch();
    }
    UIStayResident* Resident() const { return Main()->GetStayResident(); }
    // InitResultUI runs on every call before the panel is fetched, so a test calls this once and
    // keeps the pointer.
    UIResult* Result() {
        Main()->InitResultUI();
        return Main()->GetResult();
    }
    // The predicate never holds, so StepUntil uses up its whole budget of iCount frames; its
    // result carries no information here and is dropped.
    void StepFrames(int iCount) {
        StepUntil([] { return false; }, iCount);
    }
};

TEST_F(PanelsTest, CountersAreCappedBySignedComparison) {
    // The member function pointer lets one table drive several setters, each row naming the text
    // widget its setter writes to.
    struct Case {
        void (UIStayResident::*pfnSet)(int);
        int iValue;
        const char* szWidget;
        const char* szShown;
    };
    // The caps are upper bounds only. 1234567 coins show as 999999, and 999999 itself sits on the
    // limit unchanged. Negative values must pass through: -5 is below the cap as a signed int, but
    // an unsigned comparison would see 4294967291 and show 999999 instead.
    const Case aCases[] = {
        {&UIStayResident::SetCoin, 1234567, "Money_GNB", "999999"},
        {&UIStayResident::SetCoin, 999999, "Money_GNB", "999999"},
        {&UIStayResident::SetCoin, -5, "Money_GNB", "-5"},
        {&UIStayResident::SetDiamond, 10000, "Money_MNB", "9999"},
        {&UIStayResident::SetDiamond, 42, "Money_MNB", "42"},
        {&UIStayResident::SetLevel, 12000, "GameScene_FN", "9999"},
        {&UIStayResident::SetLevel, -3, "GameScene_FN", "-3"},
    };
    for (const Case& c : aCases) {
        (Resident()->*c.pfnSet)(c.iValue);
        EXPECT_EQ(TextOf(c.szWidget), c.szShown) << c.szWidget << " " << c.iValue;
    }
    // The role counter has room for two digits, so its cap is 99.
    Resident()->SetRoleNum(150);
    EXPECT_EQ(TextOf("GameScene_PN"), "99");
    Resident()->SetRoleNum(7);
    EXPECT_EQ(TextOf("GameScene_PN"), "7");
}

TEST_F(PanelsTest, CoinAndDiamondEventsRefreshTheBarOnTheNextFrame) {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    poPlayer->AddCoin(1500);
    poPlayer->AddDiamond(3);
    EXPECT_EQ(TextOf("Money_GNB"), "0");  // only marked
    StepFrames(1);
    EXPECT_EQ(TextOf("Money_GNB"), "1500");
    // The 3 added diamonds land on the 20 the player already holds after launch, hence 23, while
    // the coins start from 0.
    EXPECT_EQ(TextOf("Money_MNB"), "23");
    // The level travels as a pointer to an int, so the variable must outlive the send. Unlike the
    // coin and diamond marks, the text is checked right after the event without stepping a frame.
    int iLevel = 57;
    SendCustomEvent(EVENT_LEVEL_UPDATE, &iLevel);
    EXPECT_EQ(TextOf("GameScene_FN"), "57");
}

TEST_F(PanelsTest, VolumeTogglesShowTheirPicturesAndOnlyExactlyOneCountsAsOn) {
    auto* poMusic = dynamic_cast<engine::ui::Button*>(Find("Tools_Music"));
    auto* poSound = dynamic_cast<engine::ui::Button*>(Find("Tools_Sound"));
    ASSERT_NE(poMusic, nullptr);
    ASSERT_NE(poSound, nullptr);
    // Half volume already shows the picture for off, since only 1.0 counts as on.
    Resident()->SetAudioVolume(AudioType_Music, 0.5f);
    EXPECT_EQ(poMusic->getNormalPicture(), "Resource/UI/Wait/musicc-01.png");
    EXPECT_EQ(poMusic->getPressedPicture(), "Resource/UI/Wait/musicc-03.png");
    // The field is set directly so that the tap starts from a value that is neither 0 nor 1. The
    // toggle must treat 0.5 as off and go up to 1.0; a test for "greater than zero" would switch
    // it to 0 instead.
    Resident()->_fMusicVolume = 0.5f;
    bool bOpen = true;
    MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_ShowTool, &bOpen);
    ASSERT_TRUE(TapWidget("Tools_Music"));
    EXPECT_EQ(Resident()->_fMusicVolume, 1.0f);
    EXPECT_EQ(MyAudioDataMgr::GetInstance()->GetMusicVolume(), 1.0f);
    EXPECT_EQ(poMusic->getNormalPicture(), "Resource/UI/Wait/musicc-00.png");
    ASSERT_TRUE(TapWidget("Tools_Sound"));
    EXPECT_EQ(Resident()->_fEffectVolume, 0.0f);
    EXPECT_EQ(poSound->getNormalPicture(), "Resource/UI/Wait/soundc-01.png");
}

TEST_F(PanelsTest, SteeringPicturesFollowTheControlAndIgnoreUnknownValues) {
    auto* poLeft = dynamic_cast<engine::ui::Button*>(Find("Operating_Left"));
    auto* poRight = dynamic_cast<engine::ui::Button*>(Find("Operating_Right"));
    ASSERT_NE(poLeft, nullptr);
    ASSERT_NE(poRight, nullptr);
    struct Case {
        int iControl;
        const char* szLeft;
        const char* szRight;
    };
    // The order of the rows matters. Each unknown value follows a known one and expects the same
    // pictures again: 4 must leave the right button lit, and 0 must leave the left one lit.
    // ControlType_None is a known value of its own and clears both.
    const Case aCases[] = {
        {ControlType_Right, "Resource/UI/Game/control-L00.png", "Resource/UI/Game/control-R01.png"},
        {4, "Resource/UI/Game/control-L00.png", "Resource/UI/Game/control-R01.png"},
        {ControlType_Left, "Resource/UI/Game/control-L01.png", "Resource/UI/Game/control-R00.png"},
        {0, "Resource/UI/Game/control-L01.png", "Resource/UI/Game/control-R00.png"},
        {ControlType_None, "Resource/UI/Game/control-L00.png", "Resource/UI/Game/control-R00.png"},
    };
    for (const Case& c : aCases) {
        // The event takes the address of its value, and the row is const, so a local copy is
        // passed.
        int iControl = c.iControl;
        SendCustomEvent(EVENT_CONTROL_UPDATE, &iControl);
        EXPECT_EQ(poLeft->getNormalPicture(), c.szLeft) << c.iControl;
        EXPECT_EQ(poRight->getNormalPicture(), c.szRight) << c.iControl;
    }
}

TEST_F(PanelsTest, AchievementMarkersShowOnlyInTheMenuFace) {
    MyRoleAchDataMgr::GetInstance()->SetNewAchievement(0, true);
    Resident()->CheckAndShowNewAch();
    EXPECT_TRUE(Shown(Find("UI_Wait_Tools_NEW")));
    // Switching to the game face hides both markers without clearing the achievement flag, so
    // switching back must show them again with no further call to CheckAndShowNewAch.
    Resident()->SwitchUI(StayResident_Game);
    EXPECT_FALSE(Shown(Find("UI_Wait_Tools_NEW")));
    EXPECT_FALSE(Find("UI_Tools_Achieve_NEW_TW")->isVisible());
    Resident()->SwitchUI(StayResident_Wait);
    EXPECT_TRUE(Shown(Find("UI_Wait_Tools_NEW")));
    EXPECT_TRUE(Find("UI_Tools_Achieve_NEW_TW")->isVisible());
    MyRoleAchDataMgr::GetInstance()->SetNewAchievement(0, false);
    Resident()->CheckAndShowNewAch();
    EXPECT_FALSE(Shown(Find("UI_Wait_Tools_NEW")));
}

TEST_F(PanelsTest, TheToolsMenuTogglesOnlyWhenItsAnimationIsNotRunning) {
    ASSERT_FALSE(Resident()->_bToolOpen);
    ASSERT_TRUE(TapWidget("Wait_Tools"));
    EXPECT_TRUE(Resident()->_bToolOpen);
    EXPECT_TRUE(Shown(Find("Wait_ToolsOpen")));
    ASSERT_TRUE(TapWidget("Wait_Tools"));  // still opening
    EXPECT_TRUE(Resident()->_bToolOpen);
    // The second tap reached the button but changed nothing because the opening animation was
    // still running. Seventy frames are enough for it to come to rest on the open frame, after
    // which a tap counts again.
    StepFrames(70);
    EXPECT_EQ(Resident()->_poToolsTimeline->getCurrentFrame(), UIStayResident::_TOOLS_OPEN_FRAME);
    ASSERT_TRUE(TapWidget("Wait_Tools"));
    EXPECT_FALSE(Resident()->_bToolOpen);
    // Play closes the menu at once, holding the closed frame.
    bool bOpen = true;
    // No frames are stepped after the closing tap, so this also checks that the command opens the
    // menu without waiting for the animation, unlike the button.
    MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_ShowTool, &bOpen);
    EXPECT_TRUE(Resident()->_bToolOpen);
    ASSERT_TRUE(TapWidget("Play_B"));
    EXPECT_FALSE(Resident()->_bToolOpen);
    EXPECT_FALSE(Shown(Find("Wait_ToolsOpen")));
}

TEST_F(PanelsTest, TheFriendsButtonBuildsItsPanelAndTheRegistryRefusesWhatItLacks) {
    bool bOpen = true;
    MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_ShowTool, &bOpen);
    StepFrames(1);
    // The log is emptied so that the absence check below covers only what the tap writes.
    _oLog.clear();
    ASSERT_TRUE(TapWidget("Tools_FBFriends"));
    EXPECT_NE(MyUIMgr::GetInstance()->GetUI(UIIndex_Friend), nullptr);
    EXPECT_FALSE(_oLog.contains("not available yet"));
    // A command the panel does not handle returns false and logs both numbers. The expected text
    // holds the numeric values of the enumerators, so renumbering either enum changes it.
    EXPECT_FALSE(MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_ShowNewRole));
    EXPECT_TRUE(_oLog.contains("[Error] Error Common! UIIndex = 0, Common = 12"));
}

TEST_F(PanelsTest, ASummonTakesTheCoinsOnlyForADrawnRole) {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // 999 coins: the not-enough dialog, nothing taken.
    poPlayer->AddCoin(999);
    ASSERT_TRUE(TapWidget("Wait_Lottery"));
    EXPECT_TRUE(Shown(Find("EnoughMoney")));
    ASSERT_TRUE(TapWidget("SummonMS_Y"));
    EXPECT_FALSE(Shown(Find("EnoughMoney")));
    EXPECT_TRUE(Shown(Find("NotEnoughMoney")));
    EXPECT_EQ(poPlayer->_iCoin, 999);
    ASSERT_TRUE(TapWidget("NotEnoughMoney_N"));
    EXPECT_FALSE(Shown(Find("NotEnoughMoney")));

    // Exactly 1000: one role drawn, revealed, the coins gone.
    poPlayer->AddCoin(1);
    MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_Summon);
    ASSERT_TRUE(TapWidget("SummonMS_Y"));
    EXPECT_EQ(poPlayer->_iCoin, 0);
    EXPECT_TRUE(Shown(Find("UI_Summon_TW")));
    StepFrames(100);
    ASSERT_TRUE(TapWidget("Summon_OK"));
    EXPECT_FALSE(Shown(Find("UI_Summon_TW")));

    // A table without a role to draw: nothing taken, every dialog closed.
    poPlayer->AddCoin(2000);
    // The balance of 2000 covers the price, so an empty role table is the only reason for the draw
    // to fail, and the coins must still all be there afterwards.
    MyRoleDataMgr::GetInstance()->ClearData();
    MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_Summon);
    ASSERT_TRUE(TapWidget("SummonMS_Y"));
    EXPECT_EQ(poPlayer->_iCoin, 2000);
    EXPECT_FALSE(Shown(Find("EnoughMoney")));
    EXPECT_FALSE(Shown(Find("NotEnoughMoney")));
    EXPECT_FALSE(Shown(Find("UI_Summon_TW")));
    // The role table belongs to a singleton, so it is refilled here to keep later code from
    // working on an empty one.
    MyRoleDataMgr::GetInstance()->InitData();
}

TEST_F(PanelsTest, TheRevealShowsOneRoleAndSkipsAFigureThatCannotBeBuilt) {
    UIStayResident* poPanel = Resident();
    // Summon is called directly here, without the dialogs, so the summon UI has to be set up
    // first.
    poPanel->InitSummonUI();
    poPanel->Summon(1);
    // Repeating the reveal must replace the figure, not add a second one: the holder keeps exactly
    // one child.
    poPanel->Summon(1);
    EXPECT_EQ(poPanel->_poSummonHolder->getChildren().size(), 1u);
    ASSERT_NE(poPanel->_poSummonRole, nullptr);
    EXPECT_EQ(poPanel->_poSummonRole->getColor().r, 0);  // a silhouette until the light
    // The test plays the reveal itself. Within 90 frames the light turns the figure's red channel
    // from 0 to 255.
    poPanel->_poSummonTimeline->play("animation0", false);
    StepFrames(90);
    EXPECT_EQ(poPanel->_poSummonRole->getColor().r, 255);
    // No figure can be built for this id. The earlier one must leave the holder and the pointer
    // must become null, or it would still refer to the removed figure; the reveal itself stays on
    // screen.
    poPanel->Summon(4321);
    EXPECT_TRUE(poPanel->_poSummonHolder->getChildren().empty());
    EXPECT_EQ(poPanel->_poSummonRole, nullptr);
    EXPECT_TRUE(Shown(Find("UI_Summon_TW")));
}

TEST_F(PanelsTest, TheTutorialSummonIsFreeAndRevealsTheConfiguredRole) {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // The balance is compared with its earlier value, so the check holds whatever the player
    // starts with.
    int iCoins = poPlayer->_iCoin;
    MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_NewbieSummonYes);
    EXPECT_EQ(poPlayer->_iCoin, iCoins);
    EXPECT_TRUE(MyRoleAchDataMgr::GetInstance()->IsOwnRole(MySetUp::_NEWBIE_SUMMON_ROLE_ID));
    EXPECT_TRUE(Resident()->_bNewbieSummon);
    EXPECT_TRUE(Shown(Find("UI_Summon_TW")));
}

TEST_F(PanelsTest, ResultNumbersUseThousandsSeparators) {
    struct Case {
        int iValue;
        const char* szShown;
    };
    // The cases sit around the first separator: 999 has none, 1000 gets one. For -12345 the sign
    // stays in front and is not counted as a digit of a group.
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"},
                          Case{1234567, "1,234,567"}, Case{-12345, "-12,345"}}) {
        EXPECT_EQ(UIResult::FormatThousands(c.iValue), c.szShown);
    }
    // The picture numbers do not follow the theme numbers (0 gives 09, 1 gives 08), so they cannot
    // be worked out by adding an offset.
    EXPECT_STREQ(UIResult::BackgroundOfTheme(0), "Resource/UI/Result/Result-09.png");
    EXPECT_STREQ(UIResult::BackgroundOfTheme(1), "Resource/UI/Result/Result-08.png");
    EXPECT_STREQ(UIResult::BackgroundOfTheme(3), "Resource/UI/Result/Result-11.png");
}

TEST_F(PanelsTest, ATamperedRunIsShownButNotReported) {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // The setter keeps the value and its check copy in step, so this run is reported exactly once.
    poPlayer->SetNowLevel(1234);
    UIResult* poResult = Result();
    _oJava.calls.clear();
    poResult->Show(true);
    EXPECT_EQ(CallCount("C2JUpdateScore"), 1u);
    EXPECT_EQ(TextOf("GameOver_Floors"), "1,234");

    poPlayer->_iNowLevel = 5000;  // written past the check copy
    _oJava.calls.clear();
    poResult->Show(true);
    // A mismatch with the check copy holds back only the score report; the panel still opens and
    // shows the changed number.
    EXPECT_EQ(CallCount("C2JUpdateScore"), 0u);
    EXPECT_EQ(TextOf("GameOver_Floors"), "5,000");
    EXPECT_TRUE(poResult->isVisible());
}

TEST_F(PanelsTest, OpeningTheResultsHidesOffersLeftOpenAndButtonsWaitForTheOpening) {
    UIResult* poResult = Result();
    poResult->ShowAdMsg();
    poResult->ShowAdMsg2();
    poResult->Show(true);
    EXPECT_FALSE(Shown(Find("UI_AdvertisingMS")));
    EXPECT_FALSE(Shown(Find("UI_AdvertisingMS2")));
    EXPECT_EQ(poResult->_iState, UIResult::State_Opening);
    // The count of sent states is taken before the early tap and compared once the panel is ready,
    // so a press that was merely queued during the opening would show up too.
    std::size_t uStates = SentStates().size();
    TapWidget("GameOver_Again");
    EXPECT_EQ(poResult->_iState, UIResult::State_Opening);
    ASSERT_TRUE(StepUntil([&] { return poResult->_iState == UIResult::State_Ready; }, 120));
    EXPECT_EQ(SentStates().size(), uStates);
}

TEST_F(PanelsTest, TheRatingStarIsOfferedOnceAndRemembered) {
    MyPlayerDataMgr::GetInstance()->_bAdOn = true;
    UIResult* poResult = Result();
    ASSERT_FALSE(poResult->_bRated);
    poResult->Show(true);
    EXPECT_TRUE(Shown(Find("FiveStar")));
    ASSERT_TRUE(StepUntil([&] { return poResult->_iState == UIResult::State_Ready; }, 120));
    ASSERT_TRUE(TapWidget("FiveStar"));
    EXPECT_TRUE(poResult->_bRated);
    EXPECT_FALSE(Shown(Find("FiveStar")));
    // The store page goes to the engine's URL opener (here without a system opener: a line).
    EXPECT_TRUE(_oLog.contains(
        "device: would open https://play.google.com/store/apps/details?id=org.cryptrail.app"));
    EXPECT_EQ(CallCount("OpenUrlWithUIWebView"), 0u);
    // The rating flag outlives a single showing, so opening the panel again must not bring the
    // star back.
    poResult->Show(true);
    EXPECT_FALSE(Shown(Find("FiveStar")));
}

TEST_F(PanelsTest, AVideoOfferPaysOnceAndRegistersItsDelegateFirst) {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    UIResult* poResult = Result();
    poResult->Show(true);
    ASSERT_TRUE(StepUntil([&] { return poResult->_iState == UIResult::State_Ready; }, 120));
    // Newly gained roles may be revealed over the results, so they are acknowledged first. The
    // limit of ten keeps the loop from running forever if the panel never closes.
    for (int i = 0; i < 10 && Shown(Main()->GetNewRole()); ++i)
        TapWidget("GetRole_OK");
    int iCoins = poPlayer->_iCoin;
    poResult->ShowAdMsg();
    ASSERT_TRUE(TapWidget("AdvertisingMS_Y"));
    EXPECT_EQ(poPlayer->_iCoin, iCoins + MySetUp::_VIDEO_AD_EARN_COIN);
    EXPECT_EQ(MyPlatformInterface::GetInstance()->GetVideoAdDelegate(),
              static_cast<PlatformVideoAdDelegate*>(poResult));
    EXPECT_FALSE(Shown(Find("UI_AdvertisingMS")));
    // The dialog is already closed, so this tap may find nothing to press and its result is
    // ignored; what counts is that the balance does not rise a second time.
    TapWidget("AdvertisingMS_Y");
    EXPECT_EQ(poPlayer->_iCoin, iCoins + MySetUp::_VIDEO_AD_EARN_COIN);
}

TEST_F(PanelsTest, TheResultPanelLeavesItsAdRegistrationsWhenDestroyed) {
    UIResult* poResult = Result();
    MyPlatformInterface* poPlatform = MyPlatformInterface::GetInstance();
    // The panel is registered in both roles, so its destruction has to clear both pointers.
    poPlatform->SetAdDelegate(poResult);
    poPlatform->SetVideoAdDelegate(poResult);
    engine::Director::destroyInstance();  // the scene and its panels go, the managers stay
    EXPECT_EQ(poPlatform->GetAdDelegate(), nullptr);
    EXPECT_EQ(poPlatform->GetVideoAdDelegate(), nullptr);
    // With no delegate left, both callbacks must simply return. poResult points to a destroyed
    // panel by now and must not be used.
    poPlatform->onAdClose();
    poPlatform->onVideoAdCompleted();
}

TEST_F(PanelsTest, NewRolesAreRevealedLastFirstAndAnEmptyListShowsNothing) {
    UINewRole* poPanel = Main()->GetNewRole();
    std::vector<ShowNewRoleData> vecEmpty;
    // Missing data and an empty list both count as handled, so the result is true although nothing
    // appears. False is kept for a command the panel does not know, as with UIRun_Play below.
    EXPECT_TRUE(MyUIMgr::GetInstance()->RunUI(UIIndex_NewRole, UIRun_ShowNewRole, nullptr));
    EXPECT_TRUE(MyUIMgr::GetInstance()->RunUI(UIIndex_NewRole, UIRun_ShowNewRole, &vecEmpty));
    EXPECT_FALSE(poPanel->isVisible());
    EXPECT_FALSE(MyUIMgr::GetInstance()->RunUI(UIIndex_NewRole, UIRun_Play));

    // Entries are taken from the back: treasure, then unlock, then achievement. Role 1 appears
    // twice with different types and both entries are shown, so the list is not reduced to
    // distinct roles.
    std::vector<ShowNewRoleData> vecRoles = {
        {1, NewRole_Achievement}, {2, NewRole_Unlock}, {1, NewRole_Treasure}};
    ASSERT_TRUE(MyUIMgr::GetInstance()->RunUI(UIIndex_NewRole, UIRun_ShowNewRole, &vecRoles));
    EXPECT_TRUE(poPanel->isVisible());
    EXPECT_TRUE(poPanel->_poMessage->isVisible());  // the treasure's picture
    // The entry on screen has already left the list, so two of the three remain. The third OK
    // therefore finds it empty and closes the panel.
    EXPECT_EQ(poPanel->_vecNewRole.size(), 2u);
    ASSERT_TRUE(TapWidget("GetRole_OK"));
    EXPECT_FALSE(poPanel->_poMessage->isVisible());  // bought: no picture
    ASSERT_TRUE(TapWidget("GetRole_OK"));
    EXPECT_TRUE(poPanel->_poMessage->isVisible());
    EXPECT_TRUE(poPanel->isVisible());
    ASSERT_TRUE(TapWidget("GetRole_OK"));
    EXPECT_FALSE(poPanel->isVisible());
    EXPECT_STREQ(UINewRole::PictureOfType(NewRole_Achievement), "Resource/UI/newrolec-06.png");
    EXPECT_STREQ(UINewRole::PictureOfType(NewRole_Treasure), "Resource/UI/newrolec-05.png");
    // A summoned role has no picture of its own, so callers must be ready for a null pointer.
    EXPECT_EQ(UINewRole::PictureOfType(NewRole_Summon), nullptr);
}

}  // namespace
