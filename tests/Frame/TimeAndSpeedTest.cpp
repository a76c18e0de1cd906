// The game's clock and the scroll speed: fixed steps, state reactions, speed and delay by level.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Frame/MyTimeMgr.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// A physics scene with a work frame and a scroll layer, as the main scene builds them, and a
// falling body that shows whether physics was stepped.
class TimeAndSpeedTest : public EngineFixture {
  protected:
    // Builds from the outside in: settings, running scene, work frame root, scroll layer, then the
    // clock and the speed manager that moves the layer.
    void SetUp() override {
        EngineFixture::SetUp();
        MySetUp::GetInstance();
        _poScene = engine::Scene::createWithPhysics();
        engine::Director::getInstance().runWithScene(_poScene);
        // A loop of zero length lets the director take up the scene without any game time passing.
        engine::Director::getInstance().mainLoop(0.0f);
        // With automatic stepping off, the world moves only when the clock steps it, so a falling
        // body proves that the clock did so.
        _poScene->getPhysicsWorld()->setAutoStep(false);
        _poScene->getPhysicsWorld()->setGravity(engine::Vec2(0, -1960));

        engine::Node* poWorkFrame = engine::Node::create();
        _poScene->addChild(poWorkFrame);
        MyScreenMgr::GetInstance()->Init(poWorkFrame);
        _poLayer = engine::Node::create();
        poWorkFrame->addChild(_poLayer);
        MyTimeMgr::GetInstance();
        MySpeedMgr::GetInstance()->Init(_poLayer);

        engine::PhysicsBody* poBody = engine::PhysicsBody::createBox(engine::Size(35, 35));
        // Gravity acts only on dynamic bodies; a static one would never show a step.
        poBody->setDynamic(true);
        _poFaller = engine::Node::create();
        _poFaller->setPosition(100, 800);
        _poFaller->setPhysicsBody(poBody);
        _poScene->addChild(_poFaller);
    }

    // Releases in the reverse order of SetUp, with the engine last, so that no manager outlives
    // something it was built on.
    void TearDown() override {
        MySpeedMgr::Release();
        MyTimeMgr::Release();
        MyScreenMgr::Release();
        MySetUp::Release();
        EngineFixture::TearDown();
    }

    // The event carries the address of this parameter, which dies on return, so listeners must
    // read the value during the dispatch.
    void SendState(int iState) { SendCustomEvent(EVENT_GAME_STATE_CHANGE, &iState); }
    void SendLevel(int iLevel) { SendCustomEvent(EVENT_LEVEL_UPDATE, &iLevel); }
    // Gravity shows in the velocity from the first step on.
    bool PhysicsStepped() const { return _poFaller->getPhysicsBody()->getVelocity().y < 0.0f; }

    // Plain pointers without ownership: the director holds the scene, and the scene tree holds the
    // layer and the falling body.
    engine::Scene* _poScene = nullptr;
    engine::Node* _poLayer = nullptr;
    engine::Node* _poFaller = nullptr;
};

TEST_F(TimeAndSpeedTest, StatesDecideWhetherTheRunScrollsAndPhysicsSteps) {
    struct Case {
        int iState;
        bool bScrolls;
        bool bSteps;
    };
    // States 1 and 2 step physics without scrolling, 3 does both, and 4 to 7 stop both. The
    // unknown state 42 also stops everything.
    const Case aCases[] = {{1, false, true},  {2, false, true},  {3, true, true},
                           {4, false, false}, {5, false, false}, {6, false, false},
                           {7, false, false}, {42, false, false}};
    for (const Case& c : aCases) {
        // Each row starts from Play, where both scrolling and physics run, so a false in the table
        // means that the new state stopped them. Height and velocity are cleared afterwards, which
        // leaves the single frame below as the only source of movement.
        SendState(GameState_Play);
        _poLayer->setPositionY(0.0f);
        _poFaller->setPosition(100, 800);
        _poFaller->getPhysicsBody()->setVelocity(engine::Vec2(0, 0));
        SendState(c.iState);
        stepFrames(1);
        EXPECT_EQ(_poLayer->getPositionY() > 0.0f, c.bScrolls) << "state " << c.iState;
        EXPECT_EQ(PhysicsStepped(), c.bSteps) << "state " << c.iState;
    }
}

