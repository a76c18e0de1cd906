#include <gtest/gtest.h>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Frame/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class AppDelegateTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto poBackend = std::make_unique<engine::SilentAudioBackend>();
        _poBackend = poBackend.get();
        engine::AudioEngine::getInstance().setBackend(std::move(poBackend));
    }
    void TearDown() override {
        engine::AudioEngine::getInstance().setBackend(nullptr);
        EngineFixture::TearDown();
    }
    engine::SilentAudioBackend* _poBackend = nullptr;
};

TEST_F(AppDelegateTest, LaunchLoadsEveryTableCleanlyAndBackgroundPausesAudio) {
    AppDelegate::SetRandomSeed(1);
    auto* poApp = new AppDelegate();
    {
        LogCapture oLog;
        ASSERT_TRUE(poApp->applicationDidFinishLaunching());
        for (const char* szBad : {"JsonReader", "unspport", "is not a", "is not object"}) {
            EXPECT_FALSE(oLog.contains(szBad)) << szBad;
        }
    }
    EXPECT_EQ(MyRoleDataMgr::GetInstance()->GetData(1)->usID, 1);
    EXPECT_FALSE(MyTextDataMgr::GetInstance()->GetData(39)->strText.empty());

    poApp->applicationDidEnterBackground();
    EXPECT_TRUE(_poBackend->isPaused());
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());
    poApp->applicationWillEnterForeground();
    EXPECT_FALSE(_poBackend->isPaused());
    EXPECT_TRUE(engine::Director::getInstance().isAnimating());
    delete poApp;
}

}  // namespace
