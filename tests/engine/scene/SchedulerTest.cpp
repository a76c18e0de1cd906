/*
 * Drives a Scheduler by hand and checks when callbacks run. Time passes only through update, so a
 * test schedules, calls update a fixed number of times with a fixed step, then compares counters
 * that the callbacks raised through captured references. Callbacks belong to a target known by its
 * address, so plain ints serve as targets and their values don't matter. Later tests change the
 * schedule from inside a running callback, where the order of work within one update decides the
 * result.
 */
#include <gtest/gtest.h>

#include <functional>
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
    // Sixty updates make one second, so 0.5 s comes due at updates 30 and 60. The second run falls
    // on the very last update, so a timer that rounding made one frame late would leave the count
    // at 1.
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
    // The count of 2 is added to the first run, which gives 3. At 0.1 s per run and 0.05 s per
    // update there is time for about 50 runs, so it is the count that stops the timer.
    scheduler.schedule("r", &a, 0.1f, 2, 0.0f, false, [&](float) { ++fired; });
    for (int i = 0; i < 100; ++i)
        scheduler.update(0.05f);
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrival) {
    std::vector<std::string> order;
    scheduler.scheduleUpdate(&a, 5, false, [&](float) { order.push_back("a5"); });
    // Registered second but run first, as lower numbers go first; a and c share priority 5 and
    // keep the order in which they came.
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
    // Two seconds pass here, twice the interval. Had they been counted, the timer would run on the
    // first update after resuming; instead it needs a full second more and runs once, with no
    // catching up.
    for (int i = 0; i < 120; ++i)
        scheduler.update(1.0f / 60.0f);
    EXPECT_EQ(fired, 0);
    scheduler.resumeTarget(&a);
    for (int i = 0; i < 60; ++i)
        scheduler.update(1.0f / 60.0f);
    EXPECT_EQ(fired, 1);
}

// Pauses of targets with nothing scheduled are kept apart from scheduled ones: thousands of
// them, paused and resumed in a scattered order (nodes leaving and entering the stage), each
// still known as paused or not, a timer scheduled on a paused one starting paused, and
// forgetting a target forgetting its pause.
TEST_F(SchedulerTest, PausesOfIdleTargetsAreKeptExactlyThroughManyChanges) {
    // Each element's address is one target, so the vector must not be resized during the test.
    std::vector<int> targets(3000);
    std::vector<bool> paused(targets.size(), false);
    unsigned seed = 12345;
    auto next = [&seed] {
        // A linear congruential generator with a fixed seed, so each run of the test makes the
        // same changes. Unsigned overflow wraps by definition, and the shift drops the low bits,
        // which repeat with short periods in such a generator.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 3000u;
    };
    for (int round = 0; round < 40000; ++round) {
        std::size_t i = next();
        // One change in three is a resume, and a target is picked about 13 times on average, so
        // pausing a paused target and resuming a running one happen too and must leave the state
        // as it was.
        if (round % 3 == 0) {
            scheduler.resumeTarget(&targets[i]);
            paused[i] = false;
        } else {
            scheduler.pauseTarget(&targets[i]);
            paused[i] = true;
        }
    }
    for (std::size_t i = 0; i < targets.size(); ++i)
        ASSERT_EQ(scheduler.isTargetPaused(&targets[i]), paused[i]) << i;

    std::size_t pausedOne = 0, runningOne = 0;
    while (!paused[pausedOne])
        ++pausedOne;
    while (paused[runningOne])
        ++runningOne;
    int firedPaused = 0, firedRunning = 0;
    // The arguments match those for the running target below, so only the pause already held for
    // this target keeps its timer from running.
    scheduler.schedule("t", &targets[pausedOne], 0.0f, engine::Scheduler::kRepeatForever, 0.0f,
                       false, [&](float) { ++firedPaused; });
    scheduler.schedule("t", &targets[runningOne], 0.0f, engine::Scheduler::kRepeatForever, 0.0f,
                       false, [&](float) { ++firedRunning; });
    scheduler.update(1.0f / 60.0f);
    EXPECT_EQ(firedPaused, 0);
    EXPECT_EQ(firedRunning, 1);
    // Unscheduled again, the target is still paused; resumed, a new timer runs.
    scheduler.unschedule("t", &targets[pausedOne]);
    EXPECT_TRUE(scheduler.isTargetPaused(&targets[pausedOne]));
    scheduler.resumeTarget(&targets[pausedOne]);
    EXPECT_FALSE(scheduler.isTargetPaused(&targets[pausedOne]));

    // The search starts after pausedOne because the model wasn't updated when that target was
    // resumed just above: paused[pausedOne] is still true.
    std::size_t forgotten = pausedOne + 1;
    while (!paused[forgotten])
        ++forgotten;
    scheduler.unscheduleAllForTarget(&targets[forgotten]);
    EXPECT_FALSE(scheduler.isTargetPaused(&targets[forgotten]));
    scheduler.unscheduleAll();
    for (std::size_t i = 0; i < targets.size(); ++i)
        ASSERT_FALSE(scheduler.isTargetPaused(&targets[i])) << i;
}

