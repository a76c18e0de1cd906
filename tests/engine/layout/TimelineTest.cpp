#include "engine/layout/Timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/layout/LayoutRoot.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A layout root holding a node "box" whose x follows frame number x 10, run in a scene.
class TimelineTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runEmptyScene();
        root_ = engine::LayoutRoot::create("Test.csb");
        box_ = engine::Node::create();
        box_->setName("box");
        root_->addChild(box_);
        scene_->addChild(root_);
    }

    // Animations "A" over 0..10, "B" over 5..15, "C" over 20..30; x = 10 x frame.
    engine::TimelineDef definition() const {
        engine::TimelineDef def;
        def.sourceFile = "Test.csb";
        def.duration = 30;
        def.animations = {{"A", 0, 10}, {"B", 5, 15}, {"C", 20, 30}};
        engine::TrackDef track;
        track.nodePath = "box";
        track.property = engine::TrackProperty::Position;
        engine::KeyframeDef first, last;
        last.frame = 30;
        last.values[0] = 300.0f;
        track.keys = {first, last};
        def.tracks.push_back(track);
        return def;
    }

    engine::Timeline* run(engine::TimelineDef def) {
        engine::Timeline* timeline = engine::Timeline::create(std::move(def));
        scene_->runAction(timeline);
        return timeline;
    }

    // One frame of the whole loop; the timeline steps with the action manager.
    void step(int count = 1, float dt = kStep) { stepFrames(count, dt); }
    int shownFrame() const { return static_cast<int>(box_->getPositionX() / 10.0f + 0.5f); }

    engine::Scene* scene_ = nullptr;
    engine::LayoutRoot* root_ = nullptr;
    engine::Node* box_ = nullptr;
};

TEST_F(TimelineTest, PlayOnceShowsOneFramePerStepAndStopsOnTheLastWithOneCallback) {
    engine::Timeline* timeline = run(definition());
    int calls = 0;
    std::vector<bool> playingInCallback;
    timeline->setLastFrameCallFunc([&] {
        ++calls;
        playingInCallback.push_back(timeline->isPlaying());
    });
    timeline->play("A", false);
    EXPECT_EQ(shownFrame(), 0);
    for (int n = 1; n <= 9; ++n) {
        step();
        EXPECT_EQ(shownFrame(), n) << "after step " << n;
        EXPECT_TRUE(timeline->isPlaying());
    }
    EXPECT_EQ(calls, 0);
    step();
    EXPECT_EQ(shownFrame(), 10);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(playingInCallback, std::vector<bool>{false});
    step(20);
    EXPECT_EQ(shownFrame(), 10);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimelineTest, LoopRestartsOnTheFirstFrameAtTheEndOfEachPass) {
    engine::Timeline* timeline = run(definition());
    std::vector<int> callbackSteps;
    int stepIndex = 0;
    timeline->setLastFrameCallFunc([&] { callbackSteps.push_back(stepIndex); });
    timeline->play("B", true);
    EXPECT_EQ(shownFrame(), 5);
    for (stepIndex = 1; stepIndex <= 33; ++stepIndex) {
        step();
        int expected = 5 + stepIndex % 10;
        EXPECT_EQ(shownFrame(), expected) << "after step " << stepIndex;
    }
    EXPECT_EQ(callbackSteps, (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, SpeedAndLongStepsCarryTheirTime) {
    struct Case {
        float speed;
        float dt;
        int steps;
        int frame;
        int callbacks;
    };
    const Case cases[] = {
        {2.0f, kStep, 3, 26, 0},          // two frames a step
        {0.5f, kStep, 6, 23, 0},          // half a frame a step
        {1.0f, 25.0f / 60.0f, 1, 25, 2},  // one step over two and a half passes: two ends
        {1.0f, 35.0f / 60.0f, 1, 25, 3},
        {std::nanf(""), kStep, 5, 20, 0},  // a speed that is not a number holds the frame
        {std::numeric_limits<float>::infinity(), kStep, 5, 20, 0},
    };
    for (const Case& c : cases) {
        engine::Timeline* timeline = run(definition());
        int callbacks = 0;
        timeline->setLastFrameCallFunc([&] { ++callbacks; });
        timeline->setTimeSpeed(c.speed);
        timeline->play("C", true);
        step(c.steps, c.dt);
        EXPECT_EQ(shownFrame(), c.frame) << "speed " << c.speed << " dt " << c.dt;
        EXPECT_EQ(callbacks, c.callbacks) << "speed " << c.speed << " dt " << c.dt;
        scene_->stopAllActions();
    }
}

TEST_F(TimelineTest, FrameEventsFireForEveryFramePassedIncludingTheFirstOfEachPass) {
    engine::TimelineDef def = definition();
    def.events = {{0, "begin"}, {3, "middle"}, {10, "end"}};
    engine::Timeline* timeline = run(def);
    std::vector<std::string> heard;
    timeline->setFrameEventCallFunc(
        [&](const engine::FrameEventDef& event) { heard.push_back(event.name); });
    timeline->play("A", true);
    EXPECT_EQ(heard, std::vector<std::string>{"begin"});
    step(2, 2.0f / 60.0f);  // frames 2, then 4: a skipped frame still fires
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "middle"}));
    step(3, 2.0f / 60.0f);  // 6, 8, then the end and the next pass's first frame
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "middle", "end", "begin"}));
    heard.clear();
    timeline->gotoFrameAndPause(3);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(shownFrame(), 3);

    // One step over two and a half passes passes over every frame of the middle pass too.
    timeline->play("A", true);
    heard.clear();
    step(1, 25.0f / 60.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"middle", "end", "begin", "middle", "end", "begin",
                                               "middle"}));
    EXPECT_EQ(shownFrame(), 5);
}

