// The desktop's Java side behind the game's bridges: requests by their exact names and
// signatures, answers at the next frame, and the services kept in the data directory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/Platform/MyPlatformInterface.h"
#include "platform/desktop/DesktopJniItf.h"
#include "tests/Platform/PlatformFixture.h"

namespace {

MyPlayerDataMgr* Player() {
    return MyPlayerDataMgr::GetInstance();
}

MyChartsMgr* Charts() {
    return MyChartsMgr::GetInstance();
}

// Counts instead of setting a flag, so a completion delivered twice would show.
class CountingVideos : public PlatformVideoAdDelegate {
  public:
    void onVideoAdCompleted() override { ++iCompleted; }
    int iCompleted = 0;
};

// Start can be called again in the middle of a test to imitate a restart: the Java side is rebuilt
// on the same database file, while the game's managers keep what they have in memory. Whatever a
// test then reads from the services must have come from the file.
class DesktopJniItfTest : public PlatformFixture {
  protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        runEmptyScene();
        Start();
    }
    void TearDown() override {
        _poJava.reset();
        PlatformFixture::TearDown();
    }
    std::string DatabasePath() const { return dataDir() + "/services.sqlite"; }
    // A new start of the Java side on the same data directory.
    void Start(bool bOnline = true) {
        // Destroys the old object before the new one is built. Assigning straight away would
        // construct the second while the first still had the same database open.
        _poJava.reset();
        DesktopJniItf::Settings oSettings;
        oSettings.databasePath = DatabasePath();
        oSettings.version = "1.0.0";
        oSettings.networkLinked = bOnline;
        _poJava = std::make_unique<DesktopJniItf>(oSettings);
        JniItfBridge::SetBinding(_poJava.get());
    }
    // The rows of the last board the panel got, "place role name record" each.
    std::vector<std::string> BoardRows() {
        std::vector<std::string> vecRows;
        for (const RecordingPanel::Command& roCommand : Panel(UIIndex_LeaderBoard)->vecCommands) {
            if (roCommand.eType == UIRun_ListFinished)
                vecRows.push_back("finished");
            else
                vecRows.push_back(roCommand.strRow);
        }
        // Clearing makes each call return just what arrived since the last one. That is how a test
        // can check that a request has no answer yet and then read the full answer one frame
        // later.
        Panel(UIIndex_LeaderBoard)->vecCommands.clear();
        return vecRows;
    }
    // Fills the first two arguments of UpdateScore with the same floor count, so a test needs one
    // number per run.
    void PlayRun(int iFloors, int iRescued, int iRoleID) {
        Charts()->UpdateScore(iFloors, iFloors, iRescued, iRoleID);
    }

    std::unique_ptr<DesktopJniItf> _poJava;
};

// Sends the requests through the game's own bridge code and then looks for the log line that a
// failed method lookup leaves. A name or signature that differs on either side therefore fails
// here, even where the request returns nothing.
TEST_F(DesktopJniItfTest, EveryRequestOfTheGameHasItsMethod) {
    MyPlatformInterface* poPlatform = MyPlatformInterface::GetInstance();
    poPlatform->PrepareAd();
    poPlatform->ShowAdBanner(true);
    poPlatform->ShowAdBanner(false);
    poPlatform->ShowAd();
    poPlatform->ShowVideoAd();
    poPlatform->ShowLeaderBoard();
    poPlatform->UpdateLeaderboardScore(5);
    poPlatform->ShareToFB(5);
    poPlatform->ShareToTwitter(42);
    poPlatform->OpenUrlWithUIWebView("https://example.test/page");
    char szVersion[260] = {};
    poPlatform->GetAppVersion(szVersion, sizeof(szVersion));
    EXPECT_TRUE(poPlatform->IsNetworkLink());
    Charts()->InitData("", "Nell");
    PlayRun(3, 1, 2);
    Charts()->RankRequest(1);
    Charts()->FBLink("fb-1");
    // The answer to the link above arrives with the next frame, and none is stepped here. The
    // upload needs a record id, so the one that the first link in a fresh store creates is written
    // in by hand.
    CopyBoundedText(Player()->_szCloudID, "C000000001");
    EXPECT_TRUE(Charts()->UploadLocalData());
    Charts()->GetFriendData("fb-2");
    Charts()->LogConsume(30);
    EXPECT_FALSE(log.contains("jni function null")) << log.lines().size();
    EXPECT_FALSE(log.contains("do not fit"));
    EXPECT_STREQ(szVersion, "1.0.0");
    for (const char* szLine :
         {"desktop ads: ads loaded", "desktop ads: banner shown", "desktop ads: banner hidden",
          "desktop ads: interstitial shown", "desktop share: Twitter post of 42 floors",
          "desktop services: role 30 bought with diamonds"})
        EXPECT_TRUE(log.contains(szLine)) << szLine;
    // The same name with another signature is not the game's method.
    EXPECT_FALSE(_poJava->CallStaticMethod("ShareToTwitter", "(Ljava/lang/String;)V",
                                           {JavaValue::String("x")}, nullptr));
    // Name and signature are right this time, but the argument list is empty while "(I)V" takes
    // one int, so the call is refused.
    EXPECT_FALSE(_poJava->CallStaticMethod("ShareToTwitter", "(I)V", {}, nullptr));
}

