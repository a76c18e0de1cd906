// The tutorial in the running main scene, with the desktop's Java side and its Facebook
// stand-in on the shipped profile: a fresh data directory, the link offer, the name, the 26
// steps with the other panels they press, the first run, the account dialog and its share.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "Classes/Data/AchievementData.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Platform/CloudRecordValues.h"
#include "Classes/Platform/FacebookPlugin.h"
#include "Classes/Platform/JniItfBridge.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UINewbie.h"
#include "engine/layout/Timeline.h"
#include "engine/layout/TimelineDef.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"
#include "platform/desktop/DesktopFacebookPlugin.h"
#include "platform/desktop/DesktopJniItf.h"
#include "tests/Frame/MainSceneFixture.h"

namespace {

const char* const kUserID = "100000000000001";

class TutorialTest : public MainSceneFixture {
  protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        _bNamedPlayer = false;
        DesktopJniItf::Settings oSettings;
        oSettings.databasePath = dataDir() + "/services.sqlite";
        oSettings.version = "1.0.0";
        _poJava = std::make_unique<DesktopJniItf>(oSettings);
        JniItfBridge::SetBinding(_poJava.get());
        DesktopFacebookPlugin::Profile oProfile;
        std::string strError;
        ASSERT_TRUE(DesktopFacebookPlugin::loadProfile(
            std::string(CRYPTRAIL_SOURCE_DIR) + "/platform/desktop/facebook-profile.json", oProfile,
            strError))
            << strError;
        _poFacebook = std::make_unique<DesktopFacebookPlugin>(oProfile);
        _poFacebook->publishFriendRecords(_poJava->getStore());
        FacebookPlugin::SetBinding(_poFacebook.get());
    }
    void TearDown() override {
        Quit();
        FacebookPlugin::SetBinding(nullptr);
        _poFacebook.reset();
        JniItfBridge::SetBinding(nullptr);
        _poJava.reset();
        MainSceneFixture::TearDown();
    }
    UINewbie* Tutorial() const {
        return static_cast<UINewbie*>(MyUIMgr::GetInstance()->GetUI(UIIndex_Newbie));
    }
    engine::ui::TextField* NameField() const {
        return dynamic_cast<engine::ui::TextField*>(Find("Teaching_EnterName_Name"));
    }
    engine::ui::Widget* Widget(const char* szName) const {
        return dynamic_cast<engine::ui::Widget*>(Find(szName));
    }
    // Types into the name field as the keyboard does: a tap gives it the focus first.
    void Type(const std::string& strText) {
        if (!NameField()->isAttached()) {
            ASSERT_TRUE(TapWidget("Teaching_EnterName_Name"));
        }
        ASSERT_TRUE(NameField()->isAttached());
        NameField()->insertText(strText);
    }
    void EnterName(const std::string& strName) {
        Type(strName);
        ASSERT_TRUE(TapWidget("CheckBox_1"));
        ASSERT_TRUE(TapWidget("Teaching_EnterName_OK"));
    }
    // The one step on screen, 0 when none is.
    int ShownStep() const {
        int iShown = 0;
        char szName[32];
        for (int k = 1; k <= UINewbie::_STEP_COUNT; ++k) {
            if (k == 6)
                std::snprintf(szName, sizeof(szName), "Teaching_Operating6");
            else
                std::snprintf(szName, sizeof(szName), "Teaching_MS%d", k);
            if (Shown(Find(szName))) {
                EXPECT_EQ(iShown, 0) << "steps " << iShown << " and " << k << " together";
                iShown = k;
            }
        }
        return iShown;
    }
    // Presses the button of the step on screen, which must be iStep.
    void PressStep(int iStep) {
        ASSERT_EQ(ShownStep(), iStep);
        char szName[40];
        const bool bButton = iStep == 9 || iStep == 10 || iStep == 11 || iStep == 17 ||
                             iStep == 18 || iStep == 21 || iStep == 22;
        if (iStep == 6)
            std::snprintf(szName, sizeof(szName), "Teaching_Operating_Next");
        else
            std::snprintf(szName, sizeof(szName), "Teaching_MS%d%s", iStep,
                          bButton ? "_Button" : "_Next");
        ASSERT_TRUE(TapWidget(szName)) << szName;
        StepUntil([] { return false; }, 3);
    }
    // Progress of the first share achievement, -1 when the table has none.
    static int ShareProgress() {
        MyRoleAchDataMgr* poRoleAch = MyRoleAchDataMgr::GetInstance();
        for (int i = 0; i < ACH_INDEX_COUNT; ++i) {
            AchievementData* poRow = poRoleAch->GetData(i);
            if (poRow && poRow->eAchType == AchType_Share)
                return poRoleAch->GetAchievement(i);
        }
        return -1;
    }
    // Steps 1 to 22 with the panels they open; the first run is then starting.
    void PlayToFirstRun() {
        for (int k = 1; k <= 9; ++k)
            ASSERT_NO_FATAL_FAILURE(PressStep(k));
        EXPECT_TRUE(Shown(Find("UI_SummonMS")));
        ASSERT_NO_FATAL_FAILURE(PressStep(10));
        EXPECT_TRUE(MyRoleAchDataMgr::GetInstance()->IsOwnRole(2));
        // The summon's result is acknowledged in the resident panel, which brings step 11.
        EXPECT_EQ(ShownStep(), 0);
        ASSERT_TRUE(StepUntil([this] { return Shown(Find("Summon_OK")); }, 300));
        ASSERT_TRUE(TapWidget("Summon_OK"));
        while (Shown(Find("UI_GetRole_TW")) && TapWidget("GetRole_OK")) {
        }
        ASSERT_NO_FATAL_FAILURE(PressStep(11));
        EXPECT_TRUE(Shown(Find("UI_ReplaceLead_TW")));
        for (int k = 12; k <= 14; ++k)
            ASSERT_NO_FATAL_FAILURE(PressStep(k));
        EXPECT_FALSE(Shown(Find("UI_ReplaceLead_TW")));
        for (int k = 15; k <= 18; ++k)
            ASSERT_NO_FATAL_FAILURE(PressStep(k));
        EXPECT_TRUE(Shown(Find("UI_Achievement_TW")));
        for (int k = 19; k <= 21; ++k)
            ASSERT_NO_FATAL_FAILURE(PressStep(k));
        EXPECT_FALSE(Shown(Find("UI_Achievement_TW")));
        ASSERT_NO_FATAL_FAILURE(PressStep(22));
        EXPECT_EQ(ShownStep(), 0);
    }
    void LaunchFresh() {
        Launch();
        ASSERT_NE(Tutorial(), nullptr);
    }
    // Declines the link and names the player: step 1 is then on screen.
    void StartSteps(const char* szName) {
        ASSERT_TRUE(TapWidget("LogInFBMessage_N"));
        EnterName(szName);
        ASSERT_EQ(ShownStep(), 1);
    }
    void WaitForResults() {
        ASSERT_TRUE(StepUntil([this] { return State() == GameState_Play; }, 30));
        ASSERT_TRUE(StepUntil([this] { return State() == GameState_EndPause; }, 60 * 120));
    }

