// The JNI binding in a real JVM: the JniItf class of this folder is compiled by the build, the
// test starts a JVM from the JDK, binds the game to the class and checks every request and
// every native answer of the ads, share, ranking and cloud bridges.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/Platform/MyPlatformInterface.h"
#include "platform/android/JniItfBinding.h"
#include "platform/android/JniItfNativeMethods.h"
#include "tests/Platform/PlatformFixture.h"
#include "tests/platform/android/TestJvm.h"

namespace {

// JNI lookups take the class name with slashes, not dots.
const char* const kJniItf = "org/cryptrail/test/JniItf";

JavaVM* TheVM() {
    return TestJvm();
}

// A JNIEnv belongs to one thread, so it is asked for at each use instead of being kept. GetEnv
// leaves null on a thread that is not attached to the JVM; the test thread is attached because it
// started it.
JNIEnv* Env() {
    JNIEnv* poEnv = nullptr;
    TheVM()->GetEnv(reinterpret_cast<void**>(&poEnv), JNI_VERSION_1_6);
    return poEnv;
}

// One binding for the process: natives are registered once on the class.
JniItfBinding* TheBinding() {
    // release() gives up ownership, so the binding lives until the process ends and its destructor
    // does not run. A failed create is remembered as null too, which SetUp turns into a failure of
    // each test.
    static JniItfBinding* poBinding = JniItfBinding::create(TheVM(), kJniItf).release();
    return poBinding;
}

// Puts the real binding under the bridge for each test and takes it away again. Tests call the
// game's managers and read what Java recorded through TakeCalls, or make Java call the natives
// through Send and step a frame to see the effect.
class JniItfJvmTest : public PlatformFixture {
  protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ASSERT_NE(TheVM(), nullptr) << "the JVM did not start";
        ASSERT_NE(TheBinding(), nullptr);
        JniItfBridge::SetBinding(TheBinding());
        _oClass = Env()->FindClass(kJniItf);
        ASSERT_NE(_oClass, nullptr);
        // The Java record is static and outlives a test, so whatever an earlier test left is
        // dropped here.
        TakeCalls();
        runEmptyScene();
    }
    // The Java statics are shared by all tests of the process, so the ones that tests change go
    // back to their defaults. This must come before the local reference is deleted, since the
    // setters use _oClass.
    void TearDown() override {
        JniItfBridge::SetBinding(nullptr);
        SetStatic("throwOnShowAd", false);
        SetStatic("network", true);
        SetVersion("3.1.4");
        Env()->DeleteLocalRef(_oClass);
        EXPECT_FALSE(Env()->ExceptionCheck());
        PlatformFixture::TearDown();
    }

