/*
 * Tests the queue that carries work from other threads to the main loop. Tasks are posted, frames
 * are stepped, and the results show that a frame runs waiting tasks in posting order before its
 * scheduler callbacks. The last test covers a stopped loop and the destruction of the director.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineFixture.h"

namespace {

class MainThreadQueueTest : public EngineFixture {
  protected:
    engine::MainThreadQueue& queue = engine::MainThreadQueue::getInstance();
};

TEST_F(MainThreadQueueTest, TasksFromOtherThreadsRunOnTheMainThreadAtTheNextFrameInOrder) {
    runEmptyScene();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            // The number is captured by value because the loop moves on before the task runs. The
            // lists need no lock, as only the main thread touches them.
            queue.post([&, i] {
                order.push_back(i);
                ranOn.push_back(std::this_thread::get_id());
            });
        }
    });
    // Waiting for the worker makes the pending count of 3 certain.
    worker.join();
    EXPECT_TRUE(order.empty());  // nothing runs on the posting thread
    EXPECT_EQ(queue.getPendingCount(), 3u);

    // The answers are there before the frame's scheduler callbacks look for them.
    std::vector<int> seenByUpdate;
    engine::Director::getInstance().getScheduler().scheduleUpdate(
        this, 0, false, [&](float) { seenByUpdate = order; });
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(seenByUpdate, order);
    for (std::thread::id id : ranOn)
        EXPECT_EQ(id, mainThread);
    // The callback refers to local lists, so it is removed before they go out of scope.
    engine::Director::getInstance().getScheduler().unscheduleUpdate(this);
}

TEST_F(MainThreadQueueTest, ATaskThatPostsAgainWaitsForTheNextFrame) {
    runEmptyScene();
    int steps = 0;
    queue.post([&] {
        ++steps;
        // Posted while the queue is being run, this has to wait for the next frame; otherwise a
        // task that keeps posting would hold up the frame for good.
        queue.post([&] { ++steps; });
    });
    stepFrames(1);
    EXPECT_EQ(steps, 1);
    stepFrames(1);
    EXPECT_EQ(steps, 2);
}

TEST_F(MainThreadQueueTest, AStoppedLoopKeepsTheTasksAndTearDownDropsThem) {
    runEmptyScene();
    int ran = 0;
    engine::Director::getInstance().stopAnimation();
    queue.post([&] { ++ran; });
    stepFrames(2);
    EXPECT_EQ(ran, 0);
    engine::Director::getInstance().startAnimation();
    stepFrames(1);
    EXPECT_EQ(ran, 1);

    queue.post([&] { ++ran; });
    // Destroying the director empties the queue without running the task, so the count of runs
    // stays at 1.
    engine::Director::destroyInstance();
    EXPECT_EQ(queue.getPendingCount(), 0u);
    EXPECT_EQ(queue.drain(), 0u);
    EXPECT_EQ(ran, 1);
}

}  // namespace
