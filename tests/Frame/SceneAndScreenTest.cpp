/*
 * Drives the scene, screen and resource managers against a bare engine fixture and checks their
 * state, their events and their log lines. ChangScene stores the current layer and announces a new
 * scene type; MyScreenMgr takes its reference points from the visible size and hangs its root node
 * under that stored layer, so InitCheck succeeds only after a scene change has supplied one.
 * MyResourceMgr works from the scheduler instead, and moves on only as frames are stepped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyResourceMgr.h"
#include "Classes/Frame/MySceneMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class SceneAndScreenTest : public EngineFixture {
  protected:
    // The managers are singletons and outlive a test body, so each test drops them here to start
    // from fresh ones. They go while the engine still stands, since their nodes and schedules
    // belong to it.
    void TearDown() override {
        MyResourceMgr::Release();
        MyScreenMgr::Release();
        MySceneMgr::Release();
        EngineFixture::TearDown();
    }
};

// Three calls give two events: Logo, a repeat of Logo that stays silent, then Home.
TEST_F(SceneAndScreenTest, SceneChangeIsAnnouncedOncePerNewType) {
    std::vector<int> oSent;
    engine::EventListenerCustom* poListener = nullptr;
    RegistCustomEvent(poListener, EVENT_SCENE_CHANGE, 1, [&](engine::EventCustom* poEvent) {
        oSent.push_back(*static_cast<int*>(poEvent->getUserData()));
    });
    engine::RefPtr<engine::Node> oLayer(engine::Node::create());
    MySceneMgr* poMgr = MySceneMgr::GetInstance();
    poMgr->ChangScene(SceneType_Logo, oLayer.get());
    poMgr->ChangScene(SceneType_Logo, nullptr);
    poMgr->ChangScene(SceneType_Home, oLayer.get());
    EXPECT_EQ(oSent, (std::vector<int>{SceneType_Logo, SceneType_Home}));
    EXPECT_EQ(poMgr->_poLayer, oLayer.get());

    LogCapture oLog;
    // A type outside the known ones is logged as unsupported but still announced, so listeners can
    // receive a value such as 7.
    poMgr->ChangScene(static_cast<SceneType>(7), nullptr);
    EXPECT_TRUE(oLog.contains("MySceneMgr::ChangScene unsupport 7"));
    EXPECT_EQ(oSent.back(), 7);
    // The listener writes into a local vector by reference, so it must be gone before this body
    // returns.
    UnregistCustomEvent(poListener);
}

TEST_F(SceneAndScreenTest, ReferencePointsComeFromTheVisibleSize) {
    MyScreenMgr* poScreen = MyScreenMgr::GetInstance();
    // The visible size is 640 by 1136 with y growing upwards: the centre is 640 / 2 = 320 and 1136
    // / 2 = 568, and the top edge has y 1136.
    EXPECT_EQ(poScreen->_oCenter, engine::Vec2(320, 568));
    EXPECT_EQ(poScreen->_oTopLeft, engine::Vec2(0, 1136));
    EXPECT_EQ(poScreen->_oRightCenter, engine::Vec2(640, 568));
    EXPECT_EQ(poScreen->_oBottomCenter, engine::Vec2(320, 0));
    EXPECT_EQ(poScreen->_oBottomRight, engine::Vec2(640, 0));
}

TEST_F(SceneAndScreenTest, WorkFrameRootIsSetOnceAndInitCheckNeedsAScene) {
    LogCapture oLog;
    MyScreenMgr* poScreen = MyScreenMgr::GetInstance();
    // Without a running scene the check only logs and leaves _bInit false, which lets the later
    // call still set up the root.
    poScreen->InitCheck();
    EXPECT_TRUE(oLog.contains("MyScreenMgr::InitCheck can't find current scene"));
    EXPECT_FALSE(poScreen->_bInit);

    engine::Scene* poScene = runEmptyScene();
    engine::Node* poLayer = engine::Node::create();
    poScene->addChild(poLayer);
    MySceneMgr::GetInstance()->ChangScene(SceneType_Main, poLayer);
    poScreen->InitCheck();
    ASSERT_TRUE(poScreen->_bInit);
    EXPECT_EQ(poScreen->_poRoot->getParent(), poLayer);
    EXPECT_EQ(poScreen->_poRoot->getTag(), 1);

    engine::Node* poOther = engine::Node::create();
    // A second Init is refused with a log line and the first root stays in place.
    poScreen->Init(poOther);
    EXPECT_TRUE(oLog.contains("MyScreenMgr::Init already do"));
    EXPECT_NE(poScreen->_poRoot, poOther);
}

TEST_F(SceneAndScreenTest, ResourcePreloadTakesOneSheetPerTickAndStops) {
    LogCapture oLog;
    runEmptyScene();
    MyResourceMgr* poResources = MyResourceMgr::GetInstance();
    stepFrames(1);
    EXPECT_EQ(oLog.count("preload "), 1u);
    // Twenty more frames are far more than needed: the count must stop at six, numbered 0 to 5,
    // and the schedule must be gone.
    stepFrames(20);
    EXPECT_TRUE(poResources->IsDone());
    EXPECT_EQ(oLog.count("preload "), 6u);
    EXPECT_TRUE(oLog.contains("preload 5"));
    EXPECT_FALSE(
        engine::Director::getInstance().getScheduler().isScheduled("Preload", poResources));
}

TEST_F(SceneAndScreenTest, MissingSheetsAreLoggedAndPreloadingGoesOn) {
    engine::FileUtils::getInstance().setResourceRoot(dataDir());  // holds no sheets
    LogCapture oLog;
    runEmptyScene();
    MyResourceMgr* poResources = MyResourceMgr::GetInstance();
    // A missing sheet still uses up its tick, so after tick n both counts are n and the sixth tick
    // ends the preload.
    for (std::size_t uiTick = 1; uiTick <= 6; ++uiTick) {
        stepFrames(1);
        EXPECT_EQ(oLog.count("preload "), uiTick);
        EXPECT_EQ(oLog.count(" not found"), uiTick);
    }
    EXPECT_TRUE(oLog.contains("sheet UI_Wait.plist not found"));
    EXPECT_TRUE(oLog.contains("sheet UI_Summon_3.plist not found"));
    EXPECT_TRUE(poResources->IsDone());
    EXPECT_FALSE(
        engine::Director::getInstance().getScheduler().isScheduled("Preload", poResources));
}

}  // namespace