    // What the Java side recorded since the last look, one call a line.
    std::vector<std::string> TakeCalls() {
        jmethodID oTake = Env()->GetStaticMethodID(_oClass, "takeCalls", "()Ljava/lang/String;");
        auto oText = static_cast<jstring>(Env()->CallStaticObjectMethod(_oClass, oTake));
        std::string strAll = readJavaString(Env(), oText);
        Env()->DeleteLocalRef(oText);
        std::vector<std::string> vecCalls;
        std::size_t uStart = 0;
        // An empty record gives no calls, not one empty call. With "A()\nB()", 7 characters long,
        // the first round takes 0 to 3 and moves to 4, the second takes 4 to 7 and moves to 8,
        // which ends the loop.
        while (!strAll.empty() && uStart <= strAll.size()) {
            std::size_t uEnd = strAll.find('\n', uStart);
            if (uEnd == std::string::npos)
                uEnd = strAll.size();
            vecCalls.push_back(strAll.substr(uStart, uEnd - uStart));
            uStart = uEnd + 1;
        }
        return vecCalls;
    }
    void SetStatic(const char* szField, bool bValue) {
        jfieldID oField = Env()->GetStaticFieldID(_oClass, szField, "Z");
        Env()->SetStaticBooleanField(_oClass, oField, bValue ? JNI_TRUE : JNI_FALSE);
    }
    void SetVersion(const char* szVersion) {
        jfieldID oField = Env()->GetStaticFieldID(_oClass, "version", "Ljava/lang/String;");
        // A null version is stored as a Java null, which is a different case from an empty string.
        jstring oText = szVersion ? newJavaString(Env(), szVersion) : nullptr;
        Env()->SetStaticObjectField(_oClass, oField, oText);
        if (oText)
            Env()->DeleteLocalRef(oText);
    }
    // Runs a helper of the Java class that calls the natives, with string arguments.
    void Send(const char* szMethod, const char* szSignature,
              std::vector<const char*> vecTexts = {}) {
        // The number and kind of texts must fit the signature, because JNI does not check them.
        // Only object arguments can be passed this way.
        jmethodID oMethod = Env()->GetStaticMethodID(_oClass, szMethod, szSignature);
        ASSERT_NE(oMethod, nullptr) << szMethod;
        std::vector<jvalue> vecArgs(vecTexts.size());
        for (std::size_t i = 0; i < vecTexts.size(); ++i)
            vecArgs[i].l = vecTexts[i] ? newJavaString(Env(), vecTexts[i]) : nullptr;
        // The A form takes its arguments as an array, so one helper serves signatures of different
        // lengths.
        Env()->CallStaticVoidMethodA(_oClass, oMethod, vecArgs.data());
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_FALSE(Env()->ExceptionCheck()) << szMethod;
        for (jvalue& roArg : vecArgs)
            if (roArg.l)
                Env()->DeleteLocalRef(roArg.l);
    }

    jclass _oClass = nullptr;
};

// Makes the requests in a fixed order and compares the whole record at once, so a missing, extra,
// swapped or reordered call fails, and so does a changed argument.
TEST_F(JniItfJvmTest, EveryRequestReachesItsJavaMethodWithItsArguments) {
    MyPlatformInterface* poPlatform = MyPlatformInterface::GetInstance();
    MyChartsMgr* poCharts = MyChartsMgr::GetInstance();
    poPlatform->PrepareAd();
    poPlatform->ShowAdBanner(true);
    poPlatform->ShowAd();
    poPlatform->ShowVideoAd();
    poPlatform->ShowLeaderBoard();
    poPlatform->UpdateLeaderboardScore(321);
    poPlatform->ShareToFB(12);
    poPlatform->ShareToTwitter(57);
    // The number after # in the record counts whole characters: 15 + 1 + 1 = 17. UTF-16 units
    // would give 18, as the last character takes two, and UTF-8 bytes would give 21.
    poPlatform->OpenUrlWithUIWebView("https://x.test/\xC3\xA9\xF0\x9F\x98\x80");
    char szVersion[260] = {};
    poPlatform->GetAppVersion(szVersion, sizeof(szVersion));
    EXPECT_TRUE(poPlatform->IsNetworkLink());
    poCharts->InitData("", "Nell");
    poCharts->UpdateScore(41, 41, 6, 12);
    poCharts->RankRequest(3);
    poCharts->FBLink("10203040");
    ParsePlayerData oPlayer;
    // Zeroes the fields that are not set below, so nothing undefined crosses to Java.
    std::memset(&oPlayer, 0, sizeof(oPlayer));
    CopyBoundedText(oPlayer.OID, "OID77");
    CopyBoundedText(oPlayer.PlayerName, "Zo\xC3\xAB");
    oPlayer.Coin = 250;
    oPlayer.Diamond = 7;
    oPlayer.AdsOff = 1;
    oPlayer.TreasureGroup = 1;
    oPlayer.BestRecord = 64;
    oPlayer.FriendCount = 2;
    CopyBoundedText(oPlayer.ChartID, "C123");
    // The top bit is set on purpose: Java has no unsigned int, so the same 32 bits show up there
    // as -2147483648.
    ParsePlayerRoleAchData oRoleAch = {{1, 2, 3, 0x80000000u}, {}};
    // Each counter gets its own value, 10 up to 28 for the 19 types, so a shifted or swapped
    // argument shows in the record.
    for (int i = 0; i < ParsePlayerRoleAchData::_ACH_TYPE_COUNT; ++i)
        oRoleAch.AchProgress[i] = static_cast<std::uint32_t>(10 + i);
    poCharts->UploadData(&oPlayer, &oRoleAch);
    poCharts->GetFriendData("11;22");
    poCharts->LogConsume(27);

    EXPECT_EQ(
        TakeCalls(),
        (std::vector<std::string>{
            "PrepareAd()", "ShowAdBanner(true)", "ShowAd()", "ShowVideoAd()", "ShowLeaderboard()",
            "UpdateLeaderboardScore(321)", "ShareToFB(12)", "ShareToTwitter(57)",
            // 15 plain characters, an accented letter and one beyond the first plane.
            "OpenUrlWithUIWebView(\"https://x.test/\xC3\xA9\xF0\x9F\x98\x80\"#17)",
            "GetAppVersion()", "C2JIsNetworkLink()", "C2JInitData(\"\"#0,\"Nell\"#4)",
            "C2JUpdateScore(41,41,6,12)", "C2JGetRank(3)", "C2JFBLink(\"10203040\"#8)",
            "C2JUploadData(\"OID77\"#5,\"Zo\xC3\xAB\"#3,250,7,true,1,64,2,\"C123\"#4,"
            "1,2,3,-2147483648,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28)",
            "C2JGetFriendData(\"11;22\"#5)", "C2JLogConsume(27)"}));
    EXPECT_STREQ(szVersion, "3.1.4");
    // The bridge logs a line when a method is not found or a call fails, so their absence shows
    // that each request went through.
    EXPECT_FALSE(log.contains("jni function null"));
    EXPECT_FALSE(log.contains("jni:"));
}

