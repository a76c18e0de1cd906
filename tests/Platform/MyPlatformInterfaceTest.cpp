/*
 * Tests MyPlatformInterface from both sides: requests that the game sends to Java, and
 * notifications that come back to registered delegates. One shared table of requests drives the
 * tests for a present method, a missing method and an absent Java side, so an entry added there is
 * covered by all three. The delegate tests check replacement, removal on destruction and delivery
 * at the next frame when the native call comes from another thread.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Platform/JniItfNatives.h"
#include "Classes/Platform/MyPlatformInterface.h"
#include "tests/Platform/PlatformFixture.h"

namespace {

MyPlatformInterface* Platform() {
    return MyPlatformInterface::GetInstance();
}

// Every request: how the game calls it, the call the Java side must see, the line when the
// method is missing.
struct Request {
    const char* szMethod;
    std::function<void()> oCall;
    const char* szCall;
    const char* szMissing;
};

// Each lambda fetches the singleton when it runs, so the static table holds no pointer that a
// Release between tests could leave dangling. Names and log lines are written out because they
// don't always match: the method ShowLeaderboard is logged as ShowLeaderBoard. A call without
// arguments is recorded with a space at its end.
const std::vector<Request>& Requests() {
    static const std::vector<Request> vecRequests = {
        {"PrepareAd", [] { Platform()->PrepareAd(); }, "PrepareAd ()V ",
         "jni function null, funcion = PrepareAd"},
        {"ShowAdBanner", [] { Platform()->ShowAdBanner(false); }, "ShowAdBanner (Z)V false",
         "jni function null, funcion = ShowAdBanner"},
        {"ShowAd", [] { Platform()->ShowAd(); }, "ShowAd ()V ",
         "jni function null, funcion = ShowAd"},
        {"ShowVideoAd", [] { Platform()->ShowVideoAd(); }, "ShowVideoAd ()V ",
         "jni function null, funcion = ShowVideoAd"},
        {"ShowLeaderboard", [] { Platform()->ShowLeaderBoard(); }, "ShowLeaderboard ()V ",
         "jni function null, funcion = ShowLeaderBoard"},
        {"UpdateLeaderboardScore", [] { Platform()->UpdateLeaderboardScore(321); },
         "UpdateLeaderboardScore (I)V 321", "jni function null, funcion = UpdateLeaderboardScore"},
        {"ShareToFB", [] { Platform()->ShareToFB(-4); }, "ShareToFB (I)V -4",
         "jni function null, funcion = ShareToFB"},
        {"ShareToTwitter", [] { Platform()->ShareToTwitter(57); }, "ShareToTwitter (I)V 57",
         "jni function null, funcion = ShareToTwitter"},
        {"OpenUrlWithUIWebView", [] { Platform()->OpenUrlWithUIWebView("https://x.test/a?b=1"); },
         "OpenUrlWithUIWebView (Ljava/lang/String;)V \"https://x.test/a?b=1\"",
         "jni function null, funcion = OpenUrlWithUIWebView"},
        {"GetAppVersion",
         [] {
             char szVersion[260] = {};
             Platform()->GetAppVersion(szVersion, sizeof(szVersion));
         },
         "GetAppVersion ()Ljava/lang/String; ", "jni function null, funcion = GetAppVersion"},
        {"C2JIsNetworkLink", [] { Platform()->IsNetworkLink(); }, "C2JIsNetworkLink ()Z ",
         "MyPlatformInterface::IsNetworkLink jni function null"},
    };
    return vecRequests;
}

class MyPlatformInterfaceTest : public PlatformFixture {};

TEST_F(MyPlatformInterfaceTest, EveryRequestCallsItsJavaMethodOrLogsItsLineWhenMissing) {
    for (const Request& roRequest : Requests()) {
        javaSide.calls.clear();
        log.clear();
        roRequest.oCall();
        EXPECT_EQ(javaSide.calls, (std::vector<std::string>{roRequest.szCall}));
        // A request that succeeds must log nothing, so the line checked below can only come from
        // the missing method.
        EXPECT_TRUE(log.lines().empty()) << roRequest.szMethod;

        javaSide.missing = {roRequest.szMethod};
        javaSide.calls.clear();
        roRequest.oCall();
        EXPECT_TRUE(javaSide.calls.empty());
        // Compares the complete log, so a second line would fail as well as a wrong one.
        EXPECT_EQ(log.lines(), (std::vector<std::string>{roRequest.szMissing}));
        javaSide.missing.clear();
    }
}

TEST_F(MyPlatformInterfaceTest, WithoutAJavaSideEveryRequestOnlyLogs) {
    // Removes the whole binding instead of a single method. The log lines are the same as for a
    // missing method, and the requests must return normally.
    JniItfBridge::SetBinding(nullptr);
    for (const Request& roRequest : Requests()) {
        log.clear();
        roRequest.oCall();
        EXPECT_EQ(log.lines(), (std::vector<std::string>{roRequest.szMissing}));
    }
    char szVersion[260] = {};
    Platform()->GetAppVersion(szVersion, sizeof(szVersion));
    // Without Java the version leaves the buffer as an empty text and the network counts as not
    // connected.
    EXPECT_STREQ(szVersion, "");
    EXPECT_FALSE(Platform()->IsNetworkLink());
}

// The buffer has 260 bytes, one of them for the closing zero, so at most 259 bytes of text fit:
// 300 sevens are cut to 259.
TEST_F(MyPlatformInterfaceTest, TheVersionIsCutToTheBufferOnAWholeCharacter) {
    struct Case {
        std::string strVersion;
        std::string strShown;
    } aoCases[] = {
        {"2.3.1", "2.3.1"},
        {std::string(300, '7'), std::string(259, '7')},
        // "é" is two bytes: byte 259 would be its first half.
        {std::string(258, 'v') + "\xC3\xA9" + "x", std::string(258, 'v')},
        {"", ""},
    };
    for (const Case& roCase : aoCases) {
        javaSide.results["GetAppVersion"] = JavaValue::String(roCase.strVersion.c_str());
        char szVersion[260];
        // The zeros make sure that the text ends inside the buffer when it is read back, even if
        // the call writes nothing for an empty version.
        std::memset(szVersion, 0, sizeof(szVersion));
        Platform()->GetAppVersion(szVersion, sizeof(szVersion));
        EXPECT_EQ(std::string(szVersion), roCase.strShown);
    }
}

TEST_F(MyPlatformInterfaceTest, TheNetworkStateIsTheJavaBoolean) {
    javaSide.results["C2JIsNetworkLink"] = JavaValue::Bool(true);
    EXPECT_TRUE(Platform()->IsNetworkLink());
    javaSide.results["C2JIsNetworkLink"] = JavaValue::Bool(false);
    EXPECT_FALSE(Platform()->IsNetworkLink());
}

// A panel that is all three delegates, as the result panel is.
class CountingDelegate : public PlatformAdDelegate,
                         public PlatformVideoAdDelegate,
                         public PlatformShareDelegate {
  public:
    void onAdClick() override { ++iClicks; }
    void onAdClose() override { ++iCloses; }
    void onVideoAdCompleted() override { ++iVideos; }
    void onShareCompleted() override { ++iShares; }
    int iClicks = 0, iCloses = 0, iVideos = 0, iShares = 0;
};

// Each kind of delegate has one slot. Registering oSecond for ads replaces oFirst there but leaves
// oFirst in the video slot, so clicks and closes go to one object and videos to the other.
TEST_F(MyPlatformInterfaceTest, NotificationsReachOnlyTheLatestDelegateOfTheirKind) {
    CountingDelegate oFirst, oSecond;
    Platform()->onVideoAdCompleted();  // before any registration: nothing
    Platform()->onAdClick();
    Platform()->SetAdDelegate(&oFirst);
    Platform()->SetAdDelegate(&oSecond);
    Platform()->SetVideoAdDelegate(&oFirst);
    Platform()->SetShareDelegate(&oSecond);
    Platform()->onAdClick();
    Platform()->onAdClose();
    Platform()->onVideoAdCompleted();
    Platform()->onShareCompleted();
    // The counters only go up, so a sum of 0 proves that each of the three is 0.
    EXPECT_EQ(oFirst.iClicks + oFirst.iCloses + oFirst.iShares, 0);
    EXPECT_EQ(oFirst.iVideos, 1);
    EXPECT_EQ(oSecond.iClicks, 1);
    EXPECT_EQ(oSecond.iCloses, 1);
    EXPECT_EQ(oSecond.iShares, 1);
    EXPECT_EQ(oSecond.iVideos, 0);
}

TEST_F(MyPlatformInterfaceTest, ADestroyedDelegateIsNoLongerRegistered) {
    CountingDelegate oStays;
    Platform()->SetVideoAdDelegate(&oStays);
    {
        // This object holds two slots and must give up both at the end of the block. The video
        // slot belongs to oStays and has to remain, so a destructor may clear only the slots that
        // point to its own object.
        CountingDelegate oGoes;
        Platform()->SetAdDelegate(&oGoes);
        Platform()->SetShareDelegate(&oGoes);
    }
    EXPECT_EQ(Platform()->GetAdDelegate(), nullptr);
    EXPECT_EQ(Platform()->GetShareDelegate(), nullptr);
    EXPECT_EQ(Platform()->GetVideoAdDelegate(), &oStays);
    Platform()->onAdClick();  // would reach freed memory without the clean-up
    Platform()->onShareCompleted();

    // A delegate outliving the singleton does not bring it back.
    MyPlatformInterface::Release();
    { CountingDelegate oLate; }
    // This call creates a new instance after the Release. The new one must start with empty slots,
    // although oStays, registered with the old one, is still alive.
    EXPECT_EQ(Platform()->GetVideoAdDelegate(), nullptr);
}

TEST_F(MyPlatformInterfaceTest, TheAdNativesReachTheDelegatesAtTheNextFrameFromAnyThread) {
    runEmptyScene();
    CountingDelegate oDelegate;
    Platform()->SetAdDelegate(&oDelegate);
    Platform()->SetVideoAdDelegate(&oDelegate);
    std::thread oJavaThread([] {
        JniItfNatives::onAdClick();
        JniItfNatives::onVideoAdCompleted();
    });
    oJavaThread.join();
    // The natives have returned, but the counts stay 0 until a frame runs. The delegate must
    // therefore outlive the queued calls, which it does here as a local of the test.
    EXPECT_EQ(oDelegate.iClicks + oDelegate.iVideos, 0);
    stepFrames(1);
    EXPECT_EQ(oDelegate.iClicks, 1);
    EXPECT_EQ(oDelegate.iVideos, 1);
    EXPECT_EQ(oDelegate.iCloses, 0);
}

}  // namespace
