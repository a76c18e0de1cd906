#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Frame/AppDelegate.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySceneMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class AppDelegateTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AppDelegate::SetRandomSeed(7);
        _poApp = std::make_unique<AppDelegate>();
    }
    void TearDown() override {
        _poApp.reset();  // releases every manager
        EngineFixture::TearDown();
    }
    std::unique_ptr<AppDelegate> _poApp;
};

TEST_F(AppDelegateTest, LaunchPreparesTheEngineAndStartsTheLogo) {
    _poApp->initContextAttributes();
    const engine::ContextAttributes& roAttributes = engine::Application::getContextAttributes();
    EXPECT_EQ(roAttributes.depth, 24);
    EXPECT_EQ(roAttributes.stencil, 8);
    EXPECT_EQ(roAttributes.alpha, 8);

    engine::Director::getInstance().getView()->setFrameSize(engine::Size(1080, 1920));
    ASSERT_TRUE(_poApp->applicationDidFinishLaunching());
    EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(),
              (std::vector<std::string>{"Anim/", "Combine/", "Data/", "Dafault/", "Font/", "Layer/",
                                        "Particle/", "Sound/", "UI/"}));
    EXPECT_EQ(engine::Director::getInstance().getVisibleSize(), engine::Size(640, 1136));
    // The whole design area at its own aspect ratio: one scale, bars on the longer side.
    engine::View* poView = engine::Director::getInstance().getView();
    EXPECT_FLOAT_EQ(poView->getScaleX(), 1080.0f / 640.0f);
    EXPECT_FLOAT_EQ(poView->getScaleY(), 1080.0f / 640.0f);
    EXPECT_GT(poView->getViewport().origin.y, 0.0f);
    EXPECT_DOUBLE_EQ(engine::Director::getInstance().getAnimationInterval(),
                     static_cast<double>(1.0f / 60.0f));
    EXPECT_EQ(MyScreenMgr::GetInstance()->_oCenter, engine::Vec2(320, 568));
    EXPECT_EQ(MyGameStateMgr::GetInstance()->_eGameState, GameState_None);
    stepFrames(1);
    EXPECT_EQ(MySceneMgr::GetInstance()->_eSceneType, SceneType_Logo);
}

TEST_F(AppDelegateTest, WithoutAViewLaunchMakesOneTitledCryptrail) {
    engine::Director::getInstance().setView(nullptr);
    ASSERT_TRUE(_poApp->applicationDidFinishLaunching());
    engine::View* poView = engine::Director::getInstance().getView();
    ASSERT_NE(poView, nullptr);
    EXPECT_EQ(poView->getTitle(), "Cryptrail");
    EXPECT_EQ(poView->getDesignResolutionSize(), engine::Size(640, 1136));
}

TEST_F(AppDelegateTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    auto poBackend = std::make_unique<engine::SilentAudioBackend>();
    engine::SilentAudioBackend* poAudio = poBackend.get();
    engine::AudioEngine::getInstance().setBackend(std::move(poBackend));
    ASSERT_TRUE(_poApp->applicationDidFinishLaunching());
    stepFrames(2);
    auto& roDirector = engine::Director::getInstance();
    std::uint64_t uiFrames = roDirector.getTotalFrames();
    _poApp->applicationDidEnterBackground();
    EXPECT_TRUE(poAudio->isPaused());
    stepFrames(5);
    EXPECT_EQ(roDirector.getTotalFrames(), uiFrames);
    _poApp->applicationWillEnterForeground();
    EXPECT_FALSE(poAudio->isPaused());
    stepFrames(5);
    EXPECT_EQ(roDirector.getTotalFrames(), uiFrames + 5);
    engine::AudioEngine::getInstance().setBackend(nullptr);
}

TEST_F(AppDelegateTest, LaunchLoadsEveryTableCleanlyAndBackgroundPausesAudio) {
    auto poOwned = std::make_unique<engine::SilentAudioBackend>();
    engine::SilentAudioBackend* poBackend = poOwned.get();
    engine::AudioEngine::getInstance().setBackend(std::move(poOwned));
    {
        LogCapture oLog;
        ASSERT_TRUE(_poApp->applicationDidFinishLaunching());
        for (const char* szBad : {"JsonReader", "unspport", "is not a", "is not object"}) {
            EXPECT_FALSE(oLog.contains(szBad)) << szBad;
        }
    }
    EXPECT_EQ(MyRoleDataMgr::GetInstance()->GetData(1)->usID, 1);
    EXPECT_FALSE(MyTextDataMgr::GetInstance()->GetData(39)->strText.empty());

    _poApp->applicationDidEnterBackground();
    EXPECT_TRUE(poBackend->isPaused());
    _poApp->applicationWillEnterForeground();
    EXPECT_FALSE(poBackend->isPaused());
    engine::AudioEngine::getInstance().setBackend(nullptr);
}

}  // namespace
