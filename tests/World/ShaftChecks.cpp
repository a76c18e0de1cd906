/*
 * Checks a queue of segments from top to bottom and reports the first break as a readable gtest
 * failure. Both checks compare each segment with the one before it and only read the queue, so
 * tests can call them after every step.
 */
#include "tests/World/ShaftChecks.h"

#include <cmath>

#include "Classes/World/Segment.h"

::testing::AssertionResult CoversScreen(const MyQueue<Segment*>& roQueue, float fScreenTop,
                                        float fSpawnLine) {
    // Must come first, as the first and last segments are read below.
    if (roQueue.IsEmpty())
        return ::testing::AssertionFailure() << "no segment";
    Segment* poFirst = roQueue.GetFirst();
    if (poFirst->GetGlobalTopBound() < fScreenTop - 0.01f)
        return ::testing::AssertionFailure()
               << "first top " << poFirst->GetGlobalTopBound() << " below the screen top";
    for (unsigned short i = 1; i < roQueue.GetCount(); ++i) {
        float fAbove = roQueue.GetData(i - 1)->GetGlobalBottomBound();
        float fTop = roQueue.GetData(i)->GetGlobalTopBound();
        // Global bounds are sums of floats, so neighbours may differ by up to 0.05 points.
        if (std::fabs(fAbove - fTop) > 0.05f)
            return ::testing::AssertionFailure()
                   << "gap between " << i - 1 << " and " << i << ": " << fAbove << " / " << fTop;
    }
    // A bottom exactly on the spawn line still fails.
    if (roQueue.GetLast()->GetGlobalBottomBound() >= fSpawnLine)
        return ::testing::AssertionFailure()
               << "last bottom " << roQueue.GetLast()->GetGlobalBottomBound()
               << " not below the spawn line";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult LevelsContiguous(const MyQueue<Segment*>& roQueue) {
    // An empty queue or a single segment passes, having no pair to compare.
    for (unsigned short i = 1; i < roQueue.GetCount(); ++i) {
        Segment* poAbove = roQueue.GetData(i - 1);
        Segment* poBelow = roQueue.GetData(i);
        if (poBelow->GetLevel() != poAbove->GetLevel() + poAbove->GetData()->UseLevel)
            return ::testing::AssertionFailure()
                   << "level " << poBelow->GetLevel() << " after " << poAbove->GetLevel()
                   << " with " << static_cast<int>(poAbove->GetData()->UseLevel) << " floors";
    }
    return ::testing::AssertionSuccess();
}
