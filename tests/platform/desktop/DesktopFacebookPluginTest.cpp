// The desktop's Facebook stand-in behind the game's Facebook manager: profiles, answers at a
// later frame, scripted refusals, and friend scores from the local ranking service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Platform/MyFBMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "platform/desktop/DesktopFacebookPlugin.h"
#include "platform/desktop/DesktopJniItf.h"
#include "tests/Platform/PlatformFixture.h"

namespace {

using Plugin = DesktopFacebookPlugin;

// Ada and Boris have a "player" entry and Dmitri has none, so a friend list of people who play
// must hold two of the three. With no "answers" member, nothing is scripted to be refused.
const char* const kProfile = R"({
  "user": {"id": "900", "name": "Morgan Graves"},
  "permissions": ["public_profile"],
  "friends": [
    {"id": "901", "name": "Ada", "picture": "https://p/901.png", "player": {"name": "AdaBones", "bestRecord": 128}},
    {"id": "902", "name": "Boris", "player": {"name": "Count Boris", "bestRecord": 64}},
    {"id": "903", "name": "Dmitri"}
  ],
  "invitableFriends": [{"id": "i1", "name": "Edgar"}, {"id": "i2", "name": "Fiona"}]
})";

// Puts an "answers" member just before the last closing brace, which is the one of the outer
// object; the braces of the friends and the user come earlier and stay untouched. The argument
// must be a complete JSON value.
std::string WithAnswers(const std::string& strAnswers) {
    std::string strProfile = kProfile;
    strProfile.insert(strProfile.rfind('}'), ", \"answers\": " + strAnswers);
    return strProfile;
}

class DesktopFacebookPluginTest : public PlatformFixture {
  protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        runEmptyScene();
        DesktopJniItf::Settings oSettings;
        oSettings.databasePath = dataDir() + "/services.sqlite";
        _poJava = std::make_unique<DesktopJniItf>(oSettings);
        JniItfBridge::SetBinding(_poJava.get());
        resident = RecordingPanel::create();
        // The fixture's own reference, given back in TearDown, keeps the pointer valid for the
        // whole test.
        resident->retain();
        MyUIMgr::GetInstance()->RegisterUI(UIIndex_StayResident, resident);
    }
    void TearDown() override {
        // The manager goes first, while the plugin it listens to is still bound and alive. After
        // that each binding is cleared before its object is destroyed, so neither bridge is left
        // pointing at freed memory.
        MyFBMgr::Release();
        FacebookPlugin::SetBinding(nullptr);
        _poPlugin.reset();
        JniItfBridge::SetBinding(nullptr);
        _poJava.reset();
        resident->release();
        PlatformFixture::TearDown();
    }
    void Start(const std::string& strProfile) {
        Plugin::Profile oProfile;
        std::string strError;
        ASSERT_TRUE(Plugin::parseProfile(strProfile, oProfile, strError)) << strError;
        _poPlugin = std::make_unique<Plugin>(oProfile);
        // The friends' records go into the same store that the bound Java side answers from, so a
        // later score request can find them.
        _poPlugin->publishFriendRecords(_poJava->getStore());
        FacebookPlugin::SetBinding(_poPlugin.get());
    }
    // Reduces the recorded commands to their types, so that one comparison checks both their
    // number and their order.
    std::vector<UIRunType> Commands(RecordingPanel* poPanel) {
        std::vector<UIRunType> vecTypes;
        for (const auto& roCommand : poPanel->vecCommands)
            vecTypes.push_back(roCommand.eType);
        return vecTypes;
    }

    std::unique_ptr<DesktopJniItf> _poJava;
    std::unique_ptr<Plugin> _poPlugin;
    RecordingPanel* resident = nullptr;
};