TEST_F(DesktopJniItfTest, ARewardedVideoCompletesAtTheNextFrame) {
    CountingVideos oVideos;
    MyPlatformInterface::GetInstance()->SetVideoAdDelegate(&oVideos);
    MyPlatformInterface::GetInstance()->ShowVideoAd();
    // The showing is logged inside the call, while the completion waits for the frame, so the
    // delegate is not called back from within its own request.
    EXPECT_TRUE(log.contains("desktop ads: rewarded video shown and watched to the end"));
    EXPECT_EQ(oVideos.iCompleted, 0);
    stepFrames(1);
    EXPECT_EQ(oVideos.iCompleted, 1);
}

TEST_F(DesktopJniItfTest, TheChartEntryIsMadeOnceAndKeptAcrossStarts) {
    Charts()->InitData("", "Nell");
    EXPECT_STREQ(Player()->_szName, "");
    stepFrames(1);
    EXPECT_STREQ(Player()->_szName, "Nell");
    EXPECT_STREQ(Player()->_szChartsID, "L000000001");
    // The main scene registers the known entry again at every start.
    Start();
    // A known id renames the entry instead of making another: the id stays L000000001 and the name
    // changes to Nell2.
    Charts()->InitData(Player()->_szChartsID, "Nell2");
    stepFrames(1);
    EXPECT_STREQ(Player()->_szChartsID, "L000000001");
    EXPECT_STREQ(Player()->_szName, "Nell2");
}

// Board 1 ranks the best run, board 2 the sum of floors and board 3 the sum of rescues. Nell's
// runs give 25, 10 + 25 + 4 = 39 and 2 + 1 + 6 = 9; Ossi's give 12, 12 + 11 = 23 and 12 + 0 = 12,
// which puts Ossi first on board 3. The role shown is that of the latest run, so Nell has 3 and
// not the 7 of her best run.
TEST_F(DesktopJniItfTest, TheThreeBoardsComeFromTheRecordedScores) {
    // Runs before the player had a name count for the entry named later.
    PlayRun(10, 2, 1);
    Charts()->InitData("", "Nell");
    PlayRun(25, 1, 7);
    PlayRun(4, 6, 3);
    // A second player on this machine.
    _poJava->getStore().registerChart("", "Ossi");
    // An empty id made a new entry above, and the scores recorded from here on count for that one.
    PlayRun(12, 12, 5);
    PlayRun(11, 0, 5);
    stepFrames(1);

    struct Case {
        int iBoard;
        std::vector<std::string> vecRows;
    } aoCases[] = {
        {1, {"1 3 Nell 25", "2 5 Ossi 12", "finished"}},
        {2, {"1 3 Nell 39", "2 5 Ossi 23", "finished"}},
        {3, {"1 5 Ossi 12", "2 3 Nell 9", "finished"}},
    };
    for (const Case& roCase : aoCases) {
        Charts()->RankRequest(roCase.iBoard);
        EXPECT_TRUE(BoardRows().empty());
        stepFrames(1);
        EXPECT_EQ(BoardRows(), roCase.vecRows) << "board " << roCase.iBoard;
    }
    // The same rows after a restart show that the board is read from the database and not from
    // memory.
    Start();
    Charts()->RankRequest(1);
    stepFrames(1);
    EXPECT_EQ(BoardRows(), aoCases[0].vecRows);
}

