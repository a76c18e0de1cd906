/*
 * Checks the game's traffic with the ranking service in both directions. Requests made through
 * MyChartsMgr must show up as recorded Java calls with the right signature and arguments. Answers
 * must land in the player data, the role and achievement data, the friend list or the command list
 * of a recording panel. Most tests call the manager directly; one enters through the JniItfNatives
 * functions on a second thread and so also covers the delivery by frame. The data managers are
 * singletons, so checks for values such as 0 coins or an empty cloud ID rely on them being fresh
 * when a test begins.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Platform/JniItfNatives.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "tests/Platform/PlatformFixture.h"

namespace {

// JNI descriptor of the upload: two strings, two ints, a boolean, three ints, a string and 23 more
// ints, 32 values in all, with a boolean result. JNI finds a method by name and descriptor
// together, so adding or moving a value means changing this text and the Java method in step.
const char* const kUploadSignature =
    "(Ljava/lang/String;Ljava/lang/String;IIZIIILjava/lang/String;IIIIIIIIIIIIIIIIIIIIIII)Z";

MyChartsMgr* Charts() {
    return MyChartsMgr::GetInstance();
}

MyPlayerDataMgr* Player() {
    return MyPlayerDataMgr::GetInstance();
}

// A cloud record whose every value tells where it went.
CloudRecordValues SampleRecord() {
    CloudRecordValues oRecord;
    oRecord.strOID = "oid-4711";
    oRecord.strPlayerName = "Mara";
    oRecord.iCoin = 1500;
    oRecord.iDiamond = 33;
    oRecord.bAdsOff = true;
    oRecord.iTreasureGroup = 1;
    oRecord.iBestRecord = 88;
    oRecord.iFriendCount = 4;
    oRecord.strChartID = "chart-9";
    // Each word gets its own number so that a shifted copy shows. The first 4 words are the role
    // bits and the rest the progress by type: word 4 holds 104 and belongs to type 0, word 22
    // holds 122 and belongs to type 18.
    for (int i = 0; i < CloudRecordValues::_ROLE_ACH_WORDS; ++i)
        oRecord.aiRoleAch[i] = 100 + i;
    return oRecord;
}

class MyChartsMgrTest : public PlatformFixture {};

// Runs each request twice, first with its Java method present and then with the method reported
// missing. The log text has to be listed per request because it can't be derived from the method
// name: C2JInitData appears in full, while C2JFBLink is logged as FBLink.
TEST_F(MyChartsMgrTest, EveryRequestCallsItsJavaMethodOrLogsItsLineWhenMissing) {
    struct Request {
        const char* szMethod;
        std::function<void()> oCall;
        const char* szCall;
        const char* szMissing;
    };
    const Request aoRequests[] = {
        {"C2JInitData", [] { Charts()->InitData("", "Nell"); },
         "C2JInitData (Ljava/lang/String;Ljava/lang/String;)Z \"\",\"Nell\"",
         "jni function null, funcion = C2JInitData"},
        {"C2JUpdateScore", [] { Charts()->UpdateScore(41, 41, 6, 12); },
         "C2JUpdateScore (IIII)Z 41,41,6,12", "jni function null, funcion = C2JUpdateScore"},
        {"C2JGetRank", [] { Charts()->RankRequest(3); }, "C2JGetRank (I)Z 3",
         "jni function null, funcion = C2JGetRank"},
        {"C2JFBLink", [] { Charts()->FBLink("10203040"); },
         "C2JFBLink (Ljava/lang/String;)Z \"10203040\"", "jni function null, funcion = FBLink"},
        {"C2JGetFriendData", [] { Charts()->GetFriendData("11;22;33"); },
         "C2JGetFriendData (Ljava/lang/String;)Z \"11;22;33\"",
         "jni function null, funcion = GetFriendData"},
        {"C2JLogConsume", [] { Charts()->LogConsume(27); }, "C2JLogConsume (I)Z 27",
         "jni function null, funcion = LogConsume"},
    };
    for (const Request& roRequest : aoRequests) {
        javaSide.calls.clear();
        roRequest.oCall();
        EXPECT_EQ(javaSide.calls, (std::vector<std::string>{roRequest.szCall}));
        // Only this one method is missing during the second run. The list is emptied again at the
        // end of the pass, so the next request starts with its method present.
        javaSide.missing = {roRequest.szMethod};
        log.clear();
        roRequest.oCall();
        EXPECT_TRUE(log.contains(roRequest.szMissing)) << roRequest.szMethod;
        javaSide.missing.clear();
    }
}

// Fills the local data with distinct values, then compares the whole recorded call as one string,
// so a wrong value, a swapped pair or a changed signature all fail the same check.
TEST_F(MyChartsMgrTest, AnUploadPassesThe32ValuesInOrderWithTheOwnedRolesAsBits) {
    MyRoleAchDataMgr* poRoleAch = MyRoleAchDataMgr::GetInstance();
    poRoleAch->UpdateAchievement(AchType_Keys, 60);  // row 24 of type 7
    poRoleAch->UpdateAchievement(AchType_Share, 1);  // rows 41 and 42 of type 17
    // Clears the ownership of every role first, so that the two roles set below are the only
    // source of bits in the four role words.
    std::memset(poRoleAch->_aRoleSave, 0, sizeof(poRoleAch->_aRoleSave));
    // Roles are packed 32 to a word. Role 37 is word 1, bit 5, which gives 32; role 99 is word 3,
    // bit 3, which gives 8. Words 0 and 2 stay 0.
    poRoleAch->_aRoleSave[37].bOwn = 1;
    poRoleAch->_aRoleSave[99].bOwn = 1;
    Player()->_iCoin = 250;
    Player()->_iDiamond = 7;
    Player()->_bNoAd = true;
    Player()->_cDestiny = 1;
    Player()->_iBestRecord = 64;
    Player()->_iFriendCount = 2;
    CopyBoundedText(Player()->_szName, "Ossian");
    CopyBoundedText(Player()->_szChartsID, "C123");

    EXPECT_FALSE(Charts()->UploadLocalData());  // not linked: nothing goes out
    EXPECT_TRUE(javaSide.calls.empty());

    CopyBoundedText(Player()->_szCloudID, "OID77");
    EXPECT_TRUE(Charts()->UploadLocalData());
    // An ASSERT, because the next check reads calls[0] and must not run on an empty list.
    ASSERT_EQ(javaSide.calls.size(), 1u);
    EXPECT_EQ(javaSide.calls[0], std::string("C2JUploadData ") + kUploadSignature +
                                     " \"OID77\",\"Ossian\",250,7,true,1,64,2,\"C123\","
                                     "0,32,0,8,"              // roles 37 and 99
                                     "0,0,0,0,0,0,0,60,0,0,"  // types 0 to 9
                                     "0,0,0,0,0,0,0,1,0");    // types 10 to 18
    EXPECT_TRUE(log.contains("MyChartsMgr::UploadData OID = OID77, PlayerName = Ossian"));
}

// The chart ID keeps at most 10 bytes and the name at most 16: 12 characters are cut to 10, and 20
// letters to the 16 from A to P. A null pointer counts as an empty text and also overwrites what
// the previous case left.
TEST_F(MyChartsMgrTest, TheChartAnswerKeepsWholeCharactersWithinTheFieldsAndSaves) {
    struct Case {
        const char* szChartID;
        const char* szName;
        const char* szKeptID;
        const char* szKeptName;
    } aoCases[] = {
        {"0123456789AB", "ABCDEFGHIJKLMNOPQRST", "0123456789", "ABCDEFGHIJKLMNOP"},
        // Five three-byte characters are 15 bytes; the sixth would need bytes 16 to 18.
        {"id", "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5", "id",
         "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5"},
        {nullptr, nullptr, "", ""},
    };
    for (const Case& roCase : aoCases) {
        Charts()->DataResponse(roCase.szChartID, roCase.szName);
        EXPECT_STREQ(Player()->_szChartsID, roCase.szKeptID);
        EXPECT_STREQ(Player()->_szName, roCase.szKeptName);
    }
    // Saved: a new start reads the last answer back.
    Charts()->DataResponse("C-55", "Wren");
    // After Release the next Player() call builds a new instance, so the values checked below have
    // to come from storage and not from memory.
    MyPlayerDataMgr::Release();
    EXPECT_STREQ(Player()->_szChartsID, "C-55");
    EXPECT_STREQ(Player()->_szName, "Wren");
}

// The local name picks the panel: empty means the newbie panel, anything else the Facebook panel.
// The cloud name sets the flag: empty means that there is no cloud data to offer. The four cases
// are the combinations of the two.
TEST_F(MyChartsMgrTest, ALinkAnswerFillsBothCloudCopiesAndTellsThePanelThatStartedTheLink) {
    struct Case {
        const char* szLocalName;
        const char* szCloudName;
        int iPanel;
        UIRunType eCommand;
        bool bHasCloudData;
    } aoCases[] = {
        {"", "Mara", UIIndex_Newbie, UIRun_NewbieFBLinkResult, true},
        {"", "", UIIndex_Newbie, UIRun_NewbieFBLinkResult, false},
        {"Local", "Mara", UIIndex_FBItf, UIRun_FBItfLinkResult, true},
        {"Local", "", UIIndex_FBItf, UIRun_FBItfLinkResult, false},
    };
    for (const Case& roCase : aoCases) {
        CopyBoundedText(Player()->_szName, roCase.szLocalName);
        CloudRecordValues oRecord = SampleRecord();
        oRecord.strPlayerName = roCase.szCloudName;
        // Cleared for each case because two cases in a row use the same panel, and the size check
        // counts one answer only.
        Panel(roCase.iPanel)->vecCommands.clear();
        Charts()->FBLinkResponse(oRecord);
        ASSERT_EQ(Panel(roCase.iPanel)->vecCommands.size(), 1u) << roCase.szLocalName;
        EXPECT_EQ(Panel(roCase.iPanel)->vecCommands[0].eType, roCase.eCommand);
        EXPECT_EQ(Panel(roCase.iPanel)->vecCommands[0].bFlag, roCase.bHasCloudData);
    }
    // The newbie panel was last cleared before the second case and the Facebook panel before the
    // fourth. A sum of 2 therefore shows that the last two answers did not reach the newbie panel
    // as well.
    EXPECT_EQ(Panel(UIIndex_Newbie)->vecCommands.size() + Panel(UIIndex_FBItf)->vecCommands.size(),
              2u);

    // The stored record is the one from the last case. Its player name was empty and the panel was
    // told false, yet the other values are kept and _bCloudData is true.
    const ParsePlayerData& roPlayer = Player()->_oCloudData;
    EXPECT_TRUE(Player()->_bCloudData);
    EXPECT_STREQ(roPlayer.OID, "oid-4711");
    EXPECT_EQ(roPlayer.Coin, 1500);
    EXPECT_EQ(roPlayer.Diamond, 33);
    EXPECT_EQ(roPlayer.AdsOff, 1);
    EXPECT_EQ(roPlayer.TreasureGroup, 1);
    EXPECT_EQ(roPlayer.BestRecord, 88);
    EXPECT_EQ(roPlayer.FriendCount, 4);
    EXPECT_STREQ(roPlayer.ChartID, "chart-9");
    const ParsePlayerRoleAchData& roRoleAch = MyRoleAchDataMgr::GetInstance()->_oCloudData;
    EXPECT_TRUE(MyRoleAchDataMgr::GetInstance()->_bCloudData);
    EXPECT_EQ(roRoleAch.OwnRoleBits[0], 100u);
    // Word 3 covers ids 96 to 127, of which only 96 to 99 exist, so just its low four bits may
    // survive: 103 is binary 1100111 and leaves 0111, which is 7.
    EXPECT_EQ(roRoleAch.OwnRoleBits[3], 103u & 0xFu);  // no roles beyond id 99
    EXPECT_EQ(roRoleAch.AchProgress[0], 104u);
    EXPECT_EQ(roRoleAch.AchProgress[18], 122u);
    // Nothing is applied yet.
    EXPECT_STREQ(Player()->_szCloudID, "");
    EXPECT_EQ(Player()->_iCoin, 0);
}

// Feeds values outside their ranges and checks what is stored, before anything is taken over.
// Negative counts become 0, an overlong ID is cut to 10 bytes, and an unusable treasure group
// gives way to the local one.
TEST_F(MyChartsMgrTest, ACloudRecordIsCheckedWhenStored) {
    Player()->_cDestiny = 0;
    CloudRecordValues oRecord = SampleRecord();
    oRecord.iTreasureGroup = 7;
    oRecord.iBestRecord = -3;
    oRecord.iFriendCount = -1;
    oRecord.iCoin = -10;
    // The four role words come first, hence the offset of 4. Read as an unsigned 32-bit number,
    // -50 would be 4294967246, more than any key goal, so it has to be stored as 0.
    oRecord.aiRoleAch[4 + AchType_Keys] = -50;
    oRecord.strOID = "12345678901234";
    Charts()->FBLinkResponse(oRecord);
    const ParsePlayerData& roPlayer = Player()->_oCloudData;
    EXPECT_EQ(roPlayer.TreasureGroup, 0);  // the local group stays
    EXPECT_EQ(roPlayer.BestRecord, 0);
    EXPECT_EQ(roPlayer.FriendCount, 0);
    EXPECT_EQ(roPlayer.Coin, 0);
    EXPECT_STREQ(roPlayer.OID, "1234567890");
    EXPECT_EQ(MyRoleAchDataMgr::GetInstance()->_oCloudData.AchProgress[AchType_Keys], 0u);

    // Taking the record over then leaves the key achievements untouched instead of completing
    // every one of them.
    MyRoleAchDataMgr::GetInstance()->ActiveParseData();
    EXPECT_EQ(MyRoleAchDataMgr::GetInstance()->GetAchievement(24), 0);
    EXPECT_EQ(MyRoleAchDataMgr::GetInstance()->GetAchievement(25), 0);

    // With a local group of 1 the result for -1 must be 1, which tells a fallback to the local
    // value from a fixed 0. The 0 sent afterwards is a valid group and wins over the local 1.
    Player()->_cDestiny = 1;
    oRecord.iTreasureGroup = -1;
    Charts()->FBLinkResponse(oRecord);
    EXPECT_EQ(Player()->_oCloudData.TreasureGroup, 1);
    oRecord.iTreasureGroup = 0;
    Charts()->FBLinkResponse(oRecord);
    EXPECT_EQ(Player()->_oCloudData.TreasureGroup, 0);
}

// Rows are passed on as they arrive, and the finish comes as a separate third command. The
// recorded row reads position, fourth number, name, score; the leading 9 does not appear in it.
// The name is cut to 16 bytes, so the long one ends in "long l".
TEST_F(MyChartsMgrTest, RankAndListRowsGoToTheLeaderboardAndOnlyTheFinishRedraws) {
    Charts()->RankResponse(9, 12, "Ada", 230, 5);
    Charts()->ListResponse(9, 1, "Bo with a long long name", 999, 0);
    Charts()->ListFinishResponse(77);
    const auto& roCommands = Panel(UIIndex_LeaderBoard)->vecCommands;
    ASSERT_EQ(roCommands.size(), 3u);
    EXPECT_EQ(roCommands[0].eType, UIRun_AddRankRow);
    EXPECT_EQ(roCommands[0].strRow, "12 5 Ada 230");
    EXPECT_EQ(roCommands[1].eType, UIRun_AddListRow);
    EXPECT_EQ(roCommands[1].strRow, "1 0 Bo with a long l 999");
    EXPECT_EQ(roCommands[2].eType, UIRun_ListFinished);
}

TEST_F(MyChartsMgrTest, FriendScoresFillTheFriendListAndTheFinishKeepsOnlyPlayers) {
    MyFBMgr* poFB = MyFBMgr::GetInstance();
    FriendData oKnown;
    oKnown.FBID = "222";
    oKnown.FBName = "Bea";
    oKnown.PictureUrl = "https://pic.test/bea";
    poFB->SetFriendFBData(oKnown);
    // This friend has a Facebook name but gets no score below, so the PlayerName stays empty. That
    // makes the finish drop the entry for 333.
    FriendData oSilent;
    oSilent.FBID = "333";
    oSilent.FBName = "Cy";
    poFB->SetFriendFBData(oSilent);

    Charts()->GetFriendDataResponse("222", "BeaPlays", 71);
    // No Facebook entry exists for 444, so the score answer creates one; FBName stays empty and
    // the entry still survives the finish because it has a PlayerName.
    Charts()->GetFriendDataResponse("444", "Dee", 5);
    EXPECT_TRUE(
        log.contains("MyChartsMgr::GetFriendDataResponse fbID = 222, PlayerName = BeaPlays, "
                     "BestRecord = 71"));
    EXPECT_TRUE(Panel(UIIndex_Friend)->vecCommands.empty());
    Charts()->GetFriendDataFinishResponse();

    std::vector<FriendData> vecFriends = poFB->GetFriendDataList();
    ASSERT_EQ(vecFriends.size(), 2u);
    // Both sources meet under the same FBID: the name and picture set from Facebook must survive
    // the score answer, which brings only PlayerName and BestRecord.
    EXPECT_EQ(vecFriends[0].FBID, "222");
    EXPECT_EQ(vecFriends[0].FBName, "Bea");
    EXPECT_EQ(vecFriends[0].PictureUrl, "https://pic.test/bea");
    EXPECT_EQ(vecFriends[0].PlayerName, "BeaPlays");
    EXPECT_EQ(vecFriends[0].BestRecord, 71);
    EXPECT_EQ(vecFriends[1].FBID, "444");
    EXPECT_EQ(vecFriends[1].FBName, "");
    ASSERT_EQ(Panel(UIIndex_Friend)->vecCommands.size(), 1u);
    EXPECT_EQ(Panel(UIIndex_Friend)->vecCommands[0].eType, UIRun_FriendRefresh);
    EXPECT_TRUE(log.contains("MyChartsMgr::GetFriendDataFinishResponse"));
}

TEST_F(MyChartsMgrTest, LocalRequestsAnswerThemselvesWithoutTheJavaSide) {
    Player()->_bAdOn = false;
    Player()->_bTavoLink = false;
    Charts()->AdOnRequest();
    Charts()->TavoLinkOnRequest();
    Charts()->InitCallbackData();
    EXPECT_TRUE(Player()->_bAdOn);
    EXPECT_TRUE(Player()->_bTavoLink);
    // Zero switches the flag off and any other number counts as on, as -2 shows.
    Charts()->AdOnResponse(0);
    EXPECT_FALSE(Player()->_bAdOn);
    Charts()->AdOnResponse(-2);
    EXPECT_TRUE(Player()->_bAdOn);
    EXPECT_TRUE(javaSide.calls.empty());
}

// Calls the natives from another thread, as Java may do, and checks that they only queue their
// work. All seven answers have to be applied within one frame and in the order they were sent.
TEST_F(MyChartsMgrTest, NativeAnswersFromAnotherThreadArriveAtTheStartOfTheNextFrame) {
    runEmptyScene();
    CopyBoundedText(Player()->_szName, "Local");
    std::thread oJavaThread([] {
        JniItfNatives::J2CGetData("C-1", "FromJava");
        JniItfNatives::J2CGetRank(0, 3, nullptr, 40, 2);
        JniItfNatives::J2CGetList(0, 4, "Eve", 30, 1);
        JniItfNatives::J2CGetListFinish(0);
        JniItfNatives::J2CFBLinkResponse(SampleRecord());
        JniItfNatives::J2CGetFriendDataResponse("555", "Fay", 9);
        JniItfNatives::J2CGetFriendDataFinishResponse();
    });
    oJavaThread.join();
    // The thread has ended, so every native has returned, and still nothing has changed; the work
    // waits for the frame.
    EXPECT_STREQ(Player()->_szName, "Local");
    EXPECT_TRUE(Panel(UIIndex_LeaderBoard)->vecCommands.empty());
    stepFrames(1);
    EXPECT_STREQ(Player()->_szName, "FromJava");
    EXPECT_STREQ(Player()->_szChartsID, "C-1");
    ASSERT_EQ(Panel(UIIndex_LeaderBoard)->vecCommands.size(), 3u);
    // The rank answer carried a null name, which becomes an empty text; that is why two spaces
    // stand between 2 and 40.
    EXPECT_EQ(Panel(UIIndex_LeaderBoard)->vecCommands[0].strRow, "3 2  40");
    // The link answer came after the chart answer gave the player a name.
    ASSERT_EQ(Panel(UIIndex_FBItf)->vecCommands.size(), 1u);
    EXPECT_TRUE(Panel(UIIndex_FBItf)->vecCommands[0].bFlag);
    ASSERT_EQ(Panel(UIIndex_Friend)->vecCommands.size(), 1u);
    EXPECT_EQ(MyFBMgr::GetInstance()->GetFriendDataList().at(0).PlayerName, "Fay");
}

// FBLinkResponse only stores the record; ActiveParseData applies it and then sends the cloud chart
// ID and name to Java. The Facebook ID is taken from MyFBMgr and cut from 24 digits to 20.
TEST_F(MyChartsMgrTest, TakingOverTheCloudRecordRegistersItsChartAndTheFacebookId) {
    MyFBMgr::GetInstance()->_strUserID = "123456789012345678901234";
    Charts()->FBLinkResponse(SampleRecord());
    Player()->ActiveParseData();
    EXPECT_STREQ(Player()->_szCloudID, "oid-4711");
    EXPECT_STREQ(Player()->_szFBID, "12345678901234567890");
    EXPECT_EQ(javaSide.calls,
              (std::vector<std::string>{"C2JInitData (Ljava/lang/String;Ljava/lang/String;)Z "
                                        "\"chart-9\",\"Mara\""}));
}

}  // namespace
