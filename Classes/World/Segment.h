#pragma once

#include "Classes/Data/SegmentData.h"
#include "Classes/Items/MyItem.h"
#include "engine/math/Vec2.h"

// One hand-made layout of the shaft, read by convention: marker children of the layout root
// with agreed tags give its top and bottom, its platforms and where surprises may appear.
// Pooled per table row; each play gives it a new level.
class Segment : public MyItem {
  public:
    // Marker tags of the layout root's direct children.
    static constexpr int _WALL_TOP_TAG = 1000;
    static constexpr int _WALL_BOTTOM_TAG = 1001;
    static constexpr int _ROAD_TOP_TAG = 1010;
    static constexpr int _ROAD_BOTTOM_TAG = 1011;
    static constexpr int _PLATFORM_TAG = 1021;
    static constexpr int _LEFT_ROTATE_FIRST_TAG = 1031;
    static constexpr int _LEFT_ROTATE_LAST_TAG = 1040;
    static constexpr int _RIGHT_ROTATE_FIRST_TAG = 1041;
    static constexpr int _RIGHT_ROTATE_LAST_TAG = 1050;
    static constexpr int _BRICKLE_FIRST_TAG = 1051;
    static constexpr int _BRICKLE_LAST_TAG = 1060;
    static constexpr int _SURPRISE_PLATFORM_TAG = 2001;
    static constexpr int _SURPRISE_PILLAR_TAG = 2002;
    static constexpr int _SURPRISE_SKY_TAG = 2003;
    static constexpr int _MONEY_TAG = 2004;

    // A wall segment for a row of type 1, a road segment for type 2, else null. The segment is
    // idle and hidden; null when its layout cannot be loaded.
    static Segment* Create(SegmentData* poData);

    // Loads the row's layout at (0, 0) and reads its markers.
    bool Init() override;
    // Segments are played with a level only.
    bool Play(engine::Node* poParent) override;
    // Reads the markers once, at creation.
    virtual void FillBaseData();
    // Places what the markers ask for, at each play.
    virtual void FillItemData();
    // Idle to in play under poParent with the level; false when already in play.
    virtual bool Play(engine::Node* poParent, int iLevel);
    // The y of the top / bottom marker in the layout's space; 0 (logged) without it.
    virtual float GetLocalTopBound();
    virtual float GetLocalBottomBound();
    // The same in world space.
    virtual float GetGlobalTopBound();
    virtual float GetGlobalBottomBound();
    // Top minus bottom; 0 (logged) without both markers.
    virtual float GetHeight();
    // Where the next segment below goes, in the same parent's space.
    virtual engine::Vec2 GetNextSegmentPosition();

    SegmentData* GetData() const { return _poData; }
    engine::Node* GetLayout() const { return _poLayout; }
    int GetLevel() const { return _iLevel; }

  protected:
    explicit Segment(SegmentData* poData);

    // The marker's origin in world space.
    engine::Vec2 MarkerWorldPosition(engine::Node* poMarker, const engine::Vec2& oLocal) const;

    SegmentData* _poData = nullptr;     // not owned
    engine::Node* _poLayout = nullptr;  // child of the segment
    engine::Node* _poTopMarker = nullptr;
    engine::Node* _poBottomMarker = nullptr;
    int _iLevel = 0;
};