TEST_F(DesktopJniItfTest, ThePlayerBeyondTheListedRowsStillSeesTheirPlace) {
    DesktopServiceStore& roStore = _poJava->getStore();
    // The scores fall from 100 for P0 to 79 for P21, so P19 in place 20 has 81. With 22 players
    // ahead, the last one comes 23rd; P20 and P21 are left out, and the list jumps from place 20
    // to 23.
    for (int i = 0; i < 22; ++i) {
        roStore.registerChart("", "P" + std::to_string(i));
        roStore.recordScore(100 - i, 0, 1);
    }
    roStore.registerChart("", "Me");
    roStore.recordScore(1, 0, 2);
    Charts()->RankRequest(1);
    stepFrames(1);
    std::vector<std::string> vecRows = BoardRows();
    // The first twenty rows, the player's own row, the end of the list.
    ASSERT_EQ(vecRows.size(), 22u);
    EXPECT_EQ(vecRows[0], "1 1 P0 100");
    EXPECT_EQ(vecRows[19], "20 1 P19 81");
    EXPECT_EQ(vecRows[20], "23 2 Me 1");
    EXPECT_EQ(vecRows[21], "finished");
}

// Follows one account through link, upload, restart and second link. The flag in the panel's
// command tells whether the record already had data: false for the new one, true after the upload.
// The expected role bits are 6 because roles 1 and 2 set bits 1 and 2, and 2 + 4 = 6.
TEST_F(DesktopJniItfTest, CloudRecordsAreFoundByFacebookIdAndKeepTheUploads) {
    CopyBoundedText(Player()->_szName, "Nell");
    Charts()->FBLink("fb-100");
    stepFrames(1);
    // A new record: no cloud data yet, the local data stays and adopts the record's id.
    ASSERT_EQ(Panel(UIIndex_FBItf)->vecCommands.size(), 1u);
    EXPECT_FALSE(Panel(UIIndex_FBItf)->vecCommands[0].bFlag);
    Player()->ActiveLocalData();
    EXPECT_STREQ(Player()->_szCloudID, "C000000001");
    Player()->_iCoin = 640;
    Player()->_iBestRecord = 31;
    EXPECT_TRUE(Charts()->UploadLocalData());

    // Another start, the same account: the record comes back with the uploaded values.
    Start();
    // Drops the command of the first link, so the count of 1 below belongs to the second.
    Panel(UIIndex_FBItf)->vecCommands.clear();
    Charts()->FBLink("fb-100");
    stepFrames(1);
    ASSERT_EQ(Panel(UIIndex_FBItf)->vecCommands.size(), 1u);
    EXPECT_TRUE(Panel(UIIndex_FBItf)->vecCommands[0].bFlag);
    EXPECT_STREQ(Player()->_oCloudData.OID, "C000000001");
    EXPECT_STREQ(Player()->_oCloudData.PlayerName, "Nell");
    EXPECT_EQ(Player()->_oCloudData.Coin, 640);
    EXPECT_EQ(Player()->_oCloudData.BestRecord, 31);
    // Roles 1 and 2 of a first start.
    EXPECT_EQ(MyRoleAchDataMgr::GetInstance()->_oCloudData.OwnRoleBits[0], 6u);

    // Another account is another record.
    Charts()->FBLink("fb-200");
    stepFrames(1);
    EXPECT_STREQ(Player()->_oCloudData.OID, "C000000002");
    // An empty name shows that the second account got a blank record and not a copy of Nell's.
    EXPECT_STREQ(Player()->_oCloudData.PlayerName, "");
}

