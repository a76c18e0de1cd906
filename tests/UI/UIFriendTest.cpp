// The friends panel over the Facebook manager, with pictures from a real HTTP server on the
// loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UIFriend.h"
#include "engine/io/FileUtils.h"
#include "engine/net/WebClient.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "platform/desktop/CurlWebTransport.h"
#include "tests/Platform/PlatformFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RecordingFacebookPlugin.h"

namespace {

MyPlayerDataMgr* Player() {
    return MyPlayerDataMgr::GetInstance();
}

// Tests fill the manager's friend map with SetFriends(), send the refresh command with Refresh()
// and read the rows back from the panel. Pictures go through the real web client to the loopback
// server, so WaitForPictures() has to run before an icon is checked. The plugin records its calls
// instead of reaching a service.
class UIFriendTest : public PlatformFixture {
  protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({"Data", "UI"});
        ASSERT_TRUE(server.isRunning());
        // The transport has to be in place before the first refresh, since that is what starts the
        // downloads.
        engine::WebClient::getInstance().setTransport(std::make_unique<CurlWebTransport>());
        scene = runEmptyScene();
        MyScreenMgr::GetInstance();
        MyTextDataMgr::GetInstance();
        panel = UIFriend::create();
        ASSERT_NE(panel, nullptr);
        // This extra reference keeps the panel alive when it leaves the scene, so the fixture or
        // the test decides when it is destroyed.
        panel->retain();
        scene->addChild(panel);
        MyUIMgr::GetInstance()->RegisterUI(UIIndex_Friend, panel);
        server.serve("/ada.png", Png(100, 100));
        server.serve("/big.png", Png(300, 200));
    }
    // Answers still held back are let go first. The panel goes next, while the transport is still
    // installed, because it cancels its running downloads on the way out. After that the transport
    // is taken from the client and the managers are released.
    void TearDown() override {
        server.release();
        if (panel) {
            panel->removeFromParent();
            panel->release();
        }
        engine::WebClient::getInstance().setTransport(nullptr);
        MyTextDataMgr::Release();
        MyScreenMgr::Release();
        PlatformFixture::TearDown();
    }
    // Makes real PNG bytes by saving a plain texture and reading the file back. Pixels take four
    // bytes, so 100 x 100 needs 40000; the cast makes the product std::size_t from the first
    // factor on. Calls share one file name, so the bytes must be read before the next picture is
    // made.
    std::vector<unsigned char> Png(int iWidth, int iHeight) {
        std::vector<std::uint8_t> vecPixels(static_cast<std::size_t>(iWidth) * iHeight * 4, 150);
        engine::Texture* poTexture = engine::Texture::createWithPixels(iWidth, iHeight, vecPixels);
        std::string strPath = dataDir() + "/picture.png";
        EXPECT_TRUE(engine::ImageFile::savePng(*poTexture, strPath));
        std::ifstream oFile(strPath, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(oFile), {});
    }
    // Replaces the whole map, so a friend left out of the list is gone from it. The names are
    // derived from the ID: "ada" becomes "Name ada" and "Nick ada". With a repeated ID the later
    // entry wins.
    void SetFriends(const std::vector<std::pair<std::string, std::string>>& vecFriends) {
        MyFBMgr::GetInstance()->_mapFriend.clear();
        for (const auto& roEntry : vecFriends) {
            FriendData oFriend;
            oFriend.FBID = roEntry.first;
            oFriend.FBName = "Name " + roEntry.first;
            oFriend.PictureUrl = roEntry.second;
            oFriend.PlayerName = "Nick " + roEntry.first;
            oFriend.BestRecord = 40;
            MyFBMgr::GetInstance()->_mapFriend[oFriend.FBID] = oFriend;
        }
    }
    // The frame after the command lets the panel act on it before a test looks at the rows.
    void Refresh() {
        MyUIMgr::GetInstance()->RunUI(UIIndex_Friend, UIRun_FriendRefresh);
        stepFrames(1);
    }
    std::string Shown(engine::Node* poParent, const char* szName) {
        auto* poText = dynamic_cast<engine::ui::Text*>(poParent->findDescendantByName(szName));
        return poText ? poText->getString() : "<none>";
    }
    bool Visible(const char* szName) { return panel->findDescendantByName(szName)->isVisible(); }
    // Frames until the panel has no download left, or a bound.
    void WaitForPictures() {
        // The sleep gives the download real time to arrive. With 3000 rounds of at least 2 ms the
        // wait gives up after roughly six seconds of sleeping or somewhat more, so a stuck
        // download ends in a failed expectation and not in a hang.
        for (int i = 0; i < 3000 && engine::WebClient::getInstance().getPendingCount() > 0; ++i) {
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Returns 0 both for a friend without a row and for a row without a picture; a test that has
    // to tell them apart looks at _mapRow itself.
    std::size_t IconChildren(const std::string& strFBID) {
        auto oFound = panel->_mapRow.find(strFBID);
        if (oFound == panel->_mapRow.end())
            return 0;
        return oFound->second->findDescendantByName("FBFriends_F2_Icon")->getChildrenCount();
    }

    LoopbackHttpServer server;
    RecordingFacebookPlugin plugin;
    engine::Scene* scene = nullptr;
    // Set to null by the test that destroys the panel itself, which tells TearDown to leave it
    // alone.
    UIFriend* panel = nullptr;
};

TEST_F(UIFriendTest, NewFriendsPayOneDiamondEachOnceAndTheCountNeverGoesDown) {
    Player()->_iDiamond = 20;
    SetFriends({{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}});
    Refresh();
    // Four new friends at one diamond each: 20 + 4 = 24.
    EXPECT_EQ(Player()->_iDiamond, 24);
    EXPECT_EQ(Player()->_iFriendCount, 4);
    EXPECT_EQ(Shown(panel, "Text_15"), "4");
    EXPECT_EQ(Shown(panel, "FBFriends_FNB"), "4");
    EXPECT_TRUE(Visible("FBFriends_GetDMS"));
    EXPECT_EQ(Shown(panel, "FBFriends_GetDMS_MS1"),
              "4 more friends play Cryptrail!\nYou receive 4 diamonds.");
    // Hidden by hand, so that a visible message after the next refresh could come only from that
    // refresh.
    panel->findDescendantByName("FBFriends_GetDMS")->setVisible(false);

    Refresh();
    EXPECT_EQ(Player()->_iDiamond, 24);
    EXPECT_FALSE(Visible("FBFriends_GetDMS"));

    // One friend leaves. The list shows 3, but the stored count stays at 4, the highest seen, so a
    // friend who comes back is not paid for a second time.
    SetFriends({{"1", ""}, {"2", ""}, {"3", ""}});
    Refresh();
    EXPECT_EQ(Player()->_iDiamond, 24);
    EXPECT_EQ(Player()->_iFriendCount, 4);
    EXPECT_EQ(Shown(panel, "FBFriends_FNB"), "3");
}

TEST_F(UIFriendTest, RowsShowTheFriendsAndTheirPicturesWithinTheLimits) {
    // One friend for each outcome: a picture that fits, a larger one that is scaled down, a path
    // the server does not have, no address at all, and an address that is not HTTP. The last three
    // keep their row and get no picture.
    SetFriends({{"ada", server.url("/ada.png")},
                {"big", server.url("/big.png")},
                {"gone", server.url("/missing.png")},
                {"none", ""},
                {"local", "file:///etc/passwd"}});
    Refresh();
    auto* poList = dynamic_cast<engine::ui::ListView*>(panel->findDescendantByName("FBFriends_F"));
    ASSERT_EQ(poList->getItems().size(), 5u);
    EXPECT_EQ(Shown(panel->_mapRow["ada"], "FBFriends_F2_FBName"), "Name ada");
    EXPECT_EQ(Shown(panel->_mapRow["ada"], "FBFriends_F2_Name"), "Nick ada");
    EXPECT_EQ(Shown(panel->_mapRow["ada"], "FBFriends_F2_BestFloor"), "40");
    WaitForPictures();
    EXPECT_EQ(IconChildren("ada"), 1u);
    EXPECT_EQ(IconChildren("big"), 1u);  // 300 x 200 is within 512 x 512, shown smaller
    EXPECT_FLOAT_EQ(panel->_mapRow["big"]
                        ->findDescendantByName("FBFriends_F2_Icon")
                        ->getChildren()[0]
                        ->getScaleX(),
                    100.0f / 300.0f);
    for (const char* szFailed : {"gone", "none", "local"})
        EXPECT_EQ(IconChildren(szFailed), 0u) << szFailed;
    // The log line carries the friend's ID as its tag. The next test relies on its absence to show
    // that a picture was dropped.
    EXPECT_TRUE(log.contains("Friend Picture Load Tag = ada"));
}

TEST_F(UIFriendTest, APictureForAFriendNoLongerListedOrAGonePanelIsDropped) {
    // The hold is set before the refresh that asks for the picture, so the friend is certain to
    // leave the list while the download is still open.
    server.hold("/slow.png");
    server.serve("/slow.png", Png(50, 50));
    SetFriends({{"leaves", server.url("/slow.png")}, {"stays", server.url("/ada.png")}});
    Refresh();
    SetFriends({{"stays", server.url("/ada.png")}});
    Refresh();
    EXPECT_EQ(panel->_mapRow.count("leaves"), 0u);
    server.release();
    WaitForPictures();
    // This friend was in both refreshes, so the picture may have been asked for twice; the icon
    // must still end up with one child.
    EXPECT_EQ(IconChildren("stays"), 1u);
    EXPECT_FALSE(log.contains("Friend Picture Load Tag = leaves"));

    // The panel goes while a download is on its way: it is cancelled first.
    server.hold("/slow2.png");
    server.serve("/slow2.png", Png(50, 50));
    SetFriends({{"late", server.url("/slow2.png")}});
    Refresh();
    // Makes sure a download is really open, or the zero after the release would prove nothing.
    EXPECT_EQ(engine::WebClient::getInstance().getPendingCount(), 1u);
    panel->removeFromParent();
    // Leaving the scene gave up one reference and this gives up the fixture's own, so the panel is
    // destroyed here. The pending count has to be zero at once, without a frame in between.
    panel->release();
    panel = nullptr;
    EXPECT_EQ(engine::WebClient::getInstance().getPendingCount(), 0u);
    server.release();
    // The server has answered by now; these frames give a late callback the chance to run, which
    // must not touch the destroyed panel.
    stepFrames(20);
}

TEST_F(UIFriendTest, OpeningWithoutALinkHidesTheListAndWithOneFetchesTheFriends) {
    bool bOpen = true;
    MyUIMgr::GetInstance()->RunUI(UIIndex_Friend, UIRun_ShowFriend, &bOpen);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(Visible("FBFriends_F"));
    EXPECT_TRUE(Visible("FBFriends_Connect"));
    // Without a linked ID the panel offers the connect button and leaves the plugin alone.
    EXPECT_TRUE(plugin.calls.empty());

    // A stored ID is what counts as a link. The same command now hides the button and starts with
    // a login.
    std::strcpy(Player()->_szFBID, "100000000000001");
    MyUIMgr::GetInstance()->RunUI(UIIndex_Friend, UIRun_ShowFriend, &bOpen);
    EXPECT_FALSE(Visible("FBFriends_Connect"));
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"login"});
    EXPECT_TRUE(log.contains("Have FB Link 100000000000001"));