TEST_F(JniItfJvmTest, TheVersionAndTheNetworkStateComeBackFromJava) {
    MyPlatformInterface* poPlatform = MyPlatformInterface::GetInstance();
    struct Case {
        const char* szJava;
        const char* szShown;
    } aoCases[] = {
        {"2.0 \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", "2.0 \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"},
        {nullptr, ""},  // a null Java string reads as empty
    };
    for (const Case& roCase : aoCases) {
        SetVersion(roCase.szJava);
        char szVersion[260];
        // Filled with junk so that the null case passes only if an empty text is really written.
        // The zero in the last byte keeps the comparison inside the buffer if nothing is.
        std::memset(szVersion, 'x', sizeof(szVersion));
        szVersion[259] = '\0';
        poPlatform->GetAppVersion(szVersion, sizeof(szVersion));
        EXPECT_STREQ(szVersion, roCase.szShown);
    }
    // Both states are read, so an answer that is fixed or remembered from the first call would
    // fail.
    SetStatic("network", false);
    EXPECT_FALSE(poPlatform->IsNetworkLink());
    SetStatic("network", true);
    EXPECT_TRUE(poPlatform->IsNetworkLink());
}

TEST_F(JniItfJvmTest, AThrowingMethodIsLoggedAndClearedAndTheNextCallWorks) {
    SetStatic("throwOnShowAd", true);
    MyPlatformInterface::GetInstance()->ShowAd();
    // A pending exception would make nearly every later JNI call on this thread invalid, so it has
    // to be cleared before ShowAd returns.
    EXPECT_FALSE(Env()->ExceptionCheck());
    EXPECT_TRUE(log.contains("java.lang.IllegalStateException: no ad loaded"));
    MyPlatformInterface::GetInstance()->ShareToTwitter(3);
    // ShowAd is in the record although it threw: the call did reach Java, and the one after it was
    // not disturbed.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"ShowAd()", "ShareToTwitter(3)"}));
}

