/*
 * Tests actions by running them on a node and stepping frames of 1/60 second, then comparing
 * positions, rotation, opacity, callback logs and the number of running actions. The early tests
 * cover timing and the rules for combining and reversing actions. The later ones use Probe, which
 * logs each of its steps, to pin down stepping order and what happens when actions are added or
 * stopped in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <functional>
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

// Gives each test a fresh node in a running scene. The scene's child list keeps the node alive, so
// a test that removes it needs its own reference.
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
    // The first callback takes no time, so it fires in the first frame, while the move that
    // follows has only begun.
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // Frame 30 reaches 0.5 s, so the move ends and the callback behind it fires in that same
    // frame.
    stepFrames(29);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "middle"}));
    // The 0.5 s delay needs 30 more frames; the other 10 would expose a callback that fired twice.
    stepFrames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "middle", "end"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, LongFrameFinishesEveryPassedStep) {
    int calls = 0;
    node->runAction(
        Sequence::create({MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }),
                          MoveBy::create(0.1f, Vec2(10, 0))}));
    // One frame of 1 s covers both 0.1 s moves. The time left over from the first has to reach the
    // later steps, giving 10 + 10 = 20 and a single call.
    stepFrames(1, 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-4);
}

TEST_F(ActionTest, RepeatForeverCarriesTheOvershootIntoTheNextRound) {
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 100.0f)));
    // Two and a half rounds of 100 degrees make 250. Dropping the overshoot at the end of a round
    // would leave the angle short.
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
    // A round lasts 0.2 s, or 12 frames, so 18 frames are one and a half rounds and only one end
    // has been counted.
    stepFrames(18);  // 0.3 s: in the middle of the second fade-out... at its end
    EXPECT_EQ(ends, 1);
    // This makes 48 frames in all, beyond the 36 that three rounds need, so a fourth round would
    // show up in the count.
    stepFrames(30);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EaseOutIsFastFirstAndEndsOnTarget) {
    node->runAction(EaseOut::create(MoveBy::create(0.3f, Vec2(0, 100)), 2.5f));
    stepFrames(9);  // half way in time
    // A plain move would be at about 50 after 9 of its 18 frames, so anything clearly above that
    // comes from the easing.
    EXPECT_GT(node->getPositionY(), 50.0f);
    stepFrames(9);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-3);
}

TEST_F(ActionTest, ReverseUndoes) {
    node->setOpacity(0);
    // The references keep the originals as templates across frames; the node runs clones of them.
    RefPtr<Action> fadeIn(FadeIn::create(0.2f));
    RefPtr<Action> fadeOut(fadeIn->reverse());
    // reverse() may give null, as a later test shows, so the test stops here before cloning
    // through the pointer.
    ASSERT_TRUE(fadeOut);
    node->runAction(Sequence::create({fadeIn->clone(), fadeOut->clone()}));
    stepFrames(12);
    EXPECT_EQ(node->getOpacity(), 255);
    stepFrames(12);
    EXPECT_EQ(node->getOpacity(), 0);

    RefPtr<Action> move(
        Sequence::create({MoveBy::create(0.1f, Vec2(5, 7)), RotateBy::create(0.1f, 30)}));
    node->runAction(Sequence::create({move->clone(), move->reverse()}));
    // Forward and back take 0.2 s each, 24 frames together, and the rest is margin.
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
    // The reversed order is "b", then the 0.1 s delay, then "a", so 12 frames are enough for both
    // callbacks.
    node->runAction(forward->reverse());
    stepFrames(12);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(ActionTest, CompoundOfAnInfiniteOrIrreversibleStepIsRefused) {
    RefPtr<Action> forever(RepeatForever::create(DelayTime::create(0.1f)));
    RefPtr<Action> fixedEnd(MoveTo::create(0.1f, Vec2(1, 1)));
    RefPtr<Action> delay(DelayTime::create(0.1f));

    // An endless step would leave the compound without a finite length, so the factory gives null
    // and the caller has to check for it.
    EXPECT_EQ(Sequence::create({delay->clone(), forever->clone()}), nullptr);
    EXPECT_EQ(Spawn::create({delay->clone(), forever->clone()}), nullptr);
    // With only null entries there is no step left to build from.
    EXPECT_EQ(Sequence::create({nullptr, nullptr}), nullptr);
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);

    // Building with MoveTo works, but it knows its target and not where it started. It cannot be
    // reversed, and one such step makes the whole compound irreversible, whether it stands first
    // or last.
    RefPtr<Action> sequence(Sequence::create({delay->clone(), fixedEnd->clone()}));
    RefPtr<Action> spawn(Spawn::create({fixedEnd->clone(), delay->clone()}));
    ASSERT_TRUE(sequence);
    ASSERT_TRUE(spawn);
    EXPECT_EQ(sequence->reverse(), nullptr);
    EXPECT_EQ(spawn->reverse(), nullptr);
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsTheLongest) {
    node->runAction(Spawn::create({MoveBy::create(0.5f, Vec2(50, 0)), RotateBy::create(1.0f, 90)}));
    // After 0.5 s the move is complete while the 1 s rotation is half way, at 45 of 90 degrees.
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3);
    EXPECT_NEAR(node->getRotation(), 45.0f, 1e-3);
    stepFrames(30);
    EXPECT_NEAR(node->getRotation(), 90.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionStoppingItsOwnNodeIsSafe) {
    // Removal from the scene drops the scene's reference, and the node is still read after that.
    RefPtr<Node> keep(node);
    node->runAction(Sequence::create({CallFunc::create([this] { node->removeFromParent(); }),
                                      MoveBy::create(1.0f, Vec2(10, 0))}));
    stepFrames(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPositionX(), 0.0f);
}

// An action that writes its name whenever it steps and, on its first step, makes one change.
class Probe : public Action {
  public:
    static Probe* create(std::string name, std::vector<std::string>& log,
                         std::function<void(Probe*)> change = nullptr) {
        // The pool holds the only reference at first, so a probe that is not handed to a node or a
        // RefPtr goes at the next drain.
        auto* probe = new Probe(std::move(name), log, std::move(change));
        probe->autorelease();
        return probe;
    }
    // Probes are run directly and not as steps of a compound, so neither copying nor reversing is
    // needed.
    Action* clone() const override { return nullptr; }
    Action* reverse() const override { return nullptr; }
    void step(float dt) override {
        // Logged before the change is made, so a probe that stops itself still appears in that
        // frame's log.
        log_.push_back(name_);
        if (auto change = std::move(change_))
            change(this);
        Action::step(dt);
    }

  private:
    // Ten seconds is far longer than the few frames a test steps, so a probe ends by being stopped
    // and not by running out.
    Probe(std::string name, std::vector<std::string>& log, std::function<void(Probe*)> change)
        : Action(10.0f), name_(std::move(name)), log_(log), change_(std::move(change)) {}
    std::string name_;
    std::vector<std::string>& log_;
    std::function<void(Probe*)> change_;
};

// What an action may change while it steps (node "a" runs p1 then p2, node "b" runs pb, node "c"
// runs nothing): stopped actions stop at once, started ones start on the next frame, a paused
// node stops stepping at once, and the other nodes step as usual.
TEST_F(ActionTest, ChangesMadeWhileAnActionStepsTakeEffectAsTheRulesSay) {
    // Gathers what a change may touch. The cases are plain function pointers whose lambdas capture
    // nothing, so everything reaches them through this struct.
    struct Nodes {
        Node* a;
        Node* c;
        Action* p1;
        Action* p2;
        std::vector<std::string>* log;
    };
    // One change made by p1 during its first step, with the names expected in the log for that
    // frame and the next.
    struct Case {
        const char* what;
        void (*change)(const Nodes& n);
        std::vector<std::string> firstFrame;
        std::vector<std::string> secondFrame;
    };
    const Case cases[] = {
        {"stops a later action of its node",
         [](const Nodes& n) { n.a->stopAction(n.p2); },
         {"p1", "pb"},
         {"p1", "pb"}},
        {"stops itself",
         [](const Nodes& n) { n.a->stopAction(n.p1); },
         {"p1", "p2", "pb"},
         {"p2", "pb"}},
        {"starts another on its node",
         [](const Nodes& n) { n.a->runAction(Probe::create("p3", *n.log)); },
         {"p1", "p2", "pb"},
         {"p1", "p2", "p3", "pb"}},
        {"starts one on a node without actions",
         [](const Nodes& n) { n.c->runAction(Probe::create("p3", *n.log)); },
         {"p1", "p2", "pb"},
         {"p1", "p2", "pb", "p3"}},
        {"pauses its node", [](const Nodes& n) { n.a->pause(); }, {"p1", "pb"}, {"pb"}},
        {"stops every action of its node",
         [](const Nodes& n) { n.a->stopAllActions(); },
         {"p1", "pb"},
         {"pb"}},
        {"stops every action of its node and starts a new one",
         [](const Nodes& n) {
             // Emptying the node first costs it its place: the new action starts on the next frame
             // and steps after node b, hence "pb" before "p3".
             n.a->stopAllActions();
             n.a->runAction(Probe::create("p3", *n.log));
         },
         {"p1", "pb"},
         {"pb", "p3"}},
        {"takes its node off the stage",
         [](const Nodes& n) { n.a->removeFromParent(); },
         {"p1", "pb"},
         {"pb"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        // Held by the test because one case takes its node out of the scene and the pointers are
        // used until the end of the round.
        RefPtr<Node> a(Node::create());
        RefPtr<Node> b(Node::create());
        RefPtr<Node> other(Node::create());
        for (Node* n : {a.get(), b.get(), other.get()})
            scene->addChild(n);
        Nodes nodes{a.get(), other.get(), nullptr, nullptr, &log};
        nodes.p2 = Probe::create("p2", log);
        // The lambda reads nodes only when p1 steps, and by then both action pointers have been
        // filled in.
        nodes.p1 = Probe::create("p1", log, [&nodes, &c](Probe*) { c.change(nodes); });
        // A change may stop p1 while its step is still running, so these references keep both
        // actions valid for the whole round.
        RefPtr<Action> keep1(nodes.p1), keep2(nodes.p2);
        a->runAction(nodes.p1);
        a->runAction(nodes.p2);
        b->runAction(Probe::create("pb", log));
        stepFrames(1);
        EXPECT_EQ(log, c.firstFrame) << c.what;
        log.clear();
        stepFrames(1);
        EXPECT_EQ(log, c.secondFrame) << c.what;
        // The probes write to this round's log, which ends with the iteration, so their nodes have
        // to leave the scene before that.
        for (Node* n : {a.get(), b.get(), other.get()})
            n->removeFromParent();
    }
}

// Stopping one of many actions, and a node whose actions all finish, leave the others running in
// their order; a node that finished everything starts afresh with its next action.
TEST_F(ActionTest, StoppingAndFinishingAmongManyKeepsTheOthersInOrder) {
    std::vector<std::string> log;
    std::vector<Action*> probes;
    for (int i = 0; i < 6; ++i) {
        probes.push_back(Probe::create("p" + std::to_string(i), log));
        node->runAction(probes.back());
    }
    // Shorter than one frame of about 0.0167 s, so it finishes in the first frame and drops out
    // among the running probes.
    node->runAction(DelayTime::create(0.01f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 7u);
    // Stops one action near the front and one near the back, so 7 become 5 and the gaps must not
    // disturb the order of the rest.
    node->stopAction(probes[1]);
    node->stopAction(probes[4]);
    node->stopAction(probes[4]);  // twice is harmless
    EXPECT_EQ(node->getNumberOfRunningActions(), 5u);
    stepFrames(1);  // the delay finishes
    EXPECT_EQ(log, (std::vector<std::string>{"p0", "p2", "p3", "p5"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 4u);
    log.clear();
    // The node still runs this probe and so keeps the pointer valid; the two stopped above are not
    // touched again.
    probes[0]->setTag(7);
    node->stopActionByTag(7);
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"p2", "p3", "p5"}));
    node->stopAllActions();
    // Lets a frame pass with nothing to run, so the next action starts on a node that has already
    // been emptied.
    stepFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    log.clear();
    node->runAction(Probe::create("again", log));
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"again"}));
}

}  // namespace
