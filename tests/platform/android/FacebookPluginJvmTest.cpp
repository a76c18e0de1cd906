// The phone's binding of the Facebook plug-in in a real JVM: the game's manager drives the
// plug-in's Java class of this folder, and the Java side's answers reach the manager on the
// main thread at the next frame.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "Classes/Platform/MyFBMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "platform/android/FacebookPluginBinding.h"
#include "platform/android/JniItfBinding.h"
#include "tests/Platform/PlatformFixture.h"
#include "tests/platform/android/TestJvm.h"

namespace {

const char* const kPluginClass = "org/cryptrail/test/FacebookPlugin";

// Gives the environment of the calling thread, or null if that thread is not attached to the JVM,
// because GetEnv does not attach it.
JNIEnv* Env() {
    JNIEnv* poEnv = nullptr;
    TestJvm()->GetEnv(reinterpret_cast<void**>(&poEnv), JNI_VERSION_1_6);
    return poEnv;
}

// One binding for the process: natives are registered once on the class.
FacebookPluginBinding* TheBinding() {
    // Created at the first call and then kept for the whole process: release() gives up the owning
    // pointer and nothing deletes the binding. A failed create is kept as null too, which SetUp
    // checks for.
    static FacebookPluginBinding* poBinding =
        FacebookPluginBinding::create(TestJvm(), kPluginClass).release();
    return poBinding;
}

// Connects the game's manager to the Java class through the shared binding and registers a
// recording panel, so tests can look at the calls Java received, the log and the commands the
// panel got.
class FacebookPluginJvmTest : public PlatformFixture {
  protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ASSERT_NE(TestJvm(), nullptr) << "the JVM did not start";
        ASSERT_NE(TheBinding(), nullptr);
        FacebookPlugin::SetBinding(TheBinding());
        _oClass = Env()->FindClass(kPluginClass);
        ASSERT_NE(_oClass, nullptr);
        // The Java class keeps its state in static members, which outlive a test, so the login
        // flag is set back and the recorded calls are fetched before each one.
        SetLoggedIn(false);
        TakeCalls();
        runEmptyScene();
        resident = RecordingPanel::create();
        // This reference is the fixture's own and is given back in TearDown; it keeps the panel
        // readable for the whole test.
        resident->retain();
        MyUIMgr::GetInstance()->RegisterUI(UIIndex_StayResident, resident);
    }
    void TearDown() override {
        // Also runs after a test that has released the manager itself, so a second release must do
        // no harm. The manager goes before the binding is unset.
        MyFBMgr::Release();
        FacebookPlugin::SetBinding(nullptr);
        resident->release();
        Env()->DeleteLocalRef(_oClass);
        // A Java exception left pending by a test would spoil later JNI calls, so it is reported
        // here.
        EXPECT_FALSE(Env()->ExceptionCheck());
        PlatformFixture::TearDown();
    }
    std::vector<std::string> TakeCalls() {
        jmethodID oTake = Env()->GetStaticMethodID(_oClass, "takeCalls", "()Ljava/lang/String;");
        auto oText = static_cast<jstring>(Env()->CallStaticObjectMethod(_oClass, oTake));
        std::string strAll = readJavaString(Env(), oText);
        Env()->DeleteLocalRef(oText);
        std::vector<std::string> vecCalls;
        std::size_t uStart = 0;
        // An empty text gives no entries. For \"a\\nb\", of length 3, the first turn takes \"a\"
        // and moves the start to 2, the second takes \"b\" and moves it to 4, which ends the loop.
        while (!strAll.empty() && uStart <= strAll.size()) {
            std::size_t uEnd = strAll.find('\n', uStart);
            if (uEnd == std::string::npos)
                uEnd = strAll.size();
            vecCalls.push_back(strAll.substr(uStart, uEnd - uStart));
            uStart = uEnd + 1;
        }
        return vecCalls;
    }
    void SetLoggedIn(bool bLoggedIn) {
        // \"Z\" is the JNI signature of a boolean field.
        jfieldID oField = Env()->GetStaticFieldID(_oClass, "loggedIn", "Z");
        Env()->SetStaticBooleanField(_oClass, oField, bLoggedIn ? JNI_TRUE : JNI_FALSE);
    }
    // Calls a static Java method without arguments or result. A failed ASSERT ends only this
    // helper, and the test goes on.
    void Run(const char* szHelper) {
        jmethodID oMethod = Env()->GetStaticMethodID(_oClass, szHelper, "()V");
        ASSERT_NE(oMethod, nullptr) << szHelper;
        Env()->CallStaticVoidMethod(_oClass, oMethod);
        ASSERT_FALSE(Env()->ExceptionCheck());
    }

    jclass _oClass = nullptr;
    RecordingPanel* resident = nullptr;
};