    std::unique_ptr<DesktopJniItf> _poJava;
    std::unique_ptr<DesktopFacebookPlugin> _poFacebook;
};

TEST_F(TutorialTest, AFreshPlayerIsLedThroughTheWholeTutorialAndTheNextStartHasNone) {
    LaunchFresh();
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    EXPECT_TRUE(Shown(Find("UI_LogInFBMessage")));
    EXPECT_FALSE(Shown(Find("UI_Teaching_TW")));

    // The link finds an account without a cloud profile: the starting diamonds stay, the
    // account is kept, and the name dialog comes.
    const int iDiamonds = poPlayer->_iDiamond;
    ASSERT_TRUE(TapWidget("LogInFBMessage_Y"));
    ASSERT_TRUE(StepUntil([this] { return Shown(Find("Teaching_EnterName")); }, 120));
    EXPECT_FALSE(Shown(Find("UI_LogInFBMessage")));
    EXPECT_EQ(poPlayer->_iDiamond, iDiamonds);
    EXPECT_STREQ(poPlayer->_szFBID, kUserID);
    EXPECT_NE(poPlayer->_szCloudID[0], '\0');

    EnterName("Ossian");
    EXPECT_STREQ(poPlayer->_szName, "Ossian");
    EXPECT_FALSE(Shown(Find("Teaching_EnterName")));
    EXPECT_TRUE(Shown(Find("drusk_07")));

    ASSERT_NO_FATAL_FAILURE(PlayToFirstRun());
    WaitForResults();
    ASSERT_TRUE(StepUntil([this] { return ShownStep() == 23; }, 600));
    EXPECT_TRUE(Shown(Find("drusk_07")));
    for (int k = 23; k <= 26; ++k)
        PressStep(k);
    EXPECT_FALSE(poPlayer->_bNewPlayer);
    ASSERT_TRUE(Shown(Find("UI_Account")));

    // The share goes out once and pays its reward through the result panel.
    auto* poCheck = dynamic_cast<engine::ui::CheckBox*>(Find("Account_Check"));
    ASSERT_NE(poCheck, nullptr);
    EXPECT_TRUE(poCheck->isSelected());
    const int iBeforeShare = ShareProgress();
    ASSERT_GE(iBeforeShare, 0);
    ASSERT_TRUE(TapWidget("Account_Y"));
    EXPECT_FALSE(Shown(Find("UI_Account")));
    EXPECT_FALSE(Tutorial()->isVisible());
    EXPECT_EQ(MyUIMgr::GetInstance()->_iShareUIIndex, UIIndex_Result);
    StepUntil([] { return false; }, 60);
    EXPECT_EQ(ShareProgress(), iBeforeShare + 1);
    EXPECT_EQ(_oLog.count("desktop facebook: share"), 1u);

    // The next start: a named player, no tutorial.
    Quit();
    Launch();
    EXPECT_STREQ(MyPlayerDataMgr::GetInstance()->_szName, "Ossian");
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_EQ(Find("UI_Teaching_TW"), nullptr);
}

