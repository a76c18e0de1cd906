// The whole Facebook flow in the running main scene with the desktop's Java side and its
// Facebook stand-in on the shipped profile: connect from the friends panel, the cloud link,
// the data choice, the friends who play with their scores, and the diamonds they pay.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UIFriend.h"
#include "Classes/UI/UIStayResident.h"
#include "platform/desktop/DesktopFacebookPlugin.h"
#include "platform/desktop/DesktopJniItf.h"
#include "tests/Frame/MainSceneFixture.h"

namespace {

const char* const kUserID = "100000000000001";

class FriendsFlowTest : public MainSceneFixture {
  protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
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
    void LaunchNamed() {
        Launch([] {
            MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
            std::strcpy(poPlayer->_szName, "Morgan");
            poPlayer->_uLastLoginGetTime = -1;  // no daily offer in the way
            poPlayer->_iDiamond = 20;
            poPlayer->_iCoin = 700;
        });
    }
    void OpenFriends() {
        bool bOpen = true;
        MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_ShowTool, &bOpen);
        StepUntil([] { return false; }, 70);
        ASSERT_TRUE(TapWidget("Tools_FBFriends"));
        ASSERT_NE(MyUIMgr::GetInstance()->GetUI(UIIndex_Friend), nullptr);
        ASSERT_TRUE(Shown(Find("UI_FBFriends_TW")));
    }
    UIFriend* Friends() const {
        return static_cast<UIFriend*>(MyUIMgr::GetInstance()->GetUI(UIIndex_Friend));
    }

    std::unique_ptr<DesktopJniItf> _poJava;
    std::unique_ptr<DesktopFacebookPlugin> _poFacebook;
};

TEST_F(FriendsFlowTest, ConnectingWithoutCloudProgressKeepsTheLocalDataAndPaysForFriendsOnce) {
    LaunchNamed();
    OpenFriends();
    EXPECT_FALSE(Shown(Find("FBFriends_F")));
    ASSERT_TRUE(TapWidget("FBFriends_Connect"));
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    ASSERT_TRUE(StepUntil([&] { return Friends()->_mapRow.size() == 3; }, 60));
    EXPECT_STREQ(poPlayer->_szFBID, kUserID);
    EXPECT_NE(poPlayer->_szCloudID[0], '\0');
    EXPECT_STREQ(poPlayer->_szName, "Morgan");
    EXPECT_FALSE(Shown(Find("UI_GameInfo")));  // an empty cloud record asks nothing
    EXPECT_FALSE(Shown(Find("FBFriends_Connect")));
    // The three friends of the profile who play; the fourth has no record and is not listed.
    EXPECT_EQ(Friends()->_mapRow.count("100000000000014"), 0u);
    EXPECT_EQ(TextOf("FBFriends_FNB"), "3");
    EXPECT_EQ(poPlayer->_iDiamond, 23);
    EXPECT_EQ(poPlayer->_iFriendCount, 3);
    EXPECT_TRUE(Shown(Find("FBFriends_GetDMS")));
    ASSERT_TRUE(TapWidget("FBFriends_GetDMS_OK"));

    // Opening again fetches again and pays nothing more.
    ASSERT_TRUE(TapWidget("FBFriends_Close"));
    ASSERT_TRUE(TapWidget("Tools_FBFriends"));
    StepUntil([] { return false; }, 10);
    EXPECT_EQ(Friends()->_mapRow.size(), 3u);
    EXPECT_EQ(poPlayer->_iDiamond, 23);
    EXPECT_FALSE(Shown(Find("FBFriends_GetDMS")));
}

TEST_F(FriendsFlowTest, ConnectingToCloudProgressOffersTheChoiceAndTheCloudCopyIsSaved) {
    // The account already has progress in the cloud, from another phone.
    CloudRecordValues oCloud = _poJava->getStore().linkCloud(kUserID);
    oCloud.strPlayerName = "Cloudy";
    oCloud.iCoin = 5000;
    oCloud.iDiamond = 77;
    oCloud.iBestRecord = 140;
    _poJava->getStore().storeCloud(oCloud);

    LaunchNamed();
    OpenFriends();
    ASSERT_TRUE(TapWidget("FBFriends_Connect"));
    ASSERT_TRUE(StepUntil([&] { return Shown(Find("UI_GameInfo")); }, 60));
    EXPECT_EQ(TextOf("GameInfo_CloudName"), "Cloudy");
    EXPECT_EQ(TextOf("GameInfo_LocalGNB"), "700");
    ASSERT_TRUE(TapWidget("GameInfo_OK"));
    ASSERT_TRUE(TapWidget("GameInfo_CloudMS_Y"));
    EXPECT_FALSE(Shown(Find("UI_GameInfo")));
    ASSERT_TRUE(StepUntil([&] { return Friends()->_mapRow.size() == 3; }, 60));

    // The next start reads the cloud copy from the saves.
    Quit();
    MyPlayerDataMgr::Release();
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    EXPECT_STREQ(poPlayer->_szName, "Cloudy");
    EXPECT_EQ(poPlayer->_iCoin, 5000);
    EXPECT_EQ(poPlayer->_iBestRecord, 140);
    EXPECT_STREQ(poPlayer->_szFBID, kUserID);
    EXPECT_STREQ(poPlayer->_szCloudID, oCloud.strOID.c_str());
    MyPlayerDataMgr::Release();
}

}  // namespace