TEST_F(JniItfJvmTest, AMissingMethodOrAWrongSignatureIsNeverFatal) {
    JavaValue oResult;
    // A failed lookup leaves a NoSuchMethodError pending in the JVM. The binding has to log it,
    // clear it and report false.
    EXPECT_FALSE(TheBinding()->CallStaticMethod("NoSuchMethod", "()V", {}, &oResult));
    EXPECT_FALSE(Env()->ExceptionCheck());
    EXPECT_TRUE(log.contains("java.lang.NoSuchMethodError"));
    // JNI finds a method by name and signature together, so a known name with the wrong signature
    // fails like an unknown one.
    EXPECT_FALSE(TheBinding()->CallStaticMethod("ShowAd", "(I)V", {JavaValue::Int(1)}, nullptr));
    EXPECT_FALSE(Env()->ExceptionCheck());
    // Arguments that do not fit the signature are refused before Java is reached.
    EXPECT_FALSE(TheBinding()->CallStaticMethod("ShareToTwitter", "(I)V", {}, nullptr));
    // The count fits here but the kind does not: a string is offered where the signature wants an
    // int.
    EXPECT_FALSE(TheBinding()->CallStaticMethod("ShareToTwitter", "(I)V", {JavaValue::String("7")},
                                                nullptr));
    // None of the four calls above may have left a trace in Java.
    EXPECT_TRUE(TakeCalls().empty());

    // A class without the game's methods: every request logs its line and nothing breaks.
    std::unique_ptr<JniItfBinding> poBare =
        JniItfBinding::create(TheVM(), "org/cryptrail/test/BareJniItf");
    ASSERT_NE(poBare, nullptr);
    // The bare class takes none of the natives, and yet the binding is created.
    EXPECT_EQ(poBare->getRegisteredNativeCount(), 0);
    JniItfBridge::SetBinding(poBare.get());
    // Clears the lines of the first half, so those found below come from the bare class.
    log.clear();
    MyPlatformInterface::GetInstance()->ShowVideoAd();
    // Without a Java method to ask, the answer falls back to no network.
    EXPECT_FALSE(MyPlatformInterface::GetInstance()->IsNetworkLink());
    MyChartsMgr::GetInstance()->RankRequest(2);
    EXPECT_FALSE(Env()->ExceptionCheck());
    EXPECT_TRUE(log.contains("jni function null, funcion = ShowVideoAd"));
    EXPECT_TRUE(log.contains("MyPlatformInterface::IsNetworkLink jni function null"));
    EXPECT_TRUE(log.contains("jni function null, funcion = C2JGetRank"));
    // The bridge holds a plain pointer, so it must be moved back to the shared binding before the
    // bare one is destroyed.
    JniItfBridge::SetBinding(TheBinding());
    poBare.reset();

    // An unknown class gives no binding at all, and the exception of the failed class lookup must
    // not stay pending.
    EXPECT_EQ(JniItfBinding::create(TheVM(), "org/cryptrail/test/Nowhere"), nullptr);
    EXPECT_FALSE(Env()->ExceptionCheck());
}

TEST_F(JniItfJvmTest, EveryNativeIsRegisteredOnTheConfiguredClass) {
    EXPECT_EQ(TheBinding()->getRegisteredNativeCount(), getJniItfNativeCount());
    // The fixed number catches a native added to or lost from the table, which the comparison
    // above would miss because both sides change together.
    EXPECT_EQ(getJniItfNativeCount(), 9);
}

// A delegate counting the ad notifications.
class CountingAds : public PlatformAdDelegate, public PlatformVideoAdDelegate {
  public:
    // One object serves as both delegates, so each kind of notification has its own counter and a
    // mix-up between them shows.
    void onAdClick() override { ++iClicks; }
    void onAdClose() override {}
    void onVideoAdCompleted() override { ++iVideos; }
    int iClicks = 0, iVideos = 0;
};