TEST_F(TimelineTest, FreezeHoldsTheFrameThenCallsBackOnceAndCarriesTheOvershoot) {
    engine::Timeline* timeline = run(definition());
    int freezeCalls = 0;
    timeline->setFreezeCallFunc([&] { ++freezeCalls; });
    timeline->play("C", true);
    timeline->setFreeze(2.5f / 60.0f);
    step(2);
    EXPECT_EQ(shownFrame(), 20);
    EXPECT_EQ(freezeCalls, 0);
    EXPECT_GT(timeline->getFreeze(), 0.0f);
    step();  // half of this step ends the freeze, the other half plays
    EXPECT_EQ(freezeCalls, 1);
    EXPECT_EQ(timeline->getFreeze(), 0.0f);
    EXPECT_EQ(shownFrame(), 20);
    step();
    EXPECT_EQ(shownFrame(), 21);
    step(5);
    EXPECT_EQ(shownFrame(), 26);
    EXPECT_EQ(freezeCalls, 1);

    // One long step: a freeze of 0.1 s inside a step of 0.5 s leaves 0.4 s of play.
    timeline->play("C", false);
    timeline->setFreeze(0.1f);
    step(1, 0.5f);
    EXPECT_EQ(freezeCalls, 2);
    EXPECT_EQ(shownFrame(), 30);  // 24 frames of 0.4 s are more than the 10 frames of "C"
    timeline->play("A", false);
    timeline->setFreeze(0.1f);
    step(1, 0.2f);
    EXPECT_EQ(shownFrame(), 6);

    // A negative freeze ends at the next step, which plays no more than its own time.
    timeline->play("A", false);
    timeline->setFreeze(-0.1f);
    step();
    EXPECT_EQ(freezeCalls, 4);
    EXPECT_EQ(shownFrame(), 1);
}

TEST_F(TimelineTest, FreezeCountsAtTheTimelineSpeedAndWaitsWhilePaused) {
    engine::Timeline* timeline = run(definition());
    int freezeCalls = 0;
    timeline->setFreezeCallFunc([&] { ++freezeCalls; });
    timeline->setTimeSpeed(2.0f);
    timeline->play("A", true);
    timeline->setFreeze(3.5f / 60.0f);  // 1.75 steps at double speed
    step();
    EXPECT_EQ(freezeCalls, 0);
    timeline->pause();
    step(10);
    EXPECT_EQ(freezeCalls, 0);
    timeline->resume();
    step();
    EXPECT_EQ(freezeCalls, 1);
    EXPECT_EQ(shownFrame(), 0);  // 0.5 frame left over
    step();
    EXPECT_EQ(shownFrame(), 2);
}