TEST_F(SchedulerTest, CallbacksMayScheduleAndUnscheduleDuringUpdate) {
    int late = 0;
    int victim = 0;
    scheduler.schedule("victim", &b, 0.0f, engine::Scheduler::kRepeatForever, 0.0f, false,
                       [&](float) { ++victim; });
    // Runs before the zero-interval timer in the same update, although the victim was scheduled
    // first; that is why removing the victim here keeps its count at 0.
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

// A callback that counts the copies made of it.
struct CountedCallback {
    int* copies;
    int* calls;
    CountedCallback(int* copyCount, int* callCount) : copies(copyCount), calls(callCount) {}
    // Declaring a copy constructor leaves the class without an implicit move constructor, so
    // moving a callback runs this as well and counts as a copy.
    CountedCallback(const CountedCallback& other) : copies(other.copies), calls(other.calls) {
        ++*copies;
    }
    void operator()(float) const { ++*calls; }
};

TEST_F(SchedulerTest, FiringACallbackMakesNoCopyOfIt) {
    int copies = 0, calls = 0;
    scheduler.schedule("t", &a, 0.0f, engine::Scheduler::kRepeatForever, 0.0f, false,
                       CountedCallback(&copies, &calls));
    scheduler.scheduleUpdate(&b, 0, false, CountedCallback(&copies, &calls));
    scheduler.schedule("interval", &c, 0.05f, engine::Scheduler::kRepeatForever, 0.0f, false,
                       CountedCallback(&copies, &calls));
    // Wrapping and storing the callbacks may copy them, so only copies made after this point,
    // while firing, are judged.
    int afterScheduling = copies;
    for (int i = 0; i < 30; ++i)
        scheduler.update(1.0f / 60.0f);
    // Thirty updates make 0.5 s: the two per-update callbacks run 30 times each, and the 0.05 s
    // timer every third update, 10 times.
    EXPECT_EQ(calls, 30 + 30 + 10);
    EXPECT_EQ(copies, afterScheduling);
}

// Callbacks run where they are kept: one that unschedules itself, its whole target or every
// callback, or that schedules its own key again, still has what it captured until it returns,
// and the changes hold from then on.
TEST_F(SchedulerTest, ACallbackMayRemoveItselfOrEverythingWhileItRuns) {
    struct Case {
        const char* what;
        void (*change)(engine::Scheduler& s, const void* target);
        int firesAfter;  // calls of the changing timer in the next 10 frames
    };
    const Case cases[] = {
        {"unschedules itself", [](engine::Scheduler& s, const void* t) { s.unschedule("me", t); },
         0},
        {"unschedules its target",
         [](engine::Scheduler& s, const void* t) { s.unscheduleAllForTarget(t); }, 0},
        {"unschedules everything", [](engine::Scheduler& s, const void*) { s.unscheduleAll(); }, 0},
        {"pauses its target", [](engine::Scheduler& s, const void* t) { s.pauseTarget(t); }, 0},
        {"schedules its own key again (kept as it is)",
         [](engine::Scheduler& s, const void* t) {
             // The key is still taken, so this empty callback is ignored. Had it replaced the
             // running one, fired would stop at 1 instead of rising by 10 more.
             s.schedule("me", t, 0.0f, engine::Scheduler::kRepeatForever, 0.0f, false,
                        [](float) {});
         },
         10},
    };
    for (const Case& c : cases) {
        engine::Scheduler s;
        int fired = 0;
        std::string seen;
        const std::string captured(64, 'x');  // on the heap, so a freed copy shows
        s.schedule("me", &a, 0.0f, engine::Scheduler::kRepeatForever, 0.0f, false,
                   [&, captured, change = c.change](float) {
                       ++fired;
                       if (fired == 1)
                           change(s, &a);
                       // Read after the change on purpose: if unscheduling destroyed the callback
                       // at once, its captured string would be gone by now.
                       seen = captured;
                   });
        s.update(1.0f / 60.0f);
        EXPECT_EQ(seen, captured) << c.what;
        for (int i = 0; i < 10; ++i)
            s.update(1.0f / 60.0f);
        EXPECT_EQ(fired - 1, c.firesAfter) << c.what;
    }
}

// A one-shot timer that schedules its own key again from its callback starts over.
TEST_F(SchedulerTest, AOneShotMayScheduleItselfAgainFromItsCallback) {
    int fired = 0;
    // The lambda captures this variable by reference to pass itself on, so the variable must
    // outlive the updates that may run it.
    std::function<void(float)> again = [&](float) {
        // Runs 1 and 2 schedule another and run 3 doesn't, so the chain ends after about 0.3 s of
        // the simulated second. Unlike the repeating timer above, a one-shot accepts a new
        // schedule under its own key during its call.
        if (++fired < 3)
            scheduler.scheduleOnce("once", &a, 0.1f, again);
    };
    scheduler.scheduleOnce("once", &a, 0.1f, again);
    for (int i = 0; i < 60; ++i)
        scheduler.update(1.0f / 60.0f);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(scheduler.isScheduled("once", &a));
}

}  // namespace
