#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "tests/support/EngineFixture.h"

namespace {

class SchedulerTest : public ::testing::Test {
  protected:
    engine::Scheduler scheduler;
    int a = 0, b = 0, c = 0;
};

TEST_F(SchedulerTest, OneShotFiresOnceAtItsTime) {
    int fired = 0;
    int frameFired = -1;
    int frame = 0;
    scheduler.scheduleOnce("once", &a, 1.8f, [&](float) {
        ++fired;
        frameFired = frame;
    });
    for (frame = 1; frame <= 200; ++frame)
        scheduler.update(1.0f / 60.0f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(frameFired, 108);  // 1.8 s at 60 frames per second
    EXPECT_FALSE(scheduler.isScheduled("once", &a));
}

TEST_F(SchedulerTest, IntervalTimerRepeatsAndEveryFrameTimerFiresOncePerFrame) {
    int interval = 0;
    int everyFrame = 0;
    scheduler.schedule("i", &a, 0.5f, engine::Scheduler::kRepeatForever, 0.0f, false,
                       [&](float) { ++interval; });
    scheduler.schedule("f", &a, 0.0f, engine::Scheduler::kRepeatForever, 0.0f, false,
                       [&](float) { ++everyFrame; });
    for (int i = 0; i < 60; ++i)
        scheduler.update(1.0f / 60.0f);
    EXPECT_EQ(interval, 2);
    EXPECT_EQ(everyFrame, 60);
}

TEST_F(SchedulerTest, RepeatCountMeansExtraRuns) {
    int fired = 0;
    scheduler.schedule("r", &a, 0.1f, 2, 0.0f, false, [&](float) { ++fired; });
    for (int i = 0; i < 100; ++i)
        scheduler.update(0.05f);
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrival) {
    std::vector<std::string> order;
    scheduler.scheduleUpdate(&a, 5, false, [&](float) { order.push_back("a5"); });
    scheduler.scheduleUpdate(&b, -1, false, [&](float) { order.push_back("b-1"); });
    scheduler.scheduleUpdate(&c, 5, false, [&](float) { order.push_back("c5"); });
    scheduler.update(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"b-1", "a5", "c5"}));
}

TEST_F(SchedulerTest, PausedTargetSkipsTimeAndResumes) {
    int fired = 0;
    scheduler.schedule("t", &a, 1.0f, engine::Scheduler::kRepeatForever, 0.0f, false,
                       [&](float) { ++fired; });
    scheduler.pauseTarget(&a);
    for (int i = 0; i < 120; ++i)
        scheduler.update(1.0f / 60.0f);
    EXPECT_EQ(fired, 0);
    scheduler.resumeTarget(&a);
    for (int i = 0; i < 60; ++i)
        scheduler.update(1.0f / 60.0f);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, CallbacksMayScheduleAndUnscheduleDuringUpdate) {
    int late = 0;
    int victim = 0;
    scheduler.schedule("victim", &b, 0.0f, engine::Scheduler::kRepeatForever, 0.0f, false,
                       [&](float) { ++victim; });
    scheduler.scheduleUpdate(&a, 0, false, [&](float) {
        scheduler.unschedule("victim", &b);
        if (!scheduler.isScheduled("late", &c)) {
            scheduler.schedule("late", &c, 0.0f, engine::Scheduler::kRepeatForever, 0.0f, false,
                               [&](float) { ++late; });
        }
    });
    scheduler.update(0.016f);
    EXPECT_EQ(victim, 0);
    EXPECT_EQ(late, 0);  // starts on the next frame
    scheduler.update(0.016f);
    EXPECT_EQ(late, 1);
}

TEST_F(SchedulerTest, UnscheduleAllForTargetStopsOnlyThatTarget) {
    int fromA = 0, fromB = 0;
    scheduler.scheduleUpdate(&a, 0, false, [&](float) { ++fromA; });
    scheduler.schedule("t", &a, 0.0f, engine::Scheduler::kRepeatForever, 0.0f, false,
                       [&](float) { ++fromA; });
    scheduler.scheduleUpdate(&b, 0, false, [&](float) { ++fromB; });
    scheduler.unscheduleAllForTarget(&a);
    scheduler.update(0.016f);
    EXPECT_EQ(fromA, 0);
    EXPECT_EQ(fromB, 1);
}

}  // namespace