// The timed traps' duty cycle: the last-frame callback freezes the loop for a period, and the
// next pass waits on its first frame.
TEST_F(TimelineTest, FreezeSetByTheLastFrameCallbackHoldsTheLoopOnItsFirstFrame) {
    engine::Timeline* timeline = run(definition());
    int lastFrames = 0;
    int actives = 0;
    timeline->setLastFrameCallFunc([&] {
        ++lastFrames;
        timeline->setFreeze(4.5f / 60.0f);
    });
    timeline->setFreezeCallFunc([&] { ++actives; });
    timeline->play("A", true);
    step(10);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(shownFrame(), 0);
    step(4);
    EXPECT_EQ(shownFrame(), 0);
    EXPECT_EQ(actives, 0);
    step();  // the freeze ends half-way through this step
    EXPECT_EQ(actives, 1);
    EXPECT_EQ(shownFrame(), 0);
    step();
    EXPECT_EQ(shownFrame(), 1);
    step(9);
    EXPECT_EQ(lastFrames, 2);
    EXPECT_EQ(shownFrame(), 0);

    // A step long enough for two more passes stops at the end that sets the freeze.
    step(1, 25.0f / 60.0f);
    EXPECT_EQ(actives, 2);
    EXPECT_EQ(lastFrames, 3);
    EXPECT_EQ(shownFrame(), 0);
}

TEST_F(TimelineTest, CallbacksMayStartAnotherAnimation) {
    engine::Timeline* timeline = run(definition());
    int calls = 0;
    timeline->setLastFrameCallFunc([&] {
        if (++calls == 1)
            timeline->play("C", false);
    });
    timeline->play("A", true);
    step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shownFrame(), 20);
    EXPECT_TRUE(timeline->isPlaying());
    step(10);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(shownFrame(), 30);
}

TEST_F(TimelineTest, TracksInterpolateOrSwitchByProperty) {
    engine::TimelineDef def = definition();
    auto key = [](int frame, float a, float b = 0.0f, float c = 0.0f, bool tween = true) {
        engine::KeyframeDef k;
        k.frame = frame;
        k.values[0] = a;
        k.values[1] = b;
        k.values[2] = c;
        k.tween = tween;
        return k;
    };
    auto track = [](engine::TrackProperty property, std::vector<engine::KeyframeDef> keys) {
        engine::TrackDef t;
        t.nodePath = "box";
        t.property = property;
        t.keys = std::move(keys);
        return t;
    };
    def.tracks = {
        track(engine::TrackProperty::Opacity, {key(4, 0), key(8, 200)}),
        track(engine::TrackProperty::Scale, {key(0, 1, 1), key(10, 2, 3)}),
        track(engine::TrackProperty::Rotation, {key(0, 0, 0, 0, false), key(10, 90)}),
        track(engine::TrackProperty::Visible, {key(0, 1), key(5, 0)}),
        track(engine::TrackProperty::Color, {key(0, 0, 0, 0), key(10, 250, 100, 50)}),
    };
    engine::Timeline* timeline = run(def);
    timeline->gotoFrameAndPause(2);  // before the first opacity key: the first key holds
    EXPECT_EQ(box_->getOpacity(), 0);
    EXPECT_TRUE(box_->isVisible());
    timeline->gotoFrameAndPause(6);
    EXPECT_EQ(box_->getOpacity(), 100);
    EXPECT_FLOAT_EQ(box_->getScaleX(), 1.6f);
    EXPECT_FLOAT_EQ(box_->getScaleY(), 2.2f);
    EXPECT_FLOAT_EQ(box_->getRotation(), 0.0f);  // no tween: holds until its next key
    EXPECT_FALSE(box_->isVisible());
    EXPECT_EQ(box_->getColor(), engine::Color3B(150, 60, 30));
    timeline->gotoFrameAndPause(10);
    EXPECT_EQ(box_->getOpacity(), 200);  // after the last key: the last key holds
    EXPECT_FLOAT_EQ(box_->getRotation(), 90.0f);
}