TEST_F(DesktopJniItfTest, FriendScoresComeFromTheCloudRecordsOfPlayingFriends) {
    DesktopServiceStore& roStore = _poJava->getStore();
    for (auto oFriend : {std::make_pair("f1", "Ada"), std::make_pair("f2", "Bo")}) {
        CloudRecordValues oRecord = roStore.linkCloud(oFriend.first);
        oRecord.strPlayerName = oFriend.second;
        // The second character of the id tells the two friends apart: "f1" gets 17 and "f2" gets
        // 29.
        oRecord.iBestRecord = oFriend.first[1] == '1' ? 17 : 29;
        roStore.storeCloud(oRecord);
    }
    roStore.linkCloud("f3");  // linked, never played: no name
    // The ids are joined with semicolons and deliberately out of order. The unknown id and the
    // record without a name drop out, and the other two come back sorted by id, f1 before f2.
    Charts()->GetFriendData("f2;nobody;f3;f1");
    stepFrames(1);
    std::vector<FriendData> vecFriends = MyFBMgr::GetInstance()->GetFriendDataList();
    ASSERT_EQ(vecFriends.size(), 2u);
    EXPECT_EQ(vecFriends[0].FBID, "f1");
    EXPECT_EQ(vecFriends[0].PlayerName, "Ada");
    EXPECT_EQ(vecFriends[0].BestRecord, 17);
    EXPECT_EQ(vecFriends[1].FBID, "f2");
    EXPECT_EQ(vecFriends[1].BestRecord, 29);
    ASSERT_EQ(Panel(UIIndex_Friend)->vecCommands.size(), 1u);
    EXPECT_EQ(Panel(UIIndex_Friend)->vecCommands[0].eType, UIRun_FriendRefresh);
}

TEST_F(DesktopJniItfTest, OfflineTheNetworkIsDownAndTheServicesDoNotAnswer) {
    Start(false);
    EXPECT_FALSE(MyPlatformInterface::GetInstance()->IsNetworkLink());
    Charts()->InitData("", "Nell");
    Charts()->RankRequest(1);
    Charts()->FBLink("fb-1");
    // One frame more than an answer takes when online, so a late one would still be noticed.
    stepFrames(2);
    EXPECT_STREQ(Player()->_szName, "");
    EXPECT_TRUE(Panel(UIIndex_LeaderBoard)->vecCommands.empty());
    EXPECT_TRUE(Panel(UIIndex_FBItf)->vecCommands.empty());
    EXPECT_TRUE(log.contains("desktop services: offline, C2JGetRank gets no answer"));
}

// Each round fills a working database, closes it, damages the file in one way and starts again.
// The start must report the damage, move the file aside and go on with an empty store, so the game
// keeps its services and loses only the records.
TEST_F(DesktopJniItfTest, ADamagedDatabaseIsSetAsideAndAFreshOneStarts) {
    const std::string strPath = DatabasePath();
    struct Case {
        const char* szWhat;
        std::function<void()> oDamage;
    } aoCases[] = {
        {"not a database",
         [&] { std::ofstream(strPath, std::ios::binary | std::ios::trunc) << "garbage garbage"; }},
        {"cut short",
         [&] {
             // Keeps the first half with SQLite's file header, so the file still begins like a
             // database and the loss shows only further in.
             std::filesystem::resize_file(strPath, std::filesystem::file_size(strPath) / 2 + 1);
         }},
        {"another program's tables",
         [&] {
             // A valid SQLite file whose charts table has other columns, so being able to open the
             // file is not enough to accept it.
             std::filesystem::remove(strPath);
             sqlite3* poDb = nullptr;
             sqlite3_open(strPath.c_str(), &poDb);
             sqlite3_exec(poDb, "CREATE TABLE charts (x INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(poDb);
         }},
    };
    for (const Case& roCase : aoCases) {
        Charts()->InitData("", "Nell");
        PlayRun(9, 1, 1);
        stepFrames(1);
        // Closes the database first, so the damage is done to a finished file that nobody holds
        // open.
        _poJava.reset();
        roCase.oDamage();
        // Leaves only the messages of the coming start, so a report from an earlier round cannot
        // satisfy the check.
        log.clear();
        Start();
        EXPECT_TRUE(log.contains("cannot be read")) << roCase.szWhat;
        EXPECT_TRUE(_poJava->getStore().wasReset()) << roCase.szWhat;
        EXPECT_TRUE(std::filesystem::exists(strPath + ".damaged")) << roCase.szWhat;
        // The fresh database serves at once.
        Charts()->RankRequest(1);
        stepFrames(1);
        // The end marker alone means an empty board: the run played before the damage is gone.
        EXPECT_EQ(BoardRows(), (std::vector<std::string>{"finished"})) << roCase.szWhat;
        Panel(UIIndex_LeaderBoard)->vecCommands.clear();
    }
}

}  // namespace