TEST_F(TimeAndSpeedTest, EveryFrameOfAMillisecondOrMoreIsOneFixedStep) {
    SendState(GameState_Wait);
    // Going through Wait first puts the height at zero and the speed at its initial 135, on which
    // the distances below rest.
    SendState(GameState_Play);
    // Just under one millisecond: the frame is dropped, with neither scrolling nor a physics step.
    stepFrames(1, 0.0009f);
    EXPECT_EQ(_poLayer->getPositionY(), 0.0f);
    EXPECT_FALSE(PhysicsStepped());

    stepFrames(1, 0.05f);
    // One step lasts 1/60 second, so the layer moves 135 / 60 = 2.25. Scaling by the real frame
    // time would give 135 * 0.05 = 6.75.
    EXPECT_FLOAT_EQ(_poLayer->getPositionY(), 135.0f * MySetUp::_TIME_SPEED);
    EXPECT_TRUE(PhysicsStepped());
    float fAfterOne = _poFaller->getPhysicsBody()->getVelocity().y;

    // One more step whatever the frame time: the same gain in speed.
    stepFrames(1, 0.001f);
    EXPECT_FLOAT_EQ(_poLayer->getPositionY(), 2 * 135.0f * MySetUp::_TIME_SPEED);
    // The velocity doubles although the frames lasted 50 ms and 1 ms, so the frame time doesn't
    // reach physics either.
    EXPECT_FLOAT_EQ(_poFaller->getPhysicsBody()->getVelocity().y, 2 * fAfterOne);
}

TEST_F(TimeAndSpeedTest, AFrameTimeThatIsNotANumberDoesNothing) {
    SendState(GameState_Play);
    // Every ordered comparison with NaN is false, so a check of the form "too short, so skip"
    // would let it through. Update is called directly to hand the value over unchanged.
    MyTimeMgr::GetInstance()->Update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(_poLayer->getPositionY(), 0.0f);
    EXPECT_FALSE(PhysicsStepped());
}

TEST_F(TimeAndSpeedTest, AReleasedClockNeitherTicksNorHearsStates) {
    SendState(GameState_Play);
    // Released while in Play, when the clock was running, so the still layer shows that its
    // ticking ended. The Wait and Play that follow would start it again if its state listener were
    // left behind.
    MyTimeMgr::Release();
    SendState(GameState_Wait);
    SendState(GameState_Play);
    stepFrames(2);
    EXPECT_EQ(_poLayer->getPositionY(), 0.0f);
    EXPECT_FALSE(PhysicsStepped());
}

TEST_F(TimeAndSpeedTest, CallbacksRunInOrderAfterTheLayerMovedAndBeforePhysics) {
    std::vector<std::string> oOrder;
    engine::PhysicsBody* poBody = engine::PhysicsBody::createBox(engine::Size(10, 10));
    engine::Node* poCarried = engine::Node::create();
    poCarried->setPhysicsBody(poBody);
    _poLayer->addChild(poCarried);
    // The callback gets the fixed step, not the frame time, and finds the layer already moved by
    // 135 / 60 = 2.25.
    MySpeedMgr::GetInstance()->AddPositionUpdateCallback([&](float fStep) {
        EXPECT_FLOAT_EQ(fStep, MySetUp::_TIME_SPEED);
        EXPECT_FLOAT_EQ(_poLayer->getPositionY(), 2.25f);
        oOrder.push_back("segments");
    });
    MySpeedMgr::GetInstance()->AddPositionUpdateCallback([&](float) {
        oOrder.push_back("team");
        poCarried->setPositionX(50.0f);  // what the team controller does to its roles
    });
    // The callbacks were added before Wait, so this also shows that starting a new run keeps them.
    SendState(GameState_Wait);
    SendState(GameState_Play);
    stepFrames(1);
    EXPECT_EQ(oOrder, (std::vector<std::string>{"segments", "team"}));
    // The physics step of the same frame already saw both moves.
    EXPECT_NEAR(poBody->getPosition().x, 50.0f, 1e-3f);
    // The body's height is the layer's scroll and its x is the callback's move. If physics ran
    // first, it would still see the old position here.
    EXPECT_NEAR(poBody->getPosition().y, 2.25f, 1e-3f);
}

TEST_F(TimeAndSpeedTest, ACallbackThatAddsCallbacksKeepsRunningAndTheNewOnesStartNextStep) {
    struct Record {
        std::vector<int> oCalls;
        int iAdded = 0;
    } oRecord;
    // One pointer of captures: small enough to live inside the stored function itself.
    MySpeedMgr::GetInstance()->AddPositionUpdateCallback([poRecord = &oRecord](float) {
        // Enough new callbacks to move the list's storage while this one runs.
        for (int i = 0; i < 64; ++i) {
            // Numbers run on across steps: the first step adds callbacks 1 to 64, the second adds
            // 65 to 128.
            int iNumber = ++poRecord->iAdded;
            MySpeedMgr::GetInstance()->AddPositionUpdateCallback(
                [poRecord, iNumber](float) { poRecord->oCalls.push_back(iNumber); });
        }
        poRecord->oCalls.push_back(0);  // its own capture, read after the additions
    });
    // Calls the speed manager directly; its callbacks run without the clock or a game state.
    MySpeedMgr::GetInstance()->UpdateSpeed(MySetUp::_TIME_SPEED);
    // The 64 callbacks just added must not run in the step that added them, so only the 0 of the
    // first one is there.
    EXPECT_EQ(oRecord.oCalls, std::vector<int>{0});
    oRecord.oCalls.clear();
    MySpeedMgr::GetInstance()->UpdateSpeed(MySetUp::_TIME_SPEED);
    // The original callback plus the 64 from the first step make 65. Those added during this step
    // wait for the third.
    ASSERT_EQ(oRecord.oCalls.size(), 65u);
    EXPECT_EQ(oRecord.oCalls[0], 0);
    EXPECT_EQ(oRecord.oCalls[1], 1);
    EXPECT_EQ(oRecord.oCalls[64], 64);
}