TEST_F(JniItfJvmTest, TheAdNotificationsReachTheDelegatesAtTheNextFrame) {
    CountingAds oAds;
    MyPlatformInterface::GetInstance()->SetAdDelegate(&oAds);
    MyPlatformInterface::GetInstance()->SetVideoAdDelegate(&oAds);
    Send("sendAdNotes", "()V");
    // The counters only go up, so a sum of 0 means neither delegate was called from inside the
    // native.
    EXPECT_EQ(oAds.iClicks + oAds.iVideos, 0);
    stepFrames(1);
    EXPECT_EQ(oAds.iClicks, 1);
    EXPECT_EQ(oAds.iVideos, 1);
}

TEST_F(JniItfJvmTest, TheChartAnswerKeeps16BytesOfTheNameAndSaves) {
    Send("sendGetData", "(Ljava/lang/String;Ljava/lang/String;)V",
         {"CH-0123456789", "TwentyCharacterName!"});
    stepFrames(1);
    EXPECT_STREQ(MyPlayerDataMgr::GetInstance()->_szName, "TwentyCharacterN");
    // The chart id is cut as well: of its 13 characters the first 10 stay.
    EXPECT_STREQ(MyPlayerDataMgr::GetInstance()->_szChartsID, "CH-0123456");
    // Five two-byte letters and a three-byte one: the last would cross byte 16.
    Send("sendGetData", "(Ljava/lang/String;Ljava/lang/String;)V",
         {nullptr, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x82\xAC"});
    stepFrames(1);
    // The seven accented letters take 14 bytes and the euro sign would end at byte 17, so it is
    // dropped whole instead of being split.
    EXPECT_STREQ(MyPlayerDataMgr::GetInstance()->_szName,
                 "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    // A null id from Java clears the one stored by the first answer.
    EXPECT_STREQ(MyPlayerDataMgr::GetInstance()->_szChartsID, "");
    // Drops the manager in memory, so the name read next can only come from what was saved.
    MyPlayerDataMgr::Release();
    EXPECT_STREQ(MyPlayerDataMgr::GetInstance()->_szName,
                 "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
}

// The local name picks the panel: without one the newbie panel is told, otherwise the FB panel.
// The flag in the command says whether the cloud answer carried a name.
TEST_F(JniItfJvmTest, TheLinkAnswerFillsBothCloudCopiesAndTellsTheRightPanel) {
    struct Case {
        const char* szLocalName;
        const char* szCloudName;
        int iPanel;
        UIRunType eCommand;
        bool bHasCloudData;
    } aoCases[] = {
        {"", "Mara", UIIndex_Newbie, UIRun_NewbieFBLinkResult, true},
        {"Local", "", UIIndex_FBItf, UIRun_FBItfLinkResult, false},
        {"Local", nullptr, UIIndex_FBItf, UIRun_FBItfLinkResult, false},
    };
    for (const Case& roCase : aoCases) {
        CopyBoundedText(MyPlayerDataMgr::GetInstance()->_szName, roCase.szLocalName);
        // Two cases use the same panel, so its old commands are cleared to keep the count at one
        // for each case.
        Panel(roCase.iPanel)->vecCommands.clear();
        Send("sendFBLink", "(Ljava/lang/String;)V", {roCase.szCloudName});
        EXPECT_TRUE(Panel(roCase.iPanel)->vecCommands.empty());
        stepFrames(1);
        ASSERT_EQ(Panel(roCase.iPanel)->vecCommands.size(), 1u);
        EXPECT_EQ(Panel(roCase.iPanel)->vecCommands[0].eType, roCase.eCommand);
        EXPECT_EQ(Panel(roCase.iPanel)->vecCommands[0].bFlag, roCase.bHasCloudData);
    }
    // Read after the last case, so the answers with an empty and a null name must leave both cloud
    // copies filled.
    const ParsePlayerData& roPlayer = MyPlayerDataMgr::GetInstance()->_oCloudData;
    EXPECT_TRUE(MyPlayerDataMgr::GetInstance()->_bCloudData);
    EXPECT_STREQ(roPlayer.OID, "oid-\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(roPlayer.Coin, 1500);
    EXPECT_EQ(roPlayer.Diamond, 33);
    EXPECT_EQ(roPlayer.AdsOff, 1);
    EXPECT_EQ(roPlayer.TreasureGroup, 1);
    EXPECT_EQ(roPlayer.BestRecord, 88);
    EXPECT_EQ(roPlayer.FriendCount, 4);
    EXPECT_STREQ(roPlayer.ChartID, "chart-9");
    const ParsePlayerRoleAchData& roRoleAch = MyRoleAchDataMgr::GetInstance()->_oCloudData;
    EXPECT_TRUE(MyRoleAchDataMgr::GetInstance()->_bCloudData);
    EXPECT_EQ(roRoleAch.OwnRoleBits[0], 32u);
    EXPECT_EQ(roRoleAch.OwnRoleBits[3], 8u);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(roRoleAch.AchProgress[i], static_cast<unsigned>(i + 1));
    // A plain cast to unsigned would turn -19 into 4294967277.
    EXPECT_EQ(roRoleAch.AchProgress[18], 0u);  // -19 sent: a negative count reads as 0
}

TEST_F(JniItfJvmTest, BoardRowsAndFriendScoresArriveAsCommands) {
    // Both helpers run before a single frame, which must handle all the queued answers and keep
    // the rows in the order they were sent.
    Send("sendBoard", "()V");
    Send("sendFriends", "()V");
    stepFrames(1);
    const auto& roBoard = Panel(UIIndex_LeaderBoard)->vecCommands;
    ASSERT_EQ(roBoard.size(), 3u);
    EXPECT_EQ(roBoard[0].eType, UIRun_AddRankRow);
    EXPECT_EQ(roBoard[0].strRow, "12 5 Ada 230");
    EXPECT_EQ(roBoard[1].eType, UIRun_AddListRow);
    // The two spaces enclose an empty name: such a row is still shown on the board.
    EXPECT_EQ(roBoard[1].strRow, "1 0  999");
    EXPECT_EQ(roBoard[2].eType, UIRun_ListFinished);
    std::vector<FriendData> vecFriends = MyFBMgr::GetInstance()->GetFriendDataList();
    ASSERT_EQ(vecFriends.size(), 1u);  // the nameless answer is dropped at the finish
    EXPECT_EQ(vecFriends[0].FBID, "222");
    // The emoji must arrive as four bytes of standard UTF-8. JNI's own modified UTF-8 would give
    // six, three for each half of the pair.
    EXPECT_EQ(vecFriends[0].PlayerName, "Bea\xF0\x9F\x98\x80");
    EXPECT_EQ(vecFriends[0].BestRecord, 71);
    // The friend answers lead to one refresh at the finish, not one for each friend.
    ASSERT_EQ(Panel(UIIndex_Friend)->vecCommands.size(), 1u);
    EXPECT_EQ(Panel(UIIndex_Friend)->vecCommands[0].eType, UIRun_FriendRefresh);
}

TEST_F(JniItfJvmTest, AnswersFromAJavaThreadAreHandledOnTheMainThreadAtTheNextFrame) {
    CountingAds oAds;
    MyPlatformInterface::GetInstance()->SetAdDelegate(&oAds);
    // One frame is enough below only because the worker's answers are queued by the time this
    // helper returns.
    Send("sendFromWorker", "()V");
    EXPECT_EQ(oAds.iClicks, 0);
    EXPECT_STREQ(MyPlayerDataMgr::GetInstance()->_szName, "");
    stepFrames(1);
    EXPECT_EQ(oAds.iClicks, 1);
    EXPECT_STREQ(MyPlayerDataMgr::GetInstance()->_szName, "FromWorker");
}

}  // namespace
