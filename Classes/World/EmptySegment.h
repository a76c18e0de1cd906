#pragma once

#include "Classes/World/Segment.h"

// The boundless placeholder an empty segment queue returns: it covers the whole world and
// ends at the origin, so filling an empty stack starts at the layer's origin.
class EmptySegment : public Segment {
  public:
    static constexpr int _TAG = 6;
    static constexpr float _TOP_BOUND = 99999.0f;
    static constexpr float _BOTTOM_BOUND = -99999.0f;

    // With the segment table's default row, no layout; autoreleased, or null.
    static EmptySegment* create();

    float GetLocalTopBound() override { return _TOP_BOUND; }
    float GetLocalBottomBound() override { return _BOTTOM_BOUND; }
    float GetGlobalTopBound() override { return _TOP_BOUND; }
    float GetGlobalBottomBound() override { return _BOTTOM_BOUND; }
    float GetHeight() override { return 0.0f; }
    engine::Vec2 GetNextSegmentPosition() override { return engine::Vec2(0.0f, 0.0f); }

  private:
    explicit EmptySegment(SegmentData* poData);
};
