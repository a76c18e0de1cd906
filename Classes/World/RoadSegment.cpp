/*
 * Builds the platforms of a floor piece once from its layout and fills the piece anew on each
 * play. FillBaseData sorts the layout root's children by tag into bounds and platforms; Play
 * attaches the segment, then FillItemData walks the same children and turns surprise and money
 * tags into items by level, chance and energy. Play must set the level and its band before that
 * walk, because the placement methods read both. Done passes the end on to the platforms.
 */
#include "Classes/World/RoadSegment.h"

#include <cstdlib>

#include "Classes/Data/LevelData.h"
#include "Classes/Data/MyLevelDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/TrapData.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/World/WalkArea.h"

namespace {

// Gives 0 to 99, so a test for a roll below 30 passes 30 times in 100, a setting of 0 never passes
// and 100 always does.
int RandomPercent() {
    return static_cast<int>(lrand48() % 100);
}

}  // namespace

RoadSegment::RoadSegment(SegmentData* poData) : Segment(poData) {
    setTag(_TAG);
    setLocalZOrder(_Z_ORDER);
}

void RoadSegment::FillBaseData() {
    // A copy: building a platform reorders its marker, never the layout root, but the walk
    // must not depend on it.
    std::vector<engine::Node*> vecMarkers = _poLayout->getChildren();
    for (engine::Node* poMarker : vecMarkers) {
        int iTag = poMarker->getTag();
        if (iTag == _ROAD_TOP_TAG) {
            _poTopMarker = poMarker;
        } else if (iTag == _ROAD_BOTTOM_TAG) {
            _poBottomMarker = poMarker;
        } else if (iTag == _PLATFORM_TAG) {
            if (WalkArea* poArea = WalkArea::CreatePlatForm(poMarker, 0))
                _vecPlatForms.push_back(poArea);
        } else if (iTag >= _LEFT_ROTATE_FIRST_TAG && iTag <= _LEFT_ROTATE_LAST_TAG) {
            // The distance from the first tag of the range is the floor index: the third tag gives
            // 2.
            if (WalkArea* poArea =
                    WalkArea::CreateRotatePlatForm(poMarker, iTag - _LEFT_ROTATE_FIRST_TAG, true))
                _vecPlatForms.push_back(poArea);
        } else if (iTag >= _RIGHT_ROTATE_FIRST_TAG && iTag <= _RIGHT_ROTATE_LAST_TAG) {
            if (WalkArea* poArea =
                    WalkArea::CreateRotatePlatForm(poMarker, iTag - _RIGHT_ROTATE_FIRST_TAG, false))
                _vecPlatForms.push_back(poArea);
        } else if (iTag >= _BRICKLE_FIRST_TAG && iTag <= _BRICKLE_LAST_TAG) {
            // Counted up front, because each finished brick goes back into the marker as a
            // platform: three bricks mean three calls, and the child count never drops to end the
            // loop.
            std::size_t uBricks = poMarker->getChildrenCount();
            for (std::size_t i = 0; i < uBricks; ++i) {
                if (WalkArea* poArea =
                        WalkArea::CreateBricklePlatForm(poMarker, iTag - _BRICKLE_FIRST_TAG))
                    _vecPlatForms.push_back(poArea);
            }
        }
    }
}

bool RoadSegment::Play(engine::Node* poParent, int iLevel) {
    if (bInPlay || !poParent)
        return false;
    bInPlay = true;
    _iLevel = iLevel;
    _ucCoinPairs = 0;
    _poBand = MyLevelDataMgr::GetInstance()->GetData(iLevel);
    // Credited before the items are placed, because PlaceTrap checks the balance; a band energy of
    // 3 with a UseLevel of 2 adds 6.
    MyPlayerDataMgr::GetInstance()->AddEnergy(static_cast<int>(_poBand->ucEnergy) *
                                              _poData->UseLevel);
    poParent->addChild(this, getLocalZOrder(), getTag());
    // Gives up the reference held while idle; this must follow addChild, as the parent's reference
    // keeps the segment alive from then on.
    release();
    // The markers' world positions include the parent's transform, so the items can be placed only
    // after addChild.
    FillItemData();
    UpdateAnim();
    for (WalkArea* poArea : _vecPlatForms)
        poArea->Play(iLevel);
    return true;
}

void RoadSegment::FillItemData() {
    for (engine::Node* poMarker : _poLayout->getChildren()) {
        switch (poMarker->getTag()) {
            case _SURPRISE_PLATFORM_TAG:
                PlaceOnPlatformMarker(poMarker);
                break;
            case _SURPRISE_PILLAR_TAG:
                PlaceTrap(poMarker, TrapPosition_Pillar);
                break;
            case _SURPRISE_SKY_TAG:
                PlaceTrap(poMarker, TrapPosition_Sky);
                break;
            case _MONEY_TAG:
                PlaceMoney(poMarker);
                break;
            default:
                break;
        }
    }
}

void RoadSegment::PlaceOnPlatformMarker(engine::Node* poMarker) {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    MyItemMgr* poItems = MyItemMgr::GetInstance();
    engine::Vec2 oWhere = MarkerWorldPosition(poMarker, engine::Vec2(0.0f, 0.0f));
    if (poPlayer->_bTreasure && _iLevel >= MySetUp::_TREASURE_LEVEL) {
        // The pending flag is cleared only by a treasure actually placed: one that cannot be
        // built must not be lost for the rest of the run.
        if (MyItem* poTreasure = poItems->LinkTreasureItem(oWhere)) {
            poPlayer->_bTreasure = false;
            AddItem(poTreasure);
            return;
        }
    }
    if (_iLevel < MySetUp::_START_ADD_ITEM_LEVEL)
        return;
    if (RandomPercent() < _poBand->ucOriginProb) {
        AddItem(poItems->LinkOriginItem(oWhere));
        return;
    }
    // Reached only when the partner roll fails, so one marker yields at most one item.
    PlaceTrap(poMarker, TrapPosition_Platform);
}

void RoadSegment::PlaceTrap(engine::Node* poMarker, int eTrapPosition) {
    // A balance of exactly 0 still allows a trap; only a negative one stops them.
    if (MyPlayerDataMgr::GetInstance()->_iEnergy < 0 || _iLevel < MySetUp::_START_ADD_TRAP_LEVEL)
        return;
    engine::Vec2 oWhere = MarkerWorldPosition(poMarker, engine::Vec2(0.0f, 0.0f));
    AddItem(MyItemMgr::GetInstance()->LinkTrapItem(oWhere, static_cast<TrapPosition>(eTrapPosition),
                                                   _iLevel));
}

void RoadSegment::PlaceMoney(engine::Node* poMarker) {
    // A failed roll uses nothing up: with a UseLevel of 2, markers keep getting their chance until
    // two pairs have been placed.
    if (_ucCoinPairs >= _poData->UseLevel || _iLevel < MySetUp::_START_ADD_ITEM_LEVEL)
        return;
    if (RandomPercent() >= _poBand->ucMoneyProb)
        return;
    MyItemMgr* poItems = MyItemMgr::GetInstance();
    AddItem(poItems->LinkMoneyItem(MarkerWorldPosition(poMarker, engine::Vec2(0.0f, 0.0f))));
    AddItem(poItems->LinkMoneyItem(
        MarkerWorldPosition(poMarker, engine::Vec2(0.0f, -MySetUp::_MONEY_GAP))));
    ++_ucCoinPairs;
}

bool RoadSegment::Done() {
    bool bEnded = MyItem::Done();
    if (bEnded) {
        for (WalkArea* poArea : _vecPlatForms)
            poArea->Done();
    }
    return bEnded;
}
