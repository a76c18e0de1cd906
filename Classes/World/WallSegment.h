#pragma once

#include "Classes/World/Segment.h"

// A piece of the shaft's side walls: decoration with bounds.
class WallSegment : public Segment {
  public:
    static constexpr int _TAG = 7;
    static constexpr int _Z_ORDER = 20001;

    explicit WallSegment(SegmentData* poData);

    using Segment::Play;
    void FillBaseData() override;
    void FillItemData() override;
    bool Play(engine::Node* poParent, int iLevel) override;
};
