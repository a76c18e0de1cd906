/*
 * Checks the application's start-up and its moves to the background and back by running the real
 * AppDelegate on the test engine. Each test sets up what launch reads, such as the view or the
 * audio backend, then launches and steps frames to see the effect on the director, the managers
 * and the scenes. The engine and the managers are singletons, so the order matters: the engine
 * stands before the application is built and is taken down after it.
 */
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
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class AppDelegateTest : public EngineFixture {
  protected:
    // The seed is set before the application exists, so whatever draws random numbers during
    // start-up gives the same result in every run.
    void SetUp() override {
        EngineFixture::SetUp();
        AppDelegate::SetRandomSeed(7);
        _poApp = std::make_unique<AppDelegate>();
    }
    void TearDown() override {
        // The base class's teardown has to come second, so that the managers are released while
        // the engine is still there.
        _poApp.reset();  // releases every manager
        EngineFixture::TearDown();
    }
    std::unique_ptr<AppDelegate> _poApp;
};

TEST_F(AppDelegateTest, LaunchPreparesTheEngineAndStartsTheLogo) {
    // Called by hand before the launch; the values are then read back through the static getter of
    // the engine's Application.
    _poApp->initContextAttributes();
    const engine::ContextAttributes& roAttributes = engine::Application::getContextAttributes();
    EXPECT_EQ(roAttributes.depth, 24);
    EXPECT_EQ(roAttributes.stencil, 8);
    EXPECT_EQ(roAttributes.alpha, 8);

    // The frame size has to be known before the launch, because the launch fits the 640 by 1136
    // design area into it.
    engine::Director::getInstance().getView()->setFrameSize(engine::Size(1080, 1920));
    ASSERT_TRUE(_poApp->applicationDidFinishLaunching());
    EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(),
              (std::vector<std::string>{"Anim/", "Combine/", "Data/", "Dafault/", "Font/", "Layer/",
                                        "Particle/", "Sound/", "UI/"}));
    EXPECT_EQ(engine::Director::getInstance().getVisibleSize(), engine::Size(640, 1136));
    // The whole design area at its own aspect ratio: one scale, bars on the longer side.
    engine::View* poView = engine::Director::getInstance().getView();
    // The width is the tighter side: 1080 / 640 = 1.6875, while 1920 / 1136 is about 1.690. At
    // 1.6875 the design height takes 1917 of 1920 pixels, and the 3 left over put the viewport's
    // origin slightly above zero.
    EXPECT_FLOAT_EQ(poView->getScaleX(), 1080.0f / 640.0f);
    EXPECT_FLOAT_EQ(poView->getScaleY(), 1080.0f / 640.0f);
    EXPECT_GT(poView->getViewport().origin.y, 0.0f);
    // The expected value is divided as float and then widened. The double 1.0 / 60.0 differs from
    // it by more than EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(engine::Director::getInstance().getAnimationInterval(),
                     static_cast<double>(1.0f / 60.0f));
    EXPECT_EQ(MyScreenMgr::GetInstance()->_oCenter, engine::Vec2(320, 568));
    EXPECT_EQ(MyGameStateMgr::GetInstance()->_eGameState, GameState_None);
    // The logo is checked only after one frame has run, while the game state before it is still
    // GameState_None.
    stepFrames(1);
    EXPECT_EQ(MySceneMgr::GetInstance()->_eSceneType, SceneType_Logo);
}

TEST_F(AppDelegateTest, WithoutAViewLaunchMakesOneTitledCryptrail) {
    // With no view set beforehand, the launch has to create one itself and give it the title and
    // the design size.
    engine::Director::getInstance().setView(nullptr);
    ASSERT_TRUE(_poApp->applicationDidFinishLaunching());
    engine::View* poView = engine::Director::getInstance().getView();
    ASSERT_NE(poView, nullptr);
    EXPECT_EQ(poView->getTitle(), "Cryptrail");
    EXPECT_EQ(poView->getDesignResolutionSize(), engine::Size(640, 1136));
}

TEST_F(AppDelegateTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    auto poBackend = std::make_unique<engine::SilentAudioBackend>();
    // Ownership moves to the audio engine on the next line, so this plain pointer is for looking
    // only and must not be used once the backend is replaced at the end.
    engine::SilentAudioBackend* poAudio = poBackend.get();
    engine::AudioEngine::getInstance().setBackend(std::move(poBackend));
    ASSERT_TRUE(_poApp->applicationDidFinishLaunching());
    stepFrames(2);
    auto& roDirector = engine::Director::getInstance();
    std::uint64_t uiFrames = roDirector.getTotalFrames();
    _poApp->applicationDidEnterBackground();
    EXPECT_TRUE(poAudio->isPaused());
    // Frames are still requested here, yet the director's total must not move: a stopped loop
    // ignores them. After the return to the foreground the same five requests count in full.
    stepFrames(5);
    EXPECT_EQ(roDirector.getTotalFrames(), uiFrames);
    _poApp->applicationWillEnterForeground();
    EXPECT_FALSE(poAudio->isPaused());
    stepFrames(5);
    EXPECT_EQ(roDirector.getTotalFrames(), uiFrames + 5);
    // The audio engine is a singleton, so the backend is taken out again and does not carry over
    // into the next test.
    engine::AudioEngine::getInstance().setBackend(nullptr);
}

