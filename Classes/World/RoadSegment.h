#pragma once

#include <vector>

#include "Classes/World/Segment.h"

struct LevelData;
class WalkArea;

// A piece of the floors: its platforms, and on each play its coins, partners and traps.
class RoadSegment : public Segment {
  public:
    static constexpr int _TAG = 8;
    static constexpr int _Z_ORDER = 20002;

    explicit RoadSegment(SegmentData* poData);

    using Segment::Play;
    // Reads the markers and builds the platforms, once.
    void FillBaseData() override;
    // One placement per surprise and money marker.
    void FillItemData() override;
    // Adds the band's energy, places the surprises, gives the platforms their levels.
    bool Play(engine::Node* poParent, int iLevel) override;
    // Also disables the platforms (and stops crumbling) when it ended the segment.
    bool Done() override;

    const std::vector<WalkArea*>& GetPlatForms() const { return _vecPlatForms; }
    LevelData* GetBand() const { return _poBand; }
    unsigned char GetCoinPairs() const { return _ucCoinPairs; }

  private:
    void PlaceOnPlatformMarker(engine::Node* poMarker);
    void PlaceTrap(engine::Node* poMarker, int eTrapPosition);
    void PlaceMoney(engine::Node* poMarker);

    LevelData* _poBand = nullptr;  // not owned
    unsigned char _ucCoinPairs = 0;
    std::vector<WalkArea*> _vecPlatForms;  // not owned: they live in the layout tree
};
