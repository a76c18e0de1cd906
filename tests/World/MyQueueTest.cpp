/*
 * Checks a first-in, first-out queue of fixed size, here filled with ints. InitData sets the
 * number of slots and the placeholder that is returned when there is no value to give. The tests
 * take the queue to its limits: full, empty, wrapped around many times, cleared, and never given
 * slots.
 */
#include "Classes/World/MyQueue.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

namespace {

// Values are plain ints; -1 plays the placeholder.
const int EMPTY = -1;

TEST(MyQueueTest, FullQueueKeepsTheFirstValuesAndLogs) {
    LogCapture oLog;
    MyQueue<int> oQueue;
    oQueue.InitData(3, EMPTY);
    EXPECT_TRUE(oQueue.PushData(1));
    EXPECT_TRUE(oQueue.PushData(2));
    EXPECT_TRUE(oQueue.PushData(3));
    EXPECT_FALSE(oQueue.PushData(4));
    EXPECT_EQ(oLog.count("MyQueue PushData Full"), 1u);
    EXPECT_EQ(oQueue.GetFirst(), 1);
    EXPECT_EQ(oQueue.GetLast(), 3);
    EXPECT_EQ(oQueue.PopData(), 1);
    // Popping the front must not disturb the back: 3 is still the last value.
    EXPECT_EQ(oQueue.GetLast(), 3);
    EXPECT_EQ(oQueue.PopData(), 2);
    EXPECT_EQ(oQueue.PopData(), 3);
    EXPECT_EQ(oQueue.PopData(), EMPTY);
    EXPECT_EQ(oQueue.GetCount(), 0u);
}

TEST(MyQueueTest, EmptyQueueAnswersThePlaceholderAndStaysEmpty) {
    MyQueue<int> oQueue;
    oQueue.InitData(2, EMPTY);
    EXPECT_EQ(oQueue.PopData(), EMPTY);
    EXPECT_EQ(oQueue.PopData(), EMPTY);
    EXPECT_EQ(oQueue.GetFirst(), EMPTY);
    EXPECT_EQ(oQueue.GetLast(), EMPTY);
    EXPECT_TRUE(oQueue.IsEmpty());
    // Still takes two values after the empty pops.
    EXPECT_TRUE(oQueue.PushData(7));
    EXPECT_TRUE(oQueue.PushData(8));
    EXPECT_EQ(oQueue.GetFirst(), 7);
    EXPECT_EQ(oQueue.GetLast(), 8);
}

TEST(MyQueueTest, WrapsAroundItsSlotsInOrder) {
    MyQueue<int> oQueue;
    oQueue.InitData(3, EMPTY);
    int iNext = 0;
    int iExpected = 0;
    // Many turns of the ring: one in, one out, with two held.
    oQueue.PushData(iNext++);
    oQueue.PushData(iNext++);
    // The push fills the third slot, so the ring is full once in each turn. In the first turn it
    // holds 0, 1 and 2, GetData(1) gives 1 and the pop gives 0.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(oQueue.PushData(iNext++));
        ASSERT_EQ(oQueue.GetLast(), iNext - 1);
        ASSERT_EQ(oQueue.GetData(1), iExpected + 1);
        ASSERT_EQ(oQueue.PopData(), iExpected++);
    }
    EXPECT_EQ(oQueue.GetCount(), 2u);
    // The index counts from the front, and two values are held, so 2 is the first index past the
    // end.
    EXPECT_EQ(oQueue.GetData(2), EMPTY);
}

TEST(MyQueueTest, ClearForgetsEverythingAndAQueueWithoutSlotsRefusesAll) {
    MyQueue<int> oQueue;
    oQueue.InitData(3, EMPTY);
    oQueue.PushData(1);
    oQueue.PushData(2);
    oQueue.ClearData();
    EXPECT_TRUE(oQueue.IsEmpty());
    EXPECT_EQ(oQueue.PopData(), EMPTY);

    LogCapture oLog;
    // InitData is not called, so there is no slot and even the first push counts as full.
    MyQueue<int> oNoSlots;
    EXPECT_FALSE(oNoSlots.PushData(1));
    EXPECT_TRUE(oLog.contains("MyQueue PushData Full"));
}

}  // namespace
