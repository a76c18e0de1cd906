/*
 * Checks the tuned constants of MySetUp and the five animation prototypes it holds. A prototype is
 * never run itself: each node runs a clone, and the test steps the engine by frames and compares
 * the nodes with values worked out by hand. Afterwards every prototype must still have no target
 * and no elapsed time. GetInstance comes before the prototype pointers are read, and the teardown
 * releases MySetUp while the engine still exists.
 */
#include <gtest/gtest.h>

#include "Classes/Data/MySetUp.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

class MySetUpTest : public EngineFixture {
  protected:
    // The prototypes are reference-counted engine objects, so MySetUp lets go of them before the
    // base class takes the engine down.
    void TearDown() override {
        MySetUp::Release();
        EngineFixture::TearDown();
    }
};

TEST_F(MySetUpTest, ParametersHaveTheirTunedValues) {
    EXPECT_FLOAT_EQ(MySetUp::_TIME_SPEED, 0.016666668f);
    EXPECT_EQ(MySetUp::_FS_INIT_SPEED, 135);
    EXPECT_EQ(MySetUp::_RS_ADD_SPEED_FLOOR_NUM_2, 2);
    EXPECT_EQ(MySetUp::_ENERGY_INIT, -5);
    EXPECT_EQ(MySetUp::_ROLE_START_POSITION, engine::Vec2(320, 600));
    EXPECT_FLOAT_EQ(MySetUp::_MONEY_GAP, 66.0f);
}

TEST_F(MySetUpTest, ClonesOfThePrototypesRunAndThePrototypesNever) {
    MySetUp::GetInstance();
    engine::Scene* poScene = runEmptyScene();
    engine::Node* apNodes[5];
    // The order matters: node i runs the clone of entry i, and the checks below read rotation from
    // nodes 0 and 1, height from 2 and opacity from 3 and 4.
    engine::Action* apPrototypes[] = {MySetUp::_ROTATE_LEFT_PLATFORM_ANIM,
                                      MySetUp::_ROTATE_RIGHT_PLATFORM_ANIM, MySetUp::_ROLE_FLY_ANIM,
                                      MySetUp::_ROLE_DISAPPEAR_ANIM, MySetUp::_ROLE_SHINE_ANIM};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(apPrototypes[i], nullptr);
        apNodes[i] = engine::Node::create();
        poScene->addChild(apNodes[i]);
        apNodes[i]->runAction(apPrototypes[i]->clone());
    }
    // Samples away from the step boundaries. The rotations keep going past 1 s; the fly rises
    // by 100 * (t / 0.3)^(1 / 2.5); the fades are linear; the shine is out 0.1 s, in 0.1 s,
    // three times.
    struct Sample {
        int iFrame;  // at 60 frames per second
        float fLeft, fRight, fFlyY, fDisappear, fShine;
    };
    const Sample aSamples[] = {
        {3, -5.0f, 5.0f, 48.84f, 212.5f, 127.5f},     // 0.05 s
        {9, -15.0f, 15.0f, 75.79f, 127.5f, 127.5f},   // 0.15 s: the shine fades in
        {27, -45.0f, 45.0f, 100.0f, 0.0f, 127.5f},    // 0.45 s: the third fade-out
        {60, -100.0f, 100.0f, 100.0f, 0.0f, 255.0f},  // 1 s: the shine is over
        {90, -150.0f, 150.0f, 100.0f, 0.0f, 255.0f},  // 1.5 s
    };
    int iFrame = 0;
    for (const Sample& oSample : aSamples) {
        // iFrame is the frame already reached, so only the difference is stepped: 3, 6, 18, 33 and
        // 30 frames.
        stepFrames(oSample.iFrame - iFrame);
        iFrame = oSample.iFrame;
        SCOPED_TRACE(iFrame);
        EXPECT_NEAR(apNodes[0]->getRotation(), oSample.fLeft, 0.1f);
        EXPECT_NEAR(apNodes[1]->getRotation(), oSample.fRight, 0.1f);
        EXPECT_NEAR(apNodes[2]->getPositionY(), oSample.fFlyY, 0.1f);
        // Expected values such as 212.5 lie between two whole opacity levels, hence the tolerance
        // of 1.
        EXPECT_NEAR(apNodes[3]->getOpacity(), oSample.fDisappear, 1.0f);
        EXPECT_NEAR(apNodes[4]->getOpacity(), oSample.fShine, 1.0f);
    }
    EXPECT_FLOAT_EQ(MySetUp::_ROLE_FLY_ANIM->getDuration(), 0.3f);
    EXPECT_FLOAT_EQ(MySetUp::_ROLE_DISAPPEAR_ANIM->getDuration(), 0.3f);
    // Three rounds of 0.1 s out and 0.1 s in make 0.6 s.
    EXPECT_FLOAT_EQ(MySetUp::_ROLE_SHINE_ANIM->getDuration(), 0.6f);
    for (engine::Action* poPrototype : apPrototypes) {
        EXPECT_EQ(poPrototype->getTarget(), nullptr);
        EXPECT_EQ(poPrototype->getElapsed(), 0.0f);
        EXPECT_EQ(poPrototype->referenceCount(), 1u);  // only MySetUp holds it
    }
}

}  // namespace