    // After the data choice: the link button's visibility, and the friends fetched again.
    bool bConnect = false;
    EXPECT_TRUE(MyUIMgr::GetInstance()->RunUI(UIIndex_Friend, UIRun_FriendDiamondMsg, &bConnect));
    // The command itself adds no plugin call; the fetch follows on the next frame.
    EXPECT_EQ(plugin.calls.size(), 1u);
    stepFrames(1);
    EXPECT_EQ(plugin.calls.size(), 2u);
    EXPECT_FALSE(panel->RunUI(UIRun_FBItfLinkResult, &bConnect, nullptr));
    EXPECT_TRUE(log.contains("[Error] Error Common! UIIndex = 9, Common = 23"));
}

// Needs no fixture, because the function is static and works on plain buffers. A text counts as a
// format if it holds exactly two %d and otherwise at most the escaped %%. Whatever else it holds,
// such as %s, %n, a third %d or a lone % at the end, makes the function return false and copy the
// text unchanged.
TEST(UIFriendFormat, TheRewardTextIsAFormatOnlyWithExactlyTwoCounts) {
    struct Case {
        const char* szFormat;
        bool bFormatted;
        const char* szExpected;
    } aoCases[] = {
        {"%d more friends! You receive %d diamonds.", true,
         "3 more friends! You receive 3 diamonds."},
        {"100%% sure: %d and %d", true, "100% sure: 3 and 3"},
        {"only %d", false, "only %d"},
        {"%d %d %d", false, "%d %d %d"},
        {"%s and %d", false, "%s and %d"},
        {"%n%d", false, "%n%d"},
        {"%d and %d%", false, "%d and %d%"},
        {"", false, ""},
    };
    for (const Case& roCase : aoCases) {
        char szOut[64];
        EXPECT_EQ(UIFriend::FormatTwoCounts(roCase.szFormat, 3, 3, szOut, sizeof(szOut)),
                  roCase.bFormatted)
            << roCase.szFormat;
        EXPECT_STREQ(szOut, roCase.szExpected) << roCase.szFormat;
    }
    // A long text is cut at the buffer on a whole character.
    char szSmall[8];
    // Eight bytes leave room for seven and the terminator. "1" and two characters of three bytes
    // make exactly 7, so the second count is what falls away.
    UIFriend::FormatTwoCounts("%d\xE5\xA2\x93\xE5\xA2\x93%d", 1, 2, szSmall, sizeof(szSmall));
    EXPECT_STREQ(szSmall, "1\xE5\xA2\x93\xE5\xA2\x93");
    // Here "1ab" and one character take 6 bytes. The next would need three more, so it is left out
    // whole and one byte stays unused.
    UIFriend::FormatTwoCounts("%dab\xE5\xA2\x93\xE5\xA2\x93%d", 1, 2, szSmall, sizeof(szSmall));
    EXPECT_STREQ(szSmall, "1ab\xE5\xA2\x93");
}

