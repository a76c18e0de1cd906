/*
 * Exercises the dialog that lets the player keep either the local progress or the cloud copy once
 * an account is linked. Answer() delivers the link result with a flag saying whether the cloud
 * holds data, and Tap() then works the choice in two steps: pick a side, then confirm it. The
 * outcome is read from the player data, from the recorded Java calls and from the commands the
 * friends panel received. SetUp gives both copies different values, so taking the wrong one shows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UIFBItf.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "tests/Platform/PlatformFixture.h"

namespace {

MyPlayerDataMgr* Player() {
    return MyPlayerDataMgr::GetInstance();
}

// The panel on a running scene in the wait state, with local progress and a cloud copy.
class UIFBItfTest : public PlatformFixture {
  protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({"Data", "UI"});
        scene = runEmptyScene();
        MyScreenMgr::GetInstance();
        // The dialog comes up in the wait state, so the tests begin there; one of them moves the
        // state away on purpose.
        MyGameStateMgr::GetInstance()->_eGameState = GameState_Wait;
        panel = UIFBItf::create();
        ASSERT_NE(panel, nullptr);
        scene->addChild(panel);
        // Answer() reaches the panel through the manager by this index, so the registration has to
        // come before the first answer.
        MyUIMgr::GetInstance()->RegisterUI(UIIndex_FBItf, panel);

        std::strcpy(Player()->_szName, "Local");
        Player()->_iCoin = 300;
        Player()->_iDiamond = 7;
        Player()->_iBestRecord = 12;
        ParsePlayerData& roCloud = Player()->_oCloudData;
        // Cleared first, so that fields not set below read as zero.
        std::memset(&roCloud, 0, sizeof(roCloud));
        std::strcpy(roCloud.OID, "C000000009");
        std::strcpy(roCloud.PlayerName, "Cloudy");
        roCloud.Coin = 4000;
        roCloud.Diamond = 55;
        roCloud.BestRecord = 99;
        // The tests expect this ID in the player data once a choice has been applied.
        MyFBMgr::GetInstance()->_strUserID = "100000000000001";
        // Drops calls recorded during the setup, so Uploads() counts from the start of the test
        // body.
        javaSide.calls.clear();
    }
    // Releases the state manager before the screen manager, the reverse of the order in SetUp, and
    // both before the base fixture goes down.
    void TearDown() override {
        MyGameStateMgr::Release();
        MyScreenMgr::Release();
        PlatformFixture::TearDown();
    }
    void Answer(bool bHasCloudData) {
        EXPECT_TRUE(
            MyUIMgr::GetInstance()->RunUI(UIIndex_FBItf, UIRun_FBItfLinkResult, &bHasCloudData));
        stepFrames(1);
    }
    // Touches the middle of the node, with press and release in separate frames so that each is
    // handled on its own. If the name is missing, the assertion leaves just this helper; the test
    // goes on with the failure recorded.
    void Tap(const char* szName) {
        engine::Node* poNode = panel->findDescendantByName(szName);
        ASSERT_NE(poNode, nullptr) << szName;
        engine::Vec2 oPoint = poNode->convertToWorldSpace(
            engine::Vec2(poNode->getContentSize().width / 2, poNode->getContentSize().height / 2));
        auto& roDirector = engine::Director::getInstance();
        roDirector.queueTouchInDesignSpace(engine::TouchPhase::Began, 1, oPoint);
        stepFrames(1);
        roDirector.queueTouchInDesignSpace(engine::TouchPhase::Ended, 1, oPoint);
        stepFrames(1);
    }
    std::string Shown(const char* szName) {
        auto* poText = dynamic_cast<engine::ui::Text*>(panel->findDescendantByName(szName));
        return poText ? poText->getString() : "<none>";
    }
    int Uploads() const {
        int iCount = 0;
        // rfind() from position 0 can match only at the start, so this is a prefix test that
        // ignores whatever follows the call's name.
        for (const std::string& strCall : javaSide.calls)
            iCount += strCall.rfind("C2JUploadData", 0) == 0 ? 1 : 0;
        return iCount;
    }
    // The friends panel gets this command after a side has been applied, which makes it the sign
    // that the link went through.
    bool FriendsToldToFetch() {
        for (const auto& roCommand : Panel(UIIndex_Friend)->vecCommands) {
            if (roCommand.eType == UIRun_FriendDiamondMsg)
                return true;
        }
        return false;
    }

    engine::Scene* scene = nullptr;
    UIFBItf* panel = nullptr;
};

TEST_F(UIFBItfTest, AnEmptyCloudRecordKeepsTheLocalDataAndUploadsItWithoutADialog) {
    Answer(false);
    EXPECT_FALSE(panel->isVisible());
    // The identifier of the cloud record is taken over although its contents are not: name and
    // diamonds stay local and are uploaded once.
    EXPECT_STREQ(Player()->_szCloudID, "C000000009");
    EXPECT_STREQ(Player()->_szName, "Local");
    EXPECT_EQ(Player()->_iDiamond, 7);
    EXPECT_STREQ(Player()->_szFBID, "100000000000001");
    EXPECT_EQ(Uploads(), 1);
    EXPECT_TRUE(FriendsToldToFetch());
}

TEST_F(UIFBItfTest, BothCopiesAreShownAndTheCloudIsTakenOnlyAfterConfirming) {
    Answer(true);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(Shown("GameInfo_LocalName"), "Local");
    EXPECT_EQ(Shown("GameInfo_LocalGNB"), "300");
    EXPECT_EQ(Shown("GameInfo_CloudName"), "Cloudy");
    EXPECT_EQ(Shown("GameInfo_CloudMNB"), "55");
    EXPECT_EQ(Shown("GameInfo_CloudBest"), "99");
    EXPECT_EQ(panel->_eDataFrom, PDDataFrom_Cloud);
    // Opacity marks the chosen side, 255 for picked and 0 for not. The cloud side is picked when
    // the dialog opens.
    EXPECT_EQ(panel->findDescendantByName("GameInfo_BoxR")->getOpacity(), 255);
    EXPECT_EQ(panel->findDescendantByName("GameInfo_BoxL")->getOpacity(), 0);

    Tap("GameInfo_OK");
    EXPECT_TRUE(panel->findDescendantByName("GameInfo_CloudMS")->isVisible());
    // Declining closes the question but not the dialog, and the name shows that nothing was
    // applied yet.
    Tap("GameInfo_CloudMS_N");
    EXPECT_FALSE(panel->findDescendantByName("GameInfo_CloudMS")->isVisible());
    EXPECT_STREQ(Player()->_szName, "Local");

    Tap("GameInfo_OK");
    Tap("GameInfo_CloudMS_Y");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_STREQ(Player()->_szName, "Cloudy");
    EXPECT_EQ(Player()->_iCoin, 4000);
    EXPECT_STREQ(Player()->_szFBID, "100000000000001");
    EXPECT_TRUE(FriendsToldToFetch());
}

TEST_F(UIFBItfTest, PickingTheLocalSideAndDecliningChangesNothingAndTheDialogStays) {
    Answer(true);
    Tap("GameInfo_BoxL");
    EXPECT_EQ(panel->_eDataFrom, PDDataFrom_Local);
    EXPECT_EQ(panel->findDescendantByName("GameInfo_BoxL")->getOpacity(), 255);
    Tap("GameInfo_OK");
    EXPECT_TRUE(panel->findDescendantByName("GameInfo_LocalMS")->isVisible());
    Tap("GameInfo_LocalMS_N");
    EXPECT_TRUE(panel->isVisible());
    // Until the confirmation there is no cloud identifier and no upload. The same two taps with a
    // yes then bring both.
    EXPECT_EQ(Player()->_szCloudID[0], '\0');
    EXPECT_EQ(Uploads(), 0);

    Tap("GameInfo_OK");
    Tap("GameInfo_LocalMS_Y");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_STREQ(Player()->_szName, "Local");
    EXPECT_STREQ(Player()->_szCloudID, "C000000009");
    EXPECT_EQ(Uploads(), 1);
}

TEST_F(UIFBItfTest, ClosingAppliesNothing) {
    Answer(true);
    Tap("GameInfo_Close");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_STREQ(Player()->_szName, "Local");
    EXPECT_FALSE(FriendsToldToFetch());
}

TEST_F(UIFBItfTest, AChoiceThatArrivesDuringARunWaitsForTheWaitState) {
    for (GameState eState : {GameState_Play, GameState_Pause, GameState_EndPause}) {
        MyGameStateMgr::GetInstance()->_eGameState = eState;
        Answer(true);
        EXPECT_FALSE(panel->isVisible()) << eState;
    }
    MyGameStateMgr::GetInstance()->_eGameState = GameState_Wait;
    // No further answer is sent: the choice held back during the run comes up by itself within one
    // frame of the wait state.
    stepFrames(1);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(UIFBItfTest, OtherCommandsAndAMissingPayloadAreRefused) {
    // Called on the panel directly. The right command without its payload has to be refused and
    // not read through the null pointer; a command meant for another panel is refused too, and
    // logged.
    EXPECT_FALSE(panel->RunUI(UIRun_FBItfLinkResult, nullptr, nullptr));
    EXPECT_FALSE(panel->RunUI(UIRun_ShowFriend, nullptr, nullptr));
    EXPECT_TRUE(log.contains("[Error] Error Common! UIIndex = 8, Common = 24"));
}

}  // namespace