TEST_F(AppDelegateTest, LaunchLoadsEveryTableCleanlyAndBackgroundPausesAudio) {
    auto poOwned = std::make_unique<engine::SilentAudioBackend>();
    engine::SilentAudioBackend* poBackend = poOwned.get();
    engine::AudioEngine::getInstance().setBackend(std::move(poOwned));
    {
        // The capture covers the launch alone, and the lines are searched while it is still alive.
        LogCapture oLog;
        ASSERT_TRUE(_poApp->applicationDidFinishLaunching());
        // A fragment that is not found passes, so these spellings have to stay in step with the
        // text that is really logged.
        for (const char* szBad : {"JsonReader", "unspport", "is not a", "is not object"}) {
            EXPECT_FALSE(oLog.contains(szBad)) << szBad;
        }
    }
    // A clean log would also result if nothing had been loaded, so one row from each of two tables
    // is read as well.
    EXPECT_EQ(MyRoleDataMgr::GetInstance()->GetData(1)->usID, 1);
    EXPECT_FALSE(MyTextDataMgr::GetInstance()->GetData(39)->strText.empty());

    _poApp->applicationDidEnterBackground();
    EXPECT_TRUE(poBackend->isPaused());
    _poApp->applicationWillEnterForeground();
    EXPECT_FALSE(poBackend->isPaused());
    engine::AudioEngine::getInstance().setBackend(nullptr);
}

// Physics advances only through the game's clock, one fixed step per frame. Through the real
// start-up (logo, then title), every scene that has a world gets a probe body gliding down at
// 600 points per second, and each frame must move it by exactly one step (10 points) while a
// game state has physics on, and not at all while none has.
TEST_F(AppDelegateTest, EveryWorldOfTheStartUpAdvancesOnlyByTheGamesClockOneStepPerFrame) {
    // A phase holds from its first frame until the next one begins. The GameState_None entry is
    // never sent; it only describes the state the launch leaves behind.
    struct Phase {
        int iFirstFrame;
        GameState eState;
        bool bPhysicsOn;
    };
    const Phase aoPhases[] = {{0, GameState_None, false},
                              {20, GameState_Wait, true},
                              {60, GameState_End, false},
                              {90, GameState_Start, true},
                              {120, GameState_Pause, false}};
    ASSERT_TRUE(_poApp->applicationDidFinishLaunching());
    engine::Director& roDirector = engine::Director::getInstance();
    engine::Scene* poProbed = nullptr;
    engine::PhysicsBody* poProbe = nullptr;
    bool bPhysicsOn = false;
    // Counts the frames that were really compared. Without it the test would pass even if no scene
    // had a physics world.
    int iProbedFrames = 0;
    for (int iFrame = 0; iFrame < 240; ++iFrame) {
        for (const Phase& roPhase : aoPhases) {
            if (roPhase.iFirstFrame == iFrame && roPhase.eState != GameState_None) {
                // The state changes before the frame is stepped, so the new expectation holds for
                // that same frame: at frame 20 the probe already has to move 10 points.
                MyGameStateMgr::GetInstance()->ChangGameState(roPhase.eState);
                bPhysicsOn = roPhase.bPhysicsOn;
            }
        }
        float fBefore = poProbe ? poProbe->getPosition().y : 0.0f;
        roDirector.mainLoop(1.0f / 60.0f);
        engine::Scene* poScene = roDirector.getRunningScene();
        // A frame that switched scenes is not measured. The old scene may be gone by then along
        // with its probe, so the probe is read only while its own scene is still running.
        if (poProbe && poScene == poProbed) {
            float fMoved = fBefore - poProbe->getPosition().y;
            // 600 points per second over 1/60 second gives 10 points. Two steps in one frame would
            // show as 20.
            EXPECT_NEAR(fMoved, bPhysicsOn ? 10.0f : 0.0f, 0.01f) << "frame " << iFrame;
            ++iProbedFrames;
        }
        if (poScene != poProbed) {
            poProbed = poScene;
            // Cleared first, so a scene without a physics world is simply not measured.
            poProbe = nullptr;
            if (poScene && poScene->getPhysicsWorld()) {
                poProbe = engine::PhysicsBody::createBox(engine::Size(10, 10));
                poProbe->setDynamic(true);
                // Gravity would add speed on every step, and the distance per frame would no
                // longer be a constant 10 points.
                poProbe->setGravityEnable(false);
                poProbe->setVelocity(engine::Vec2(0, -600));
                engine::Node* poNode = engine::Node::create();
                // Far above the playing area: 240 frames of 10 points bring it down by 2400 at
                // most, so it meets nothing that could stop or deflect it.
                poNode->setPosition(320, 100000);
                poNode->setPhysicsBody(poProbe);
                poScene->addChild(poNode);
            }
        }
    }
    EXPECT_EQ(MySceneMgr::GetInstance()->_eSceneType, SceneType_Home);
    EXPECT_GT(iProbedFrames, 150);  // the logo's world was watched through every phase
}

}  // namespace
