/*
 * Builds the placeholder segment from the table's default row, running only the node's own init
 * and not Segment::Init, so no layout is loaded and no markers are looked up.
 */
#include "Classes/World/EmptySegment.h"

#include <new>

#include "Classes/Data/MySegmentDataMgr.h"

EmptySegment::EmptySegment(SegmentData* poData) : Segment(poData) {
    setTag(_TAG);
}

EmptySegment* EmptySegment::create() {
    SegmentData* poDefault = MySegmentDataMgr::GetInstance()->GetDefaultData();
    EmptySegment* poSegment = new (std::nothrow) EmptySegment(poDefault);
    if (!poSegment)
        return nullptr;
    if (!poSegment->engine::Node::init()) {
        Destroy(poSegment);
        return nullptr;
    }
    poSegment->autorelease();
    return poSegment;
}