// Each case pairs a faulty text with a part of the message it must produce. The cases run from
// broken syntax over missing ids and wrong value types to the answers script, where an unknown
// word, an empty list and a request that cannot be scripted are all refused.
TEST(DesktopFacebookProfile, FaultyProfilesAreRefusedWithTheirFault) {
    struct Case {
        std::string strText;
        const char* szFault;
    } aoCases[] = {
        {"{", "not JSON"},
        {"[]", "not an object"},
        {"{}", "\"user\" needs an object with an \"id\""},
        {R"({"user": {"name": "x"}})", "\"user\" needs"},
        {R"({"user": {"id": "1"}, "loggedIn": "yes"})", "\"loggedIn\""},
        {R"({"user": {"id": "1"}, "permissions": [1]})", "\"permissions\""},
        {R"({"user": {"id": "1"}, "friends": [{"name": "no id"}]})", "a friend needs"},
        {R"({"user": {"id": "1"}, "friends": [{"id": "2", "player": {"bestRecord": "high"}}]})",
         "a friend needs"},
        {R"({"user": {"id": "1"}, "invitableFriends": [{}]})", "an invitable friend needs"},
        {R"({"user": {"id": "1"}, "answers": {"login": "maybe"}})", "the answer to \"login\""},
        {R"({"user": {"id": "1"}, "answers": {"login": []}})", "the answer to \"login\""},
        {R"({"user": {"id": "1"}, "answers": {"logout": "success"}})", "unknown request"},
    };
    for (const Case& roCase : aoCases) {
        Plugin::Profile oProfile;
        std::string strError;
        EXPECT_FALSE(Plugin::parseProfile(roCase.strText, oProfile, strError)) << roCase.strText;
        EXPECT_NE(strError.find(roCase.szFault), std::string::npos) << strError;
    }
    Plugin::Profile oProfile;
    std::string strError;
    EXPECT_FALSE(Plugin::loadProfile("/nonexistent/profile.json", oProfile, strError));
    EXPECT_NE(strError.find("/nonexistent/profile.json"), std::string::npos);
}

TEST(DesktopFacebookProfile, TheShippedProfileHasFriendsWhoPlayAndMoreThanTenToInvite) {
    Plugin::Profile oProfile;
    std::string strError;
    ASSERT_TRUE(Plugin::loadProfile(
        std::string(CRYPTRAIL_SOURCE_DIR) + "/platform/desktop/facebook-profile.json", oProfile,
        strError))
        << strError;
    int iPlaying = 0;
    for (const Plugin::Friend& roFriend : oProfile.friends)
        iPlaying += roFriend.playerName.empty() ? 0 : 1;
    // Both kinds of friend must be present: at least three with a player name, and at least one
    // without, since the count has to stay below the total.
    EXPECT_GE(iPlaying, 3);
    EXPECT_LT(static_cast<std::size_t>(iPlaying), oProfile.friends.size());
    EXPECT_GT(oProfile.invitableFriends.size(), 10u);
    EXPECT_FALSE(oProfile.loggedIn);
}

TEST_F(DesktopFacebookPluginTest, FriendsWhoPlayComeBackWithTheirScoresAFewFramesLater) {
    Start(kProfile);
    MyFBMgr::GetInstance()->FBGetFriends();
    // Fails only if login and friends were both there before any frame had passed, that is, if the
    // answer came from inside the call.
    EXPECT_FALSE(_poPlugin->isLoggedIn() && MyFBMgr::GetInstance()->_mapFriend.size() > 0);
    // Login, permission, Graph answer, scores: each a frame after the one before.
    stepFrames(1);
    EXPECT_TRUE(MyFBMgr::GetInstance()->_mapFriend.empty());
    // Seven frames in all, more than the four steps of the chain need.
    stepFrames(6);
    std::vector<FriendData> vecFriends = MyFBMgr::GetInstance()->GetFriendDataList();
    ASSERT_EQ(vecFriends.size(), 2u);
    EXPECT_EQ(vecFriends[0].FBID, "901");
    EXPECT_EQ(vecFriends[0].FBName, "Ada");
    EXPECT_EQ(vecFriends[0].PictureUrl, "https://p/901.png");
    EXPECT_EQ(vecFriends[0].PlayerName, "AdaBones");
    EXPECT_EQ(vecFriends[0].BestRecord, 128);
    EXPECT_EQ(vecFriends[1].PlayerName, "Count Boris");
    EXPECT_EQ(Commands(Panel(UIIndex_Friend)), std::vector<UIRunType>{UIRun_FriendRefresh});
    EXPECT_TRUE(log.contains("desktop facebook: permission user_friends success"));
}

