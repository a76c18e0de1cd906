/*
 * Tests MyFBMgr against a plug-in that records calls instead of contacting Facebook. A game action
 * becomes a login, a permission question or a request, and the tests then play Facebook's part by
 * calling the listener methods themselves. An action that needs a login or a permission first is
 * carried on from the matching callback. Friend answers are followed further, into the ranking
 * service call and back through the scores into the friend list. The MyFBMgrGraphReader tests hand
 * JSON straight to the static reader and need no plug-in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Platform/MyFBMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "tests/Platform/PlatformFixture.h"
#include "tests/support/RecordingFacebookPlugin.h"

namespace {

MyFBMgr* FB() {
    return MyFBMgr::GetInstance();
}

// A recorded call reads path, HTTP method, tag and parameters. The tag, here GetFriends, is what
// the tests pass back to onAPI so that the answer is handled as the right kind.
const char* const kFriendsCall =
    "api /me/friends GET GetFriends fields=id,name,picture.type(square).width(100).height(100),"
    "limit=100";
const char* const kInvitableCall =
    "api /me/invitable_friends GET GetInvitableFriends fields=id,name,limit=100";

// Builds an answer with iCount friends: 2 gives the ids f1 and f2 with the names "Friend 1" and
// "Friend 2", and 0 gives an empty data array.
std::string FriendsAnswer(int iCount) {
    std::string strData;
    for (int i = 1; i <= iCount; ++i) {
        if (i > 1)
            strData += ",";
        strData +=
            "{\"id\":\"f" + std::to_string(i) + "\",\"name\":\"Friend " + std::to_string(i) + "\"}";
    }
    return "{\"data\":[" + strData + "]}";
}

// A recording plug-in and a recording panel under the resident index as well.
class MyFBMgrTest : public PlatformFixture {
  protected:
    // The base fixture goes first, since the panels are registered on top of what it sets up. The
    // extra retain on each panel keeps the pointers held by the test valid whatever MyUIMgr does
    // with its own references.
    void SetUp() override {
        PlatformFixture::SetUp();
        resident = RecordingPanel::create();
        resident->retain();
        MyUIMgr::GetInstance()->RegisterUI(UIIndex_StayResident, resident);
        result = RecordingPanel::create();
        result->retain();
        MyUIMgr::GetInstance()->RegisterUI(UIIndex_Result, result);
    }
    // MyFBMgr is released first because its Release also clears the listener in the plug-in, which
    // must still exist at that point. Each release below pairs with one retain in SetUp, and the
    // base fixture is taken down last.
    void TearDown() override {
        MyFBMgr::Release();
        resident->release();
        result->release();
        PlatformFixture::TearDown();
    }
    std::vector<std::string> Charts() const {
        std::vector<std::string> vecCalls;
        for (const std::string& strCall : javaSide.calls) {
            // rfind with position 0 tests for a prefix. Filtering keeps these tests independent of
            // other Java calls made along the way.
            if (strCall.rfind("C2JFBLink", 0) == 0 || strCall.rfind("C2JGetFriendData", 0) == 0)
                vecCalls.push_back(strCall);
        }
        return vecCalls;
    }

    RecordingFacebookPlugin plugin;
    RecordingPanel* resident = nullptr;
    RecordingPanel* result = nullptr;
};

// With a login in place no new one is asked for. The link takes two steps: the request for the own
// record goes out first, and only the answer with the ID leads to the Java link call.
TEST_F(MyFBMgrTest, LinkWhenLoggedInAsksForTheOwnRecordAndLinksTheCloudWithItsId) {
    plugin.loggedIn = true;
    plugin.userID = "1234";
    FB()->FBLink();
    EXPECT_EQ(plugin.listener, FB());
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"api me GET MyInfo"});
    EXPECT_TRUE(log.contains("Already Login"));

    FB()->onAPI("MyInfo", "{\"id\":\"1234\"}");
    EXPECT_EQ(FB()->_strUserID, "1234");
    EXPECT_EQ(Charts(), std::vector<std::string>{"C2JFBLink (Ljava/lang/String;)Z \"1234\""});
}

TEST_F(MyFBMgrTest, LinkAfterAFreshLoginIsMadeFromTheUserRecordNotAGraphRequest) {
    FB()->FBLink();
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"login"});
    plugin.loggedIn = true;
    plugin.userID = "777";
    FB()->onLogin(true, "");
    // Still only the login: a granted login during a link sends no "me" request, because the user
    // record arrives through onGetUserInfo and already holds the ID.
    EXPECT_EQ(plugin.calls.size(), 1u);
    FacebookUserInfo oUser;
    oUser.id = "777";
    oUser.name = "Ann";
    FB()->onGetUserInfo(oUser);
    EXPECT_EQ(FB()->_strUserID, "777");
    EXPECT_EQ(Charts(), std::vector<std::string>{"C2JFBLink (Ljava/lang/String;)Z \"777\""});
    EXPECT_TRUE(log.contains("Facebook id:'777' name:'Ann'"));
}

// The action under way is a friends request, so a user record that arrives meanwhile must neither
// start a link nor store the ID.
TEST_F(MyFBMgrTest, AUserRecordOutsideALinkLinksNothing) {
    FB()->FBGetFriends();
    FacebookUserInfo oUser;
    oUser.id = "777";
    FB()->onGetUserInfo(oUser);
    EXPECT_TRUE(Charts().empty());
    EXPECT_TRUE(FB()->_strUserID.empty());
}

TEST_F(MyFBMgrTest, RefusedLoginDropsTheActionUntilTheNextRequest) {
    FB()->FBGetFriends();
    FB()->onLogin(false, "refused");
    EXPECT_TRUE(log.contains("DelayLogin fail"));
    // The login stays the only call: the refusal neither repeats it nor lets the friends request
    // through.
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"login"});
}

// Being logged in is not enough for the friends list. A refused permission sends nothing but keeps
// the action, so the later grant fetches the friends without a new call to FBGetFriends.
TEST_F(MyFBMgrTest, FriendsWithoutThePermissionAskForItAndGrantingRepeatsTheFetch) {
    plugin.loggedIn = true;
    FB()->FBGetFriends();
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"read user_friends"});

    FB()->onPermission(false, "no");
    EXPECT_TRUE(log.contains("onPermission fail"));
    EXPECT_EQ(plugin.calls.size(), 1u);

    plugin.permissions = {"public_profile", "user_friends"};
    FB()->onPermission(true, "");
    ASSERT_EQ(plugin.calls.size(), 2u);
    EXPECT_EQ(plugin.calls[1], kFriendsCall);
    EXPECT_TRUE(log.contains("permission allow, permission = user_friends"));
}

// Calls each action through a member pointer with the login and the permission already present, so
// the request goes out at once. Two of them use the same path and differ only in the tag, which
// decides what happens with the answer.
TEST_F(MyFBMgrTest, EachActionSendsItsRequestOnceLoggedInWithThePermission) {
    plugin.loggedIn = true;
    plugin.permissions = {"user_friends"};
    struct Case {
        void (MyFBMgr::*pfnAction)();
        std::string strCall;
    } aoCases[] = {
        {&MyFBMgr::FBGetFriends, kFriendsCall},
        {&MyFBMgr::FBGetInvitableFriends, kInvitableCall},
        {&MyFBMgr::FBInviteFriendsWithID,
         "api /me/invitable_friends GET InviteFriendsWithID fields=id,name,limit=100"},
        {&MyFBMgr::FBInviteFriendsWithDialog, std::string("invite dialog ") +
                                                  MyFBMgr::_SZ_APP_LINK_URL + " " +
                                                  MyFBMgr::_SZ_PREVIEW_IMAGE_URL},
    };
    for (const Case& roCase : aoCases) {
        plugin.calls.clear();
        (FB()->*roCase.pfnAction)();
        // Comparing the whole list also proves that no login or permission question was recorded
        // beside the request.
        EXPECT_EQ(plugin.calls, std::vector<std::string>{roCase.strCall});
    }
}

TEST_F(MyFBMgrTest, AnotherListenerIsReplacedAndReleaseLeavesThePlugin) {
    // Overrides every callback with an empty body, since the test only needs the object's address
    // as somebody else's listener.
    struct Other : FacebookListener {
        void onLogin(bool, const std::string&) override {}
        void onSharedSuccess(const std::string&) override {}
        void onSharedFailed(const std::string&) override {}
        void onSharedCancel() override {}
        void onAPI(const std::string&, const std::string&) override {}
        void onPermission(bool, const std::string&) override {}
        void onFetchFriends(bool, const std::string&) override {}
        void onRequestInvitableFriends(const std::vector<FacebookInvitableFriend>&) override {}
        void onInviteFriendsWithInviteIdsResult(bool, const std::string&) override {}
        void onInviteFriendsResult(bool, const std::string&) override {}
        void onGetUserInfo(const FacebookUserInfo&) override {}
    } oOther;
    plugin.listener = &oOther;
    FB()->FBLink();
    EXPECT_EQ(plugin.listener, FB());
    MyFBMgr::Release();
    // Release takes the manager out of the plug-in because it is the listener at that moment;
    // otherwise the plug-in would keep a pointer to a deleted object.
    EXPECT_EQ(plugin.listener, nullptr);

    // A manager that never listened leaves someone else's listener alone.
    plugin.listener = &oOther;
    MyFBMgr::GetInstance();
    MyFBMgr::Release();
    EXPECT_EQ(plugin.listener, &oOther);
}

// Follows one friends answer to the end: the ids go to the ranking service joined by semicolons,
// scores are merged by FBID, and entries without a PlayerName are removed.
TEST_F(MyFBMgrTest, FriendsAnswerSendsTheIdsJoinedToTheRankingServiceAndScoresComplete) {
    FB()->onAPI("GetFriends", FriendsAnswer(3));
    EXPECT_EQ(Charts(),
              std::vector<std::string>{"C2JGetFriendData (Ljava/lang/String;)Z \"f1;f2;f3\""});
    ASSERT_EQ(FB()->_mapFriend.size(), 3u);

    FriendData oScore;
    oScore.FBID = "f2";
    oScore.PlayerName = "Bones";
    oScore.BestRecord = 40;
    FB()->SetFriendRankData(oScore);
    FriendData oStranger;
    oStranger.FBID = "f9";
    oStranger.PlayerName = "Ghost";
    FB()->SetFriendRankData(oStranger);
    // Of the four entries f1, f2, f3 and f9 only f2 and f9 have received a PlayerName, so two
    // remain. The stranger f9 stays although Facebook never named it.
    FB()->RemoveNoNameFriendData();

    std::vector<FriendData> vecList = FB()->GetFriendDataList();
    ASSERT_EQ(vecList.size(), 2u);
    EXPECT_EQ(vecList[0].FBID, "f2");
    EXPECT_EQ(vecList[0].FBName, "Friend 2");
    EXPECT_EQ(vecList[0].BestRecord, 40);
    EXPECT_EQ(vecList[1].FBID, "f9");
    EXPECT_TRUE(vecList[1].FBName.empty());
}

TEST_F(MyFBMgrTest, AnEmptyOrUnreadableFriendsAnswerSendsNothing) {
    // Three different ways to have no friends: an empty list, text that is not JSON, and valid
    // JSON without a data array. None of them may cause a ranking call with an empty ID list.
    for (const char* szAnswer : {"{\"data\":[]}", "not json", "{\"error\":{\"message\":\"x\"}}"}) {
        FB()->onAPI("GetFriends", szAnswer);
        EXPECT_TRUE(Charts().empty()) << szAnswer;
    }
    EXPECT_TRUE(log.contains("JsonReader parse FB Data error"));
}

// Answers from outside: whatever their shape, only well-formed friends are kept.
TEST(MyFBMgrGraphReader, KeepsOnlyObjectsWithStringIdAndNameAndReadsUrlsThroughObjects) {
    // Each case is one answer and the friends that may be kept, in ID order because the map sorts
    // them. An ID with a semicolon is refused because ids are later joined by that sign: "1;2"
    // would look like two friends.
    struct Case {
        const char* szName;
        std::string strJson;
        std::vector<std::string> vecExpected;  // "id|name|url"
    } aoCases[] = {
        {"plain entries with and without picture",
         R"({"data":[{"id":"1","name":"A","picture":{"data":{"url":"http://p/1"}}},{"id":"2","name":"B"}]})",
         {"1|A|http://p/1", "2|B|"}},
        {"elements that are not objects",
         R"({"data":[1,"x",null,[{"id":"9","name":"Z"}],true,{"id":"3","name":"C"}]})",
         {"3|C|"}},
        {"id or name not strings",
         R"({"data":[{"id":5,"name":"A"},{"id":"6","name":7},{"id":null,"name":"B"},{"id":"8"},{"name":"N"}]})",
         {}},
        {"picture, its data or url of other kinds",
         R"({"data":[{"id":"1","name":"A","picture":"http://x"},{"id":"2","name":"B","picture":{"data":[{"url":"u"}]}},{"id":"3","name":"C","picture":{"data":{"url":12}}},{"id":"4","name":"D","picture":[1]}]})",
         {"1|A|", "2|B|", "3|C|", "4|D|"}},
        {"ids holding the list separator or nothing",
         R"({"data":[{"id":"1;2","name":"A"},{"id":";","name":"B"},{"id":"","name":"C"},{"id":"4","name":"D"}]})",
         {"4|D|"}},
        {"root or data of other kinds", R"([{"data":[{"id":"1","name":"A"}]}])", {}},
        {"data not an array", R"({"data":{"id":"1","name":"A"}})", {}},
        {"a later entry replaces an earlier one",
         R"({"data":[{"id":"1","name":"A"},{"id":"1","name":"B"}]})",
         {"1|B|"}},
    };
    for (const Case& roCase : aoCases) {
        // A new map for each case, because the reader adds to the map it is given and several
        // cases use the same ids.
        std::map<std::string, FriendData> mapRead;
        // True means that the text was readable JSON, not that a friend was found: a root of the
        // wrong kind also returns true and leaves the map empty.
        EXPECT_TRUE(MyFBMgr::ReadFBFriendDataFromJson(roCase.strJson, mapRead)) << roCase.szName;
        std::vector<std::string> vecRead;
        for (const auto& oEntry : mapRead) {
            vecRead.push_back(oEntry.second.FBID + "|" + oEntry.second.FBName + "|" +
                              oEntry.second.PictureUrl);
        }
        EXPECT_EQ(vecRead, roCase.vecExpected) << roCase.szName;
    }
}

TEST(MyFBMgrGraphReader, DeepNestingAndBrokenTextAreRefusedWithoutCrashing) {
    std::map<std::string, FriendData> mapRead;
    // The brackets are balanced, so this is valid JSON and the reader returns true; the single
    // element is an array and not a friend, so nothing is kept. A parser that calls itself for
    // each of the 200000 levels could exhaust the stack.
    std::string strDeep =
        "{\"data\":[" + std::string(200000, '[') + std::string(200000, ']') + "]}";
    EXPECT_TRUE(MyFBMgr::ReadFBFriendDataFromJson(strDeep, mapRead));
    EXPECT_TRUE(mapRead.empty());
    std::string strOpen = std::string(500000, '{');
    EXPECT_FALSE(MyFBMgr::ReadFBFriendDataFromJson(strOpen, mapRead));
    std::string strZero("{\"data\":[{\"id\":\"a\0b\",\"name\":\"n\"}]}", 33);
    EXPECT_FALSE(MyFBMgr::ReadFBFriendDataFromJson(strZero, mapRead));
    EXPECT_TRUE(mapRead.empty());
}

TEST_F(MyFBMgrTest, InvitableAnswerIsReadyAndTheSelectionTakesAtMostTen) {
    plugin.loggedIn = true;
    plugin.permissions = {"user_friends"};
    // The larger answer comes first on purpose. The second round must yield 5, which shows that a
    // new answer replaces the old list; friends left over from the 12 would fill the selection up
    // to 10 again.
    for (int iCount : {12, 5}) {
        FB()->FBGetInvitableFriends();
        // A new request takes the ready flag back until its answer arrives, also in the second
        // round, where the first answer had set it.
        EXPECT_FALSE(FB()->_bInvitableReady);
        FB()->onAPI("GetInvitableFriends", FriendsAnswer(iCount));
        EXPECT_TRUE(FB()->_bInvitableReady);
        EXPECT_EQ(FB()->GenerateRandomInviteFriends().size(),
                  static_cast<std::size_t>(iCount > 10 ? 10 : iCount));
    }
}

TEST_F(MyFBMgrTest, InvitationsByIdCarryTheTitleAndAnEmptySelectionInvitesNobody) {
    FB()->FBInviteFriends({});
    EXPECT_TRUE(plugin.calls.empty());
    FB()->FBInviteFriends({"i1", "i2"});
    std::string strTitle = MyFBMgr::_SZ_TITLE;
    // Both ids travel in one call, and the title is used for both texts of the invitation.
    EXPECT_EQ(plugin.calls,
              std::vector<std::string>{"invite ids i1,i2 " + strTitle + "|" + strTitle});
    EXPECT_TRUE(log.contains("FBInviteFriends FB Name = i2"));
}

TEST_F(MyFBMgrTest, ShareAndInvitationResultsReachThePanelsThatAwaitThem) {
    plugin.loggedIn = true;
    // Share results go to the panel whose index is stored here, while invitation results go to the
    // resident panel.
    MyUIMgr::GetInstance()->_iShareUIIndex = UIIndex_Result;
    FB()->FBShare("https://store", "T", "text", "https://pic");
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"share 1 https://store T text https://pic"});

    FB()->onSharedFailed("x");
    EXPECT_TRUE(result->vecCommands.empty());
    FB()->onSharedSuccess("ok");
    FB()->onSharedCancel();
    // Success and cancel each send a command and the failure before them sent none, hence 2.
    EXPECT_EQ(result->vecCommands.size(), 2u);
    EXPECT_TRUE(resident->vecCommands.empty());

    FB()->onInviteFriendsResult(false, "no");
    FB()->onInviteFriendsWithInviteIdsResult(false, "no");
    EXPECT_TRUE(resident->vecCommands.empty());
    FB()->onInviteFriendsResult(true, "");
    FB()->onInviteFriendsWithInviteIdsResult(true, "");
    ASSERT_EQ(resident->vecCommands.size(), 2u);
    EXPECT_EQ(resident->vecCommands[0].eType, UIRun_ShareResult);
}

// A check that fails also asks for the permission as a side effect, with a publish or a read
// request depending on the kind. Three checks lead to only two calls, since "email" belongs to
// neither kind.
TEST_F(MyFBMgrTest, PermissionsAreAskedByKindAndUnknownOnesNotAtAll) {
    EXPECT_FALSE(FB()->FBCheckPermission("publish_actions"));
    EXPECT_FALSE(FB()->FBCheckPermission("public_profile"));
    EXPECT_FALSE(FB()->FBCheckPermission("email"));
    EXPECT_EQ(plugin.calls,
              (std::vector<std::string>{"publish publish_actions", "read public_profile"}));
}

}  // namespace
