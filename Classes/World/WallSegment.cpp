/*
 * Finds its two bound markers by tag among the layout's direct children and, when played, hangs
 * itself under the given parent.
 */
#include "Classes/World/WallSegment.h"

WallSegment::WallSegment(SegmentData* poData) : Segment(poData) {
    setTag(_TAG);
    setLocalZOrder(_Z_ORDER);
}

void WallSegment::FillBaseData() {
    for (engine::Node* poChild : _poLayout->getChildren()) {
        if (poChild->getTag() == _WALL_TOP_TAG) {
            _poTopMarker = poChild;
        } else if (poChild->getTag() == _WALL_BOTTOM_TAG) {
            _poBottomMarker = poChild;
        }
    }
}

void WallSegment::FillItemData() {}

bool WallSegment::Play(engine::Node* poParent, int iLevel) {
    if (bInPlay || !poParent)
        return false;
    bInPlay = true;
    _iLevel = iLevel;
    poParent->addChild(this, getLocalZOrder(), getTag());
    // From addChild on the parent holds the segment, so the reference kept while idle can go;
    // released earlier, the segment could be destroyed here.
    release();
    FillItemData();
    UpdateAnim();
    return true;
}