TEST_F(DesktopFacebookPluginTest, ScriptedRefusalsDropTheActionAndALaterTryLinksTheAccount) {
    // A list is used up one answer per request, so the first login is refused and the second
    // succeeds. The read permission has a single word instead of a list.
    Start(WithAnswers(R"({"login": ["refusal", "success"], "readPermissions": "refusal"})"));
    MyFBMgr::GetInstance()->FBLink();
    stepFrames(3);
    EXPECT_TRUE(log.contains("DelayLogin fail"));
    EXPECT_TRUE(MyFBMgr::GetInstance()->_strUserID.empty());

    MyFBMgr::GetInstance()->FBLink();
    stepFrames(4);
    EXPECT_EQ(MyFBMgr::GetInstance()->_strUserID, "900");
    // A new cloud record: the tutorial hears that the link has no cloud data.
    ASSERT_EQ(Panel(UIIndex_Newbie)->vecCommands.size(), 1u);
    EXPECT_FALSE(Panel(UIIndex_Newbie)->vecCommands[0].bFlag);

    // The account is logged in by now, so what fails here is the permission request and not the
    // login.
    MyFBMgr::GetInstance()->FBGetInvitableFriends();
    stepFrames(3);
    EXPECT_TRUE(log.contains("onPermission fail"));
    EXPECT_FALSE(MyFBMgr::GetInstance()->_bInvitableReady);
}

TEST_F(DesktopFacebookPluginTest, ShareAndInvitationAnswersFollowTheScript) {
    Start(WithAnswers(R"({"share": ["cancel", "refusal"], "inviteIds": ["refusal", "success"]})"));
    // The share result goes to the panel with this index, so it is pointed at the recording one.
    MyUIMgr::GetInstance()->_iShareUIIndex = UIIndex_StayResident;
    MyFBMgr::GetInstance()->FBShare("https://store", "Title", "text", "https://pic");
    stepFrames(3);
    EXPECT_EQ(Commands(resident), std::vector<UIRunType>{UIRun_ShareResult});  // cancel pays
    MyFBMgr::GetInstance()->FBShare("https://store", "Title", "text", "https://pic");
    stepFrames(3);
    EXPECT_EQ(resident->vecCommands.size(), 1u);  // refusal does not

    // The panel still holds the one command from the cancelled share. The refused invitation must
    // leave the count at 1, and the accepted one raises it to 2.
    MyFBMgr::GetInstance()->FBInviteFriends({"i1"});
    stepFrames(2);
    EXPECT_EQ(resident->vecCommands.size(), 1u);
    MyFBMgr::GetInstance()->FBInviteFriends({"i1", "i2"});
    stepFrames(2);
    EXPECT_EQ(resident->vecCommands.size(), 2u);
}

TEST_F(DesktopFacebookPluginTest, AnswersOnTheirWayAreDroppedWhenTheManagerOrTheStandInGoes) {
    Start(kProfile);
    MyFBMgr::GetInstance()->FBLink();
    // No frame has passed since the link request, so its login answer is still pending when the
    // manager goes. Releasing the manager must also take it off the plugin as listener, or the
    // answer would reach a deleted object.
    MyFBMgr::Release();
    EXPECT_EQ(_poPlugin->getListener(), nullptr);
    stepFrames(3);
    EXPECT_FALSE(log.contains("DelayLogin"));

    MyFBMgr::GetInstance()->FBGetFriends();
    FacebookPlugin::SetBinding(nullptr);
    _poPlugin.reset();
    stepFrames(3);
    EXPECT_TRUE(MyFBMgr::GetInstance()->_mapFriend.empty());
}

TEST_F(DesktopFacebookPluginTest, GraphAnswersNeedALoginAndTheFriendsPermission) {
    Start(kProfile);
    EXPECT_NE(_poPlugin->graphAnswer("/me/friends").find("not logged in"), std::string::npos);
    _poPlugin->login();
    EXPECT_NE(_poPlugin->graphAnswer("/me/friends").find("user_friends not granted"),
              std::string::npos);
    EXPECT_EQ(_poPlugin->graphAnswer("me"), R"({"id":"900","name":"Morgan Graves"})");
    _poPlugin->requestReadPermissions({"user_friends"});
    EXPECT_EQ(_poPlugin->graphAnswer("/me/invitable_friends"),
              R"({"data":[{"id":"i1","name":"Edgar"},{"id":"i2","name":"Fiona"}]})");
}

}  // namespace