TEST_F(TimeAndSpeedTest, SpeedAndFollowDelayFollowTheLevel) {
    struct Case {
        int iLevel;
        unsigned short usSpeed;
        unsigned short usDelay;
    };
    // The speed fits 135 + 4 per level up to level 25, then 1 per level up to 300: level 24 gives
    // 135 + 96 = 231, level 63 gives 235 + 38 = 273. The delay fits 16 less one for every 8 full
    // levels, never below 8: level 63 gives 16 - 7 = 9. Rows sit on both sides of each bend, and
    // 70000 lies beyond 16 bits.
    const Case aCases[] = {{2, 143, 16},  {7, 163, 16},  {8, 167, 15},   {24, 231, 13},
                           {25, 235, 13}, {63, 273, 9},  {64, 274, 8},   {89, 299, 8},
                           {90, 300, 8},  {200, 300, 8}, {70000, 300, 8}};
    for (const Case& c : aCases) {
        SendLevel(c.iLevel);
        EXPECT_EQ(MySpeedMgr::GetInstance()->_usSpeed, c.usSpeed) << "level " << c.iLevel;
        EXPECT_EQ(MySetUp::_FOLLOW_DELAY_FRAME, c.usDelay) << "level " << c.iLevel;
    }
}

TEST_F(TimeAndSpeedTest, ANewRunStartsAtHeightZeroWithTheInitialSpeedAndDelay) {
    SendState(GameState_Play);
    // Level 200 raises the speed to 300 and lowers the delay to 8, so the 135 and 16 below can
    // only come from a reset.
    SendLevel(200);
    stepFrames(10);
    ASSERT_GT(_poLayer->getPositionY(), 0.0f);
    SendState(GameState_End);
    SendState(GameState_Wait);
    EXPECT_EQ(_poLayer->getPositionY(), 0.0f);
    EXPECT_EQ(MySpeedMgr::GetInstance()->_usSpeed, 135);
    EXPECT_EQ(MySetUp::_FOLLOW_DELAY_FRAME, 16);
    SendState(GameState_Play);
    stepFrames(1);
    // The first step of the new run covers 135 / 60 = 2.25; the old speed would have given 300 /
    // 60 = 5.
    EXPECT_FLOAT_EQ(_poLayer->getPositionY(), 2.25f);
}

TEST_F(TimeAndSpeedTest, TheScrollLayerIsSetOnceAndASecondInitIsLogged) {
    LogCapture oLog;
    engine::Node* poOther = engine::Node::create();
    MySpeedMgr::GetInstance()->Init(poOther);
    EXPECT_TRUE(oLog.contains("MySpeedMgr::Init already do"));
    EXPECT_EQ(MySpeedMgr::GetInstance()->_poScrollLayer, _poLayer);
}

TEST_F(TimeAndSpeedTest, InitCheckMakesALayerUnderTheRootOrLogsWithoutOne) {
    // SetUp already gave the manager a layer, so it is released to get one that has none.
    MySpeedMgr::Release();
    MySpeedMgr::GetInstance()->InitCheck();
    engine::Node* poLayer = MySpeedMgr::GetInstance()->_poScrollLayer;
    ASSERT_NE(poLayer, nullptr);
    EXPECT_EQ(poLayer->getParent(), MyScreenMgr::GetInstance()->_poRoot);

    // No work frame and no scene layer to make one under.
    MySpeedMgr::Release();
    MyScreenMgr::Release();
    LogCapture oLog;
    MySpeedMgr::GetInstance()->InitCheck();
    // A failed check leaves the manager uninitialised, with no layer stored.
    EXPECT_FALSE(MySpeedMgr::GetInstance()->_bInit);
    EXPECT_EQ(MySpeedMgr::GetInstance()->_poScrollLayer, nullptr);
    EXPECT_TRUE(oLog.contains("MySpeedMgr::InitCheck can't find work frame root"));
}

}  // namespace
