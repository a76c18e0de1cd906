#pragma once

#include <gtest/gtest.h>

#include "Classes/World/MyQueue.h"

class Segment;

// The stack covers the screen without gaps: its first segment's top at or above the screen's
// top edge, each next segment's top on the previous one's bottom, the last one's bottom below
// the spawn line.
::testing::AssertionResult CoversScreen(const MyQueue<Segment*>& roQueue, float fScreenTop,
                                        float fSpawnLine);
// Each road segment's level is the previous one's level plus the previous row's floors.
::testing::AssertionResult LevelsContiguous(const MyQueue<Segment*>& roQueue);