// The numbers worked out once per frame are the ones the keys give on that frame: a timeline on
// a definition that was never worked out (looked up from the keys) shows the same, bit for bit.
TEST_F(TimelineTest, FramesWorkedOutOnceShowWhatTheKeysGive) {
    auto key = [](int frame, float a, float b = 0.0f, float c = 0.0f, bool tween = true) {
        engine::KeyframeDef k;
        k.frame = frame;
        k.values[0] = a;
        k.values[1] = b;
        k.values[2] = c;
        k.tween = tween;
        return k;
    };
    auto track = [](engine::TrackProperty property, std::vector<engine::KeyframeDef> keys) {
        engine::TrackDef t;
        t.nodePath = "box";
        t.property = property;
        t.keys = std::move(keys);
        return t;
    };
    engine::TimelineDef def = definition();
    def.tracks = {
        track(engine::TrackProperty::Position,
              {key(3, 1.5f, -7.25f), key(7, 33.3f, 0.1f), key(7, -4.0f, 2.0f), key(29, 0.7f, 9.9f),
               key(45, 100.0f, 100.0f)}),
        track(engine::TrackProperty::Scale, {key(0, 0.3f, 1.0f), key(11, -1.0f, 2.7f)}),
        track(engine::TrackProperty::Rotation,
              {key(1, 10.0f), key(13, 370.5f, 0, 0, false), key(17, -45.0f), key(30, 1.0f / 3.0f)}),
        track(engine::TrackProperty::Opacity, {key(5, 12.6f), key(25, 254.4f)}),
        track(engine::TrackProperty::Visible, {key(0, 1), key(9, 0), key(21, 1)}),
        track(engine::TrackProperty::Color, {key(2, 0, 255, 7), key(28, 255, 1, 130)}),
    };
    auto shared = std::make_shared<const engine::TimelineDef>(def);  // never worked out
    ASSERT_TRUE(shared->tracks[0].frames.empty());
    engine::LayoutRoot* otherRoot = engine::LayoutRoot::create("Test.csb");
    engine::Node* otherBox = engine::Node::create();
    otherBox->setName("box");
    otherRoot->addChild(otherBox);
    scene_->addChild(otherRoot);
    engine::Timeline* baked = engine::Timeline::create(def);
    engine::Timeline* looked = engine::Timeline::create(shared);
    root_->runAction(baked);
    otherRoot->runAction(looked);
    for (int frame = 0; frame <= def.duration; ++frame) {
        baked->gotoFrameAndPause(frame);
        looked->gotoFrameAndPause(frame);
        EXPECT_EQ(box_->getPositionX(), otherBox->getPositionX()) << frame;
        EXPECT_EQ(box_->getPositionY(), otherBox->getPositionY()) << frame;
        EXPECT_EQ(box_->getScaleX(), otherBox->getScaleX()) << frame;
        EXPECT_EQ(box_->getScaleY(), otherBox->getScaleY()) << frame;
        EXPECT_EQ(box_->getRotation(), otherBox->getRotation()) << frame;
        EXPECT_EQ(box_->getOpacity(), otherBox->getOpacity()) << frame;
        EXPECT_EQ(box_->isVisible(), otherBox->isVisible()) << frame;
        EXPECT_EQ(box_->getColor(), otherBox->getColor()) << frame;
    }
    // Two keys on one frame: the later one holds from it.
    baked->gotoFrameAndPause(7);
    EXPECT_EQ(box_->getPosition(), engine::Vec2(-4.0f, 2.0f));

    // Worked out again after the keys changed, the frames follow the new keys.
    engine::TimelineDef changed = def;
    engine::Timeline::bakeFrames(changed);
    ASSERT_EQ(changed.tracks[2].frames.size(), static_cast<std::size_t>(def.duration) + 1);
    changed.tracks[2].keys = {key(0, 5.0f)};
    engine::Timeline::bakeFrames(changed);
    EXPECT_EQ(changed.tracks[2].frames[20].values[0], 5.0f);
}

TEST_F(TimelineTest, PausingTheNodePausesTheTimelineAndUnknownNamesAreLogged) {
    engine::Timeline* timeline = run(definition());
    timeline->play("A", false);
    scene_->pause();
    step(5);
    EXPECT_EQ(shownFrame(), 0);
    scene_->resume();
    step(5);
    EXPECT_EQ(shownFrame(), 5);

    LogCapture log;
    EXPECT_FALSE(timeline->play("Missing", true));
    EXPECT_TRUE(log.contains("no animation Missing in Test.csb"));
    EXPECT_EQ(shownFrame(), 5);
}

TEST_F(TimelineTest, FindsItsNodesBelowTheLayoutRootOfItsOwnFile) {
    // Two trees with a node of the same name: the timeline animates the one of its file.
    engine::LayoutRoot* other = engine::LayoutRoot::create("Other.csb");
    engine::Node* otherBox = engine::Node::create();
    otherBox->setName("box");
    other->addChild(otherBox);
    scene_->addChild(other, -1);  // drawn first, found first by a plain name search
    engine::Timeline* timeline = run(definition());
    timeline->gotoFrameAndPause(7);
    EXPECT_EQ(shownFrame(), 7);
    EXPECT_FLOAT_EQ(otherBox->getPositionX(), 0.0f);

    LogCapture log;
    engine::TimelineDef def = definition();
    def.tracks[0].nodePath = "nowhere";
    run(def);
    EXPECT_TRUE(log.contains("Test.csb animates nowhere"));
}

}  // namespace