TEST_F(TutorialTest, OKIsEnabledExactlyWhileConsentIsTickedAndAnEmptyNameDoesNothing) {
    LaunchFresh();
    ASSERT_TRUE(TapWidget("LogInFBMessage_N"));
    EXPECT_TRUE(Shown(Find("Teaching_EnterName")));
    engine::ui::Widget* poOK = Widget("Teaching_EnterName_OK");
    EXPECT_FALSE(poOK->isEnabled());
    ASSERT_TRUE(TapWidget("CheckBox_1"));
    EXPECT_TRUE(poOK->isEnabled());
    EXPECT_TRUE(poOK->isBright());
    ASSERT_TRUE(TapWidget("CheckBox_1"));
    EXPECT_FALSE(poOK->isEnabled());
    EXPECT_FALSE(poOK->isBright());
    ASSERT_TRUE(TapWidget("CheckBox_1"));
    ASSERT_TRUE(TapWidget("Teaching_EnterName_OK"));
    EXPECT_TRUE(Shown(Find("Teaching_EnterName")));
    EXPECT_STREQ(MyPlayerDataMgr::GetInstance()->_szName, "");
    EXPECT_EQ(ShownStep(), 0);
}

TEST_F(TutorialTest, TheNameIsCutOnWholeCharactersWithinSixteenBytes) {
    struct Case {
        const char* szTyped;
        const char* szKept;
    };
    const Case aCases[] = {
        {"Abcdefghijklmnopqrst", "Abcdefghijklmnop"},  // twenty letters keep sixteen
        // Fifteen letters and a two-byte letter: the letter would end past byte 16.
        {"abcdefghijklmno\xC3\xA9", "abcdefghijklmno"},
        // Five three-byte characters are 15 bytes; the sixth does not fit.
        {"\xE5\xA2\x93\xE7\xA9\xB4\xE4\xB9\x8B\xE8\xB7\xAF\xE5\xA2\x93\xE7\xA9\xB4",
         "\xE5\xA2\x93\xE7\xA9\xB4\xE4\xB9\x8B\xE8\xB7\xAF\xE5\xA2\x93"},
    };
    for (const Case& roCase : aCases) {
        SCOPED_TRACE(roCase.szTyped);
        LaunchFresh();
        ASSERT_TRUE(TapWidget("LogInFBMessage_N"));
        ASSERT_NO_FATAL_FAILURE(Type(roCase.szTyped));
        // The field itself stops there, so what is seen is what is kept.
        EXPECT_EQ(NameField()->getString(), roCase.szKept);
        NameField()->insertText("x");
        EXPECT_EQ(NameField()->getString().size(),
                  std::strlen(roCase.szKept) + (std::strlen(roCase.szKept) < 16 ? 1 : 0));
        NameField()->deleteBackward();
        NameField()->setString(roCase.szTyped);
        ASSERT_TRUE(TapWidget("CheckBox_1"));
        ASSERT_TRUE(TapWidget("Teaching_EnterName_OK"));
        EXPECT_STREQ(MyPlayerDataMgr::GetInstance()->_szName, roCase.szKept);
        Quit();
        std::remove((dataDir() + "/Pdf.bin").c_str());
        std::remove((dataDir() + "/Roach.bin").c_str());
    }
}

