#include <gtest/gtest.h>

#include "Classes/Data/MySetUp.h"
#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

class MySetUpTest : public EngineFixture {
  protected:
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
    engine::Action* apPrototypes[] = {MySetUp::_ROTATE_LEFT_PLATFORM_ANIM,
                                      MySetUp::_ROTATE_RIGHT_PLATFORM_ANIM, MySetUp::_ROLE_FLY_ANIM,
                                      MySetUp::_ROLE_DISAPPEAR_ANIM, MySetUp::_ROLE_SHINE_ANIM};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(apPrototypes[i], nullptr);
        apNodes[i] = engine::Node::create();
        poScene->addChild(apNodes[i]);
        apNodes[i]->runAction(apPrototypes[i]->clone());
    }
    stepFrames(30);  // 0.5 s
    EXPECT_NEAR(apNodes[0]->getRotation(), -50.0f, 0.1f);
    EXPECT_NEAR(apNodes[1]->getRotation(), 50.0f, 0.1f);
    EXPECT_NEAR(apNodes[2]->getPositionY(), 100.0f, 1e-3);
    EXPECT_EQ(apNodes[3]->getOpacity(), 0);
    EXPECT_NEAR(apNodes[4]->getOpacity(), 0, 30);  // 0.5 s: the third fade-out is ending
    stepFrames(12);                                // 0.7 s: the shine is over
    EXPECT_EQ(apNodes[4]->getOpacity(), 255);
    EXPECT_FLOAT_EQ(MySetUp::_ROLE_SHINE_ANIM->getDuration(), 0.6f);
    for (engine::Action* poPrototype : apPrototypes) {
        EXPECT_EQ(poPrototype->getTarget(), nullptr);
        EXPECT_EQ(poPrototype->getElapsed(), 0.0f);
        EXPECT_EQ(poPrototype->referenceCount(), 1u);  // only MySetUp holds it
    }
}

}  // namespace
