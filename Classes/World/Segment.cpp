/*
 * Creates a segment of the type its table row names, loads its layout and answers where it begins
 * and ends. Create runs Init, which attaches the layout and calls FillBaseData, where a subclass
 * can find the top and bottom markers; the bound methods read those two. A missing marker is
 * logged and gives 0, or the segment's own y for the next position. Both Play versions here only
 * refuse, leaving real playing to the subclasses.
 */
#include "Classes/World/Segment.h"

#include <new>

#include "Classes/Frame/MyDebug.h"
#include "Classes/World/RoadSegment.h"
#include "Classes/World/WallSegment.h"
#include "engine/layout/LayoutReader.h"

Segment::Segment(SegmentData* poData) : _poData(poData) {}

Segment* Segment::Create(SegmentData* poData) {
    if (!poData)
        return nullptr;
    Segment* poSegment = nullptr;
    switch (poData->eSegmentType) {
        case SegmentType_Wall:
            poSegment = new (std::nothrow) WallSegment(poData);
            break;
        case SegmentType_Road:
            poSegment = new (std::nothrow) RoadSegment(poData);
            break;
        default:
            return nullptr;
    }
    if (!poSegment)
        return nullptr;
    // Not autoreleased yet, so a failed segment is destroyed directly; a caller that keeps a
    // finished one must retain it.
    if (!poSegment->Init()) {
        Destroy(poSegment);
        return nullptr;
    }
    poSegment->UpdateAnim();
    poSegment->autorelease();
    return poSegment;
}

bool Segment::Init() {
    if (!MyItem::Init()) {
        MyDebug::Log(LogType_Segment, "Segment::Init node init fail");
        return false;
    }
    _poLayout = engine::LayoutReader::createNode(_poData->strPath);
    if (!_poLayout) {
        // Without its layout a segment has no bounds and would stack on itself.
        MyDebug::Log(LogType_Segment, "Segment::Init load %s fail", _poData->strPath.c_str());
        return false;
    }
    // Position and anchor at zero make layout coordinates the segment's own, so
    // GetNextSegmentPosition can add marker heights to the segment's y.
    _poLayout->setPosition(engine::Vec2(0.0f, 0.0f));
    _poLayout->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    addChild(_poLayout);
    // Virtual, so it cannot run from the constructor, and it needs _poLayout set, because the road
    // segment's override walks the layout's children.
    FillBaseData();
    return true;
}

bool Segment::Play(engine::Node*) {
    MyDebug::Log(LogType_Segment, "Segment::Play unsupport without level");
    return false;
}

void Segment::FillBaseData() {}

void Segment::FillItemData() {}

bool Segment::Play(engine::Node*, int) {
    MyDebug::Log(LogType_Segment, "Segment::Play unsupport segment type");
    return false;
}

float Segment::GetLocalTopBound() {
    if (!_poTopMarker) {
        MyDebug::Log(LogType_Segment, "Segment::GetLocalTopBound fail");
        return 0.0f;
    }
    return _poTopMarker->getPositionY();
}

float Segment::GetLocalBottomBound() {
    if (!_poBottomMarker) {
        MyDebug::Log(LogType_Segment, "Segment::GetLocalBottomBound fail");
        return 0.0f;
    }
    return _poBottomMarker->getPositionY();
}

float Segment::GetGlobalTopBound() {
    if (!_poTopMarker) {
        MyDebug::Log(LogType_Segment, "Segment::GetGlobalTopBound fail");
        return 0.0f;
    }
    return _poLayout->convertToWorldSpace(_poTopMarker->getPosition()).y;
}

float Segment::GetGlobalBottomBound() {
    if (!_poBottomMarker) {
        MyDebug::Log(LogType_Segment, "Segment::GetGlobalBottomBound fail");
        return 0.0f;
    }
    return _poLayout->convertToWorldSpace(_poBottomMarker->getPosition()).y;
}

float Segment::GetHeight() {
    if (!_poTopMarker || !_poBottomMarker) {
        MyDebug::Log(LogType_Segment, "Segment::GetHeight fail");
        return 0.0f;
    }
    return _poTopMarker->getPositionY() - _poBottomMarker->getPositionY();
}

engine::Vec2 Segment::GetNextSegmentPosition() {
    float fY = getPositionY();
    if (!_poTopMarker || !_poBottomMarker) {
        MyDebug::Log(LogType_Segment, "Segment::GetNextSegmentPosition fail");
        return engine::Vec2(0.0f, fY);
    }
    // Places the next segment below this one: at y -100, with the top marker at 50 and the bottom
    // at -750, the result is -900. A next segment whose top marker is also at 50 then starts at
    // -850, exactly where this one ends.
    return engine::Vec2(0.0f, fY + _poBottomMarker->getPositionY() - _poTopMarker->getPositionY());
}

engine::Vec2 Segment::MarkerWorldPosition(engine::Node* poMarker,
                                          const engine::Vec2& oLocal) const {
    return poMarker->convertToWorldSpace(oLocal);
}