TEST_F(UIFriendTest, TheButtonsLinkInviteAndClose) {
    bool bOpen = true;
    panel->RunUI(UIRun_ShowFriend, &bOpen, nullptr);
    // Press and release go into separate frames, at the middle of the node.
    auto tap = [&](const char* szName) {
        engine::Node* poNode = panel->findDescendantByName(szName);
        engine::Vec2 oPoint = poNode->convertToWorldSpace(
            engine::Vec2(poNode->getContentSize().width / 2, poNode->getContentSize().height / 2));
        engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Began, 1,
                                                                oPoint);
        stepFrames(1);
        engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Ended, 1,
                                                                oPoint);
        stepFrames(1);
    };
    // Already logged in with the permission granted, so connecting goes straight to the profile
    // request and no login call is recorded.
    plugin.loggedIn = true;
    plugin.permissions = {"user_friends"};
    tap("FBFriends_Connect");
    tap("FBFriends_FMore");
    ASSERT_EQ(plugin.calls.size(), 2u);
    EXPECT_EQ(plugin.calls[0], "api me GET MyInfo");
    // Just the start is compared, because the rest of the recorded call is of no interest here.
    EXPECT_EQ(plugin.calls[1].rfind("invite dialog", 0), 0u);
    tap("FBFriends_Close");
    EXPECT_FALSE(panel->isVisible());
}

}  // namespace