// The Java class records each call as one line of text, so the expected list checks the order and
// the arguments together.
TEST_F(FacebookPluginJvmTest, EveryNativeIsRegisteredAndEveryOperationReachesJava) {
    EXPECT_EQ(TheBinding()->getRegisteredNativeCount(), 11);
    TheBinding()->init();
    MyFBMgr::GetInstance()->FBLink();  // logged out: a login
    SetLoggedIn(true);
    MyFBMgr::GetInstance()->FBGetFriends();  // no "user_friends" yet: asked for
    MyFBMgr::GetInstance()->FBShare("https://store", "Title", "Zo\xC3\xAB", "https://pic");
    MyFBMgr::GetInstance()->FBInviteFriends({"inv-1", "inv-2"});
    MyFBMgr::GetInstance()->FBCheckPermission("publish_actions");
    // Goes straight to the binding. The pairs reach Java as one flat list of names and values:
    // fields, id, limit, 100.
    FacebookPlugin::GetBinding()->api("/me/friends", "GET", {{"fields", "id"}, {"limit", "100"}},
                                      "GetFriends");
    std::string strTitle = MyFBMgr::_SZ_TITLE;
    std::vector<std::string> vecExpected = {
        "init()",
        "login()",
        "requestReadPermissions(user_friends)",
        "share(1,https://store,Title,Zo\xC3\xAB,https://pic)",
        "inviteFriendsWithInviteIds([inv-1,inv-2]," + strTitle + "," + strTitle + ")",
        "requestPublishPermissions(publish_actions)",
        "api(/me/friends,GET,[fields,id,limit,100],GetFriends)",
    };
    EXPECT_EQ(TakeCalls(), vecExpected);
    EXPECT_EQ(TheBinding()->getUserID(), "10203");
    EXPECT_EQ(TheBinding()->getPermissionList(), std::vector<std::string>{"public_profile"});
}

TEST_F(FacebookPluginJvmTest, AnswersFromJavaReachTheManagerOnTheMainThreadAtTheNextFrame) {
    MyFBMgr::GetInstance()->FBLink();
    Run("answerLoginThenUser");
    EXPECT_TRUE(MyFBMgr::GetInstance()->_strUserID.empty());  // not before the frame
    stepFrames(1);
    EXPECT_EQ(MyFBMgr::GetInstance()->_strUserID, "10203");
    EXPECT_TRUE(log.contains("Facebook id:'10203' name:'Zo\xC3\xAB \xF0\x9F\x92\x80'"));
    EXPECT_TRUE(log.contains("email:'' installed:'1'"));

    // An answer from a Java thread of its own.
    jmethodID oFromThread = Env()->GetStaticMethodID(_oClass, "answerFromThread",
                                                     "(Ljava/lang/String;Ljava/lang/String;)V");
    // Both strings are local references and are deleted after the call, which needs them only
    // while it runs.
    jstring oTag = newJavaString(Env(), "GetInvitableFriends");
    jstring oAnswer = newJavaString(Env(), R"({"data":[{"id":"inv-1","name":"Edgar"}]})");
    Env()->CallStaticVoidMethod(_oClass, oFromThread, oTag, oAnswer);
    Env()->DeleteLocalRef(oTag);
    Env()->DeleteLocalRef(oAnswer);
    // Only one frame is stepped, so the answer has to be queued by the time answerFromThread
    // returns.
    stepFrames(1);
    EXPECT_TRUE(MyFBMgr::GetInstance()->_bInvitableReady);
    EXPECT_EQ(MyFBMgr::GetInstance()->_mapInvitable.count("inv-1"), 1u);

    // Points the manager at the panel registered in SetUp, so that the rewards arrive in its
    // vecCommands.
    MyUIMgr::GetInstance()->_iShareUIIndex = UIIndex_StayResident;
    Run("answerEverythingElse");
    stepFrames(1);
    // Share success and cancel, and the invitation by ids, pay; the others do not.
    EXPECT_EQ(resident->vecCommands.size(), 3u);
    EXPECT_TRUE(log.contains("share failed msg = failed"));
    EXPECT_TRUE(log.contains("onPermission fail"));
    EXPECT_TRUE(log.contains("onInviteFriendsResult 0, msg = cancelled"));
    EXPECT_TRUE(log.contains("Edgar"));
}

TEST_F(FacebookPluginJvmTest, AnswersAfterTheManagerLeftAreDropped) {
    MyFBMgr::GetInstance()->FBLink();
    // The manager leaves while a login is under way, but the binding stays set, so Java can still
    // answer. The frame must then drop the answer without running the manager's login step.
    MyFBMgr::Release();
    Run("answerLoginThenUser");
    stepFrames(1);
    EXPECT_FALSE(log.contains("DelayLogin"));
}

}  // namespace
