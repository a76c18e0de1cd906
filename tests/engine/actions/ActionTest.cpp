#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/Delay.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/Fade.h"
#include "engine/actions/Move.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Rotate.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class ActionTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runEmptyScene();
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTest, SequenceRunsStepsInOrderAndCallsExactlyOnce) {
    std::vector<std::string> log;
    node->runAction(Sequence::create(
        {CallFunc::create([&] { log.push_back("start"); }), MoveBy::create(0.5f, Vec2(30, 0)),
         CallFunc::create([&] { log.push_back("middle"); }), DelayTime::create(0.5f),
         CallFunc::create([&] { log.push_back("end"); })}));
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    stepFrames(29);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "middle"}));
    stepFrames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "middle", "end"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, LongFrameFinishesEveryPassedStep) {
    int calls = 0;
    node->runAction(
        Sequence::create({MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }),
                          MoveBy::create(0.1f, Vec2(10, 0))}));
    stepFrames(1, 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-4);
}

TEST_F(ActionTest, RepeatForeverCarriesTheOvershootIntoTheNextRound) {
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 100.0f)));
    stepFrames(150);  // 2.5 s
    EXPECT_NEAR(node->getRotation(), 250.0f, 0.05f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatRunsTheInnerActionTheGivenTimes) {
    node->setOpacity(255);
    int ends = 0;
    node->runAction(Repeat::create(Sequence::create({FadeOut::create(0.1f), FadeIn::create(0.1f),
                                                     CallFunc::create([&] { ++ends; })}),
                                   3));
    stepFrames(18);  // 0.3 s: in the middle of the second fade-out... at its end
    EXPECT_EQ(ends, 1);
    stepFrames(30);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EaseOutIsFastFirstAndEndsOnTarget) {
    node->runAction(EaseOut::create(MoveBy::create(0.3f, Vec2(0, 100)), 2.5f));
    stepFrames(9);  // half way in time
    EXPECT_GT(node->getPositionY(), 50.0f);
    stepFrames(9);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-3);
}

TEST_F(ActionTest, ReverseUndoes) {
    node->setOpacity(0);
    RefPtr<Action> fadeIn(FadeIn::create(0.2f));
    RefPtr<Action> fadeOut(fadeIn->reverse());
    ASSERT_TRUE(fadeOut);
    node->runAction(Sequence::create({fadeIn->clone(), fadeOut->clone()}));
    stepFrames(12);
    EXPECT_EQ(node->getOpacity(), 255);
    stepFrames(12);
    EXPECT_EQ(node->getOpacity(), 0);

    RefPtr<Action> move(
        Sequence::create({MoveBy::create(0.1f, Vec2(5, 7)), RotateBy::create(0.1f, 30)}));
    node->runAction(Sequence::create({move->clone(), move->reverse()}));
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-4);
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-4);
}

TEST_F(ActionTest, ReversedSequenceRunsItsStepsBackwards) {
    std::vector<std::string> log;
    RefPtr<Action> forward(
        Sequence::create({CallFunc::create([&] { log.push_back("a"); }), DelayTime::create(0.1f),
                          CallFunc::create([&] { log.push_back("b"); })}));
    node->runAction(forward->reverse());
    stepFrames(12);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(ActionTest, CompoundOfAnInfiniteOrIrreversibleStepIsRefused) {
    RefPtr<Action> forever(RepeatForever::create(DelayTime::create(0.1f)));
    RefPtr<Action> fixedEnd(MoveTo::create(0.1f, Vec2(1, 1)));
    RefPtr<Action> delay(DelayTime::create(0.1f));

    EXPECT_EQ(Sequence::create({delay->clone(), forever->clone()}), nullptr);
    EXPECT_EQ(Spawn::create({delay->clone(), forever->clone()}), nullptr);
    EXPECT_EQ(Sequence::create({nullptr, nullptr}), nullptr);
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);

    RefPtr<Action> sequence(Sequence::create({delay->clone(), fixedEnd->clone()}));
    RefPtr<Action> spawn(Spawn::create({fixedEnd->clone(), delay->clone()}));
    ASSERT_TRUE(sequence);
    ASSERT_TRUE(spawn);
    EXPECT_EQ(sequence->reverse(), nullptr);
    EXPECT_EQ(spawn->reverse(), nullptr);
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsTheLongest) {
    node->runAction(Spawn::create({MoveBy::create(0.5f, Vec2(50, 0)), RotateBy::create(1.0f, 90)}));
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3);
    EXPECT_NEAR(node->getRotation(), 45.0f, 1e-3);
    stepFrames(30);
    EXPECT_NEAR(node->getRotation(), 90.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionStoppingItsOwnNodeIsSafe) {
    RefPtr<Node> keep(node);
    node->runAction(Sequence::create({CallFunc::create([this] { node->removeFromParent(); }),
                                      MoveBy::create(1.0f, Vec2(10, 0))}));
    stepFrames(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPositionX(), 0.0f);
}

}  // namespace