TEST_F(TutorialTest, FrameEventsMoveOnlyTheFiveDemonstrationRoles) {
    LaunchFresh();
    UINewbie* poTutorial = Tutorial();
    auto fnSend = [poTutorial](const char* szName) {
        engine::FrameEventDef oEvent;
        oEvent.name = szName;
        poTutorial->OnFrameEvent(oEvent);
    };
    auto fnStart = [poTutorial](int n) { return poTutorial->GetDemoTimeline(n)->getStartFrame(); };
    for (int n = 1; n <= UINewbie::_DEMO_ROLE_COUNT; ++n)
        ASSERT_NE(poTutorial->GetDemoTimeline(n), nullptr) << n;
    const int iStand = fnStart(1);
    fnSend("Run_2");
    const int iRun = fnStart(2);
    EXPECT_NE(iRun, iStand);
    EXPECT_EQ(fnStart(1), iStand);
    fnSend("Teaching_Stand_2");  // the prefix only has to contain the word
    EXPECT_EQ(fnStart(2), iStand);
    // Numbers outside 1 to 5, or no number, are ignored (and must not reach past the roles).
    for (const char* szName :
         {"Run_0", "Run_6", "Run_-1", "Run_99999999999", "Run_", "Run", "Run_2x", "_3", "Jump_3"}) {
        SCOPED_TRACE(szName);
        fnSend(szName);
        for (int n = 1; n <= UINewbie::_DEMO_ROLE_COUNT; ++n)
            EXPECT_EQ(fnStart(n), iStand) << n;
    }
    // The demonstration's own timeline sends them: after step 5 the file walks.
    engine::ui::Widget* poNo = Widget("LogInFBMessage_N");
    ASSERT_NE(poNo, nullptr);
    StartSteps("Wren");
    for (int k = 1; k <= 5; ++k)
        PressStep(k);
    EXPECT_TRUE(Shown(Find("Teaching_GameScreen")));
    ASSERT_TRUE(StepUntil([&]() -> bool { return fnStart(5) == iRun; }, 200));
}

TEST_F(TutorialTest, ALinkedAccountWithACloudProfileTakesItOverAndShowsNoStep) {
    CloudRecordValues oCloud = _poJava->getStore().linkCloud(kUserID);
    oCloud.strPlayerName = "Cloudy";
    oCloud.iCoin = 5000;
    _poJava->getStore().storeCloud(oCloud);
    LaunchFresh();
    ASSERT_TRUE(TapWidget("LogInFBMessage_Y"));
    ASSERT_TRUE(StepUntil([this] { return !Tutorial()->isVisible(); }, 120));
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    EXPECT_STREQ(poPlayer->_szName, "Cloudy");
    EXPECT_EQ(poPlayer->_iCoin, 5000);
    EXPECT_STREQ(poPlayer->_szFBID, kUserID);
    EXPECT_EQ(ShownStep(), 0);
    // Its results bring no step back: the player is not new.
    MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_Play);
    WaitForResults();
    StepUntil([] { return false; }, 400);
    EXPECT_EQ(ShownStep(), 0);
}

TEST_F(TutorialTest, AStoredFacebookIdOpensOnTheNameDialog) {
    Launch([] {
        // The title is on screen before the main scene builds the tutorial.
        std::strcpy(MyPlayerDataMgr::GetInstance()->_szFBID, kUserID);
    });
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_FALSE(Shown(Find("UI_LogInFBMessage")));
    EXPECT_TRUE(Shown(Find("Teaching_EnterName")));
}

TEST_F(TutorialTest, EveryResultBringsStep23BackUntilStep26IsPassed) {
    LaunchFresh();
    StartSteps("Mara");
    ASSERT_NO_FATAL_FAILURE(PlayToFirstRun());
    WaitForResults();
    ASSERT_TRUE(StepUntil([this] { return ShownStep() == 23; }, 600));
    for (int k = 23; k <= 26; ++k)
        PressStep(k);
    ASSERT_TRUE(TapWidget("Account_Close"));
    EXPECT_FALSE(Tutorial()->isVisible());
    EXPECT_EQ(_oLog.count("desktop facebook: share"), 0u);
    ASSERT_TRUE(TapWidget("GameOver_Again"));
    WaitForResults();
    StepUntil([] { return false; }, 600);
    EXPECT_EQ(ShownStep(), 0);
    EXPECT_FALSE(Tutorial()->isVisible());
}

}  // namespace
