/*
 * Keeps pools of reusable items and plays them in the scene. A Link call asks the matching GetFree
 * method for an idle item, built if there is none, then sets its position and plays it; an ended
 * item stays pooled for the next request. Partners, traps and segments are pooled by row
 * identifier, so a reused item matches the drawn row. Game state events drive preparing, pausing
 * and resuming, and a theme change clears the pools tied to the theme. InitRoot has to run before
 * the Link calls that play on the root, or they place nothing.
 */
#include "Classes/Items/MyItemMgr.h"

#include <algorithm>

#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySegmentDataMgr.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/MyTrapDataMgr.h"
#include "Classes/Data/OriginData.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Items/DeadAnim.h"
#include "Classes/Items/NinjaAnim.h"
#include "Classes/World/Segment.h"

MyItemMgr* MyItemMgr::_poInstance = nullptr;
MyItemMgr::TrapFactory MyItemMgr::_pfnCreateTrap = nullptr;
MyItemMgr::OriginFactory MyItemMgr::_pfnCreateOrigin = nullptr;
MyItemMgr::OriginFactory MyItemMgr::_pfnCreateTreasure = nullptr;
MyItemMgr::MoneyFactory MyItemMgr::_pfnCreateMoney = nullptr;

namespace {

// The position in this table is the pool's index in _vecDeadAnim: Fire 0, Electric 1, Cream 2, Web
// 3. A new kind needs an entry here and a larger _DEAD_ANIM_KINDS.
const DeadAnimType DEAD_ANIM_KINDS[MyItemMgr::_DEAD_ANIM_KINDS] = {
    DeadAnimType_Fire, DeadAnimType_Electric, DeadAnimType_Cream, DeadAnimType_Web};

// Searches in order of creation; null for an empty list or when all are in play, which tells the
// caller to build.
template <typename T>
T* FirstIdle(const std::vector<T*>& rvecList) {
    for (T* poItem : rvecList) {
        if (!poItem->IsInPlay())
            return poItem;
    }
    return nullptr;
}

// The list is swapped out before the first Free, so it is already empty while items are being
// destroyed and nobody can be handed a dying one from it.
template <typename T>
void FreeAll(std::vector<T*>& rvecList) {
    std::vector<T*> vecItems;
    vecItems.swap(rvecList);
    for (T* poItem : vecItems)
        poItem->Free();
}

// Compares pointers without touching the item, which is already in its destructor when ForgetItem
// passes it. A list without it stays as it is.
template <typename T>
void Forget(std::vector<T*>& rvecList, MyItem* poItem) {
    rvecList.erase(std::remove(rvecList.begin(), rvecList.end(), poItem), rvecList.end());
}

}  // namespace

MyItemMgr* MyItemMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyItemMgr();
    return _poInstance;
}

// The pointer is cleared after the delete, so ForgetItem still finds the manager while its
// destructor frees the pools. A later GetInstance builds a fresh one with empty pools and no root.
void MyItemMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MyItemMgr::MyItemMgr() {
    RegistEventGameStateChange();
    RegistEventThemeChange();
}

MyItemMgr::~MyItemMgr() {
    // The listeners hold this, so they go before the pools do.
    UnregistEventGameStateChange();
    UnregistEventThemeChange();
    ClearNinjaAnim();
    ClearMoneyItem();
    ClearDeadAnim();
    ClearOriginItem();
    ClearTreasureItem();
    // Traps go before segments: Free takes a trap out of its owner's list, so a segment freed
    // later keeps no pointer to it.
    ClearTrapItem();
    // Idle segments hold only their own reference: without this an exit would leak them.
    ClearSegmentItem();
}

void MyItemMgr::RegistEventGameStateChange() {
    RegistCustomEvent(_poGameStateListener, EVENT_GAME_STATE_CHANGE, 1,
                      [this](engine::EventCustom* poEvent) { OnEventGameStateChange(poEvent); });
}

void MyItemMgr::UnregistEventGameStateChange() {
    UnregistCustomEvent(_poGameStateListener);
}

void MyItemMgr::RegistEventThemeChange() {
    RegistCustomEvent(_poThemeListener, EVENT_THEME_CHANGE, 2,
                      [this](engine::EventCustom* poEvent) { OnEventThemeChange(poEvent); });
}

void MyItemMgr::UnregistEventThemeChange() {
    UnregistCustomEvent(_poThemeListener);
}

void MyItemMgr::InitRoot() {
    if (_poRoot)
        return;
    MySpeedMgr* poSpeedMgr = MySpeedMgr::GetInstance();
    poSpeedMgr->InitCheck();
    _poRoot = poSpeedMgr->_poScrollLayer;
}

int MyItemMgr::DeadAnimIndex(DeadAnimType eType) {
    for (int i = 0; i < _DEAD_ANIM_KINDS; ++i) {
        if (DEAD_ANIM_KINDS[i] == eType)
            return i;
    }
    return -1;
}

const std::vector<DeadAnim*>& MyItemMgr::GetDeadAnimList(DeadAnimType eType) const {
    static const std::vector<DeadAnim*> s_vecNone;
    int iIndex = DeadAnimIndex(eType);
    return iIndex < 0 ? s_vecNone : _vecDeadAnim[iIndex];
}

// Accepts null so that the Link methods can pass on a GetFree result unchecked. The result depends
// on how far the root has scrolled: with an unscaled root at world x -300, world x 500 becomes 800
// in its space.
bool MyItemMgr::PlayOnRoot(MyItem* poItem, const engine::Vec2& oPosition) {
    if (!poItem)
        return false;
    if (!_poRoot) {
        MyDebug::Log(LogType_Item, "MyItemMgr::PlayOnRoot no root");
        return false;
    }
    poItem->setPosition(_poRoot->convertToNodeSpace(oPosition));
    return poItem->Play(_poRoot);
}

DeadAnim* MyItemMgr::GetFreeDeadAnim(DeadAnimType eType) {
    int iIndex = DeadAnimIndex(eType);
    if (iIndex < 0)
        return nullptr;
    std::vector<DeadAnim*>& rvecList = _vecDeadAnim[iIndex];
    if (DeadAnim* poIdle = FirstIdle(rvecList))
        return poIdle;
    DeadAnim* poNew = DeadAnim::create(eType);
    if (poNew)
        rvecList.push_back(poNew);
    return poNew;
}

DeadAnim* MyItemMgr::LinkDeadAnim(DeadAnimType eType, const engine::Vec2& oPosition) {
    if (DeadAnimIndex(eType) < 0) {
        MyDebug::Log(LogType_Item, "MyItemMgr::LinkDeadAnim unsupport type %d", eType);
        return nullptr;
    }
    DeadAnim* poAnim = GetFreeDeadAnim(eType);
    return PlayOnRoot(poAnim, oPosition) ? poAnim : nullptr;
}

NinjaAnim* MyItemMgr::GetFreeNinjaAnim() {
    if (NinjaAnim* poIdle = FirstIdle(_vecNinjaAnim))
        return poIdle;
    NinjaAnim* poNew = NinjaAnim::create();
    if (poNew)
        _vecNinjaAnim.push_back(poNew);
    return poNew;
}

NinjaAnim* MyItemMgr::LinkNinjaAnim(const engine::Vec2& oPosition) {
    NinjaAnim* poAnim = GetFreeNinjaAnim();
    return PlayOnRoot(poAnim, oPosition) ? poAnim : nullptr;
}

MyItem* MyItemMgr::GetFreeMoneyItem() {
    if (MyItem* poIdle = FirstIdle(_vecMoney))
        return poIdle;
    MyItem* poNew = _pfnCreateMoney ? _pfnCreateMoney() : nullptr;
    if (poNew)
        _vecMoney.push_back(poNew);
    return poNew;
}

MyItem* MyItemMgr::LinkMoneyItem(const engine::Vec2& oPosition) {
    MyItem* poItem = GetFreeMoneyItem();
    return PlayOnRoot(poItem, oPosition) ? poItem : nullptr;
}

MyItem* MyItemMgr::GetFreeOriginItem() {
    OriginData* poData = MyOriginDataMgr::GetInstance()->GetDataByRandom();
    // The default row stands for no partner, as it does for traps.
    if (!poData || poData->usID == 0)
        return nullptr;
    // The list is looked up by the drawn row, so a new partner may be built while partners of
    // other rows are idle.
    std::vector<MyItem*>& rvecList = _mapOrigin[poData->usID];
    if (MyItem* poIdle = FirstIdle(rvecList))
        return poIdle;
    MyItem* poNew = _pfnCreateOrigin ? _pfnCreateOrigin(poData) : nullptr;
    if (poNew)
        rvecList.push_back(poNew);
    return poNew;
}

MyItem* MyItemMgr::LinkOriginItem(const engine::Vec2& oPosition) {
    MyItem* poItem = GetFreeOriginItem();
    if (!poItem || !_poRoot)
        return nullptr;
    // PlayOnRoot would overwrite the offset, so the sum is made here: place 800 and offset 20 give
    // 820. It relies on an idle item holding its bare offset as position; a place left from an
    // earlier play would be added in.
    poItem->setPosition(_poRoot->convertToNodeSpace(oPosition) + poItem->getPosition());
    return poItem->Play(_poRoot) ? poItem : nullptr;
}

MyItem* MyItemMgr::GetFreeTreasureItem() {
    if (_poTreasure) {
        // There is one treasure at most. If it is still in play it is ended first, since Play
        // refuses an item in play, and the same item is then reused.
        if (_poTreasure->IsInPlay()) {
            MyDebug::Log(LogType_Item, "MyItemMgr::GetFreeTreasureItem item is created");
            _poTreasure->Done();
        }
        return _poTreasure;
    }
    if (!_pfnCreateTreasure)
        return nullptr;
    ThemeData* poTheme = MyThemeDataMgr::GetInstance()->GetCurrentData();
    if (!poTheme)
        return nullptr;
    OriginData* poData = MyOriginDataMgr::GetInstance()->GetData(poTheme->usTreasureOriginID);
    _poTreasure = _pfnCreateTreasure(poData);
    return _poTreasure;
}

MyItem* MyItemMgr::LinkTreasureItem(const engine::Vec2& oPosition) {
    MyItem* poItem = GetFreeTreasureItem();
    if (!poItem || !_poRoot)
        return nullptr;
    poItem->setPosition(_poRoot->convertToNodeSpace(oPosition) + poItem->getPosition());
    return poItem->Play(_poRoot) ? poItem : nullptr;
}

MyItem* MyItemMgr::GetFreeTrapItem(TrapPosition ePosition, int iLevel) {
    TrapData* poData = MyTrapDataMgr::GetInstance()->GetDataByRandom(ePosition, iLevel);
    if (!poData || poData->usID == 0)
        return nullptr;
    std::vector<MyItem*>& rvecList = _mapTrap[poData->usID];
    if (MyItem* poIdle = FirstIdle(rvecList))
        return poIdle;
    MyItem* poNew = _pfnCreateTrap ? _pfnCreateTrap(poData) : nullptr;
    if (poNew)
        rvecList.push_back(poNew);
    return poNew;
}

MyItem* MyItemMgr::LinkTrapItem(const engine::Vec2& oPosition, TrapPosition ePosition, int iLevel) {
    MyItem* poItem = GetFreeTrapItem(ePosition, iLevel);
    if (!poItem)
        return nullptr;
    return PlayOnRoot(poItem, oPosition) ? poItem : nullptr;
}

Segment* MyItemMgr::GetFreeSegmentItem(SegmentType eType, int iLevel) {
    SegmentData* poData = MySegmentDataMgr::GetInstance()->GetDataByRandom(eType, iLevel);
    if (!poData || poData->eSegmentType == SegmentType_None)
        return nullptr;
    // Walls and roads are kept apart. The requested type picks the map here and the row's own type
    // picks it in PrepareSegmentItem, so the draw must return a row of the requested type for
    // prepared segments to be found.
    auto& rmapPool = eType == SegmentType_Wall ? _mapWallSegment : _mapRoadSegment;
    std::vector<Segment*>& rvecList = rmapPool[poData->usID];
    if (Segment* poIdle = FirstIdle(rvecList))
        return poIdle;
    Segment* poNew = Segment::Create(poData);
    if (poNew)
        rvecList.push_back(poNew);
    return poNew;
}

Segment* MyItemMgr::LinkSegmentItem(engine::Node* poParent, SegmentType eType, int iLevel,
                                    const engine::Vec2& oPosition) {
    Segment* poSegment = GetFreeSegmentItem(eType, iLevel);
    if (!poSegment)
        return nullptr;
    poSegment->setPosition(oPosition);
    return poSegment->Play(poParent, iLevel) ? poSegment : nullptr;
}

// Tests whether a pool is empty, not whether it has an idle item, so repeated calls add nothing to
// a filled pool. OnEventGameStateChange ends the death and rescue effects first, which leaves the
// pooled ones idle.
void MyItemMgr::PrepareRunItem() {
    for (int i = 0; i < _DEAD_ANIM_KINDS; ++i) {
        if (_vecDeadAnim[i].empty()) {
            if (DeadAnim* poAnim = DeadAnim::create(DEAD_ANIM_KINDS[i]))
                _vecDeadAnim[i].push_back(poAnim);
        }
    }
    if (_vecNinjaAnim.empty()) {
        if (NinjaAnim* poAnim = NinjaAnim::create())
            _vecNinjaAnim.push_back(poAnim);
    }
    // Keys come in pairs.
    while (_pfnCreateMoney && _vecMoney.size() < 2) {
        MyItem* poKey = _pfnCreateMoney();
        // A failing factory would otherwise keep this loop running forever, as the pool would not
        // grow.
        if (!poKey)
            break;
        _vecMoney.push_back(poKey);
    }
    // Themes are tested as bits: with theme 2, a row marked 3 passes (3 & 2 = 2) and a row marked
    // 1 is skipped (1 & 2 = 0).
    int iTheme = MyPlayerDataMgr::GetInstance()->_eThemeType;
    for (const auto& roEntry : MyOriginDataMgr::GetInstance()->GetDataMap()) {
        OriginData* poData = roEntry.second;
        if (!_pfnCreateOrigin || !poData || poData->usID == 0 || !(poData->eThemeType & iTheme))
            continue;
        std::vector<MyItem*>& rvecList = _mapOrigin[poData->usID];
        if (rvecList.empty()) {
            if (MyItem* poPartner = _pfnCreateOrigin(poData))
                rvecList.push_back(poPartner);
        }
    }
    if (!_poTreasure && _pfnCreateTreasure) {
        ThemeData* poTheme = MyThemeDataMgr::GetInstance()->GetCurrentData();
        if (poTheme && poTheme->usTreasureOriginID != 0) {
            OriginData* poData =
                MyOriginDataMgr::GetInstance()->GetData(poTheme->usTreasureOriginID);
            if (poData && poData->usID != 0)
                _poTreasure = _pfnCreateTreasure(poData);
        }
    }
}

void MyItemMgr::PrepareSegmentItem() {
    for (const auto& roEntry : MySegmentDataMgr::GetInstance()->GetDataMap()) {
        SegmentData* poData = roEntry.second;
        if (!poData || poData->eSegmentType == SegmentType_None)
            continue;
        auto& rmapPool =
            poData->eSegmentType == SegmentType_Wall ? _mapWallSegment : _mapRoadSegment;
        std::vector<Segment*>& rvecList = rmapPool[poData->usID];
        // Tops up by total count, segments in play included: a road row with one segment gets one
        // more, a wall row with one gets two.
        std::size_t uWanted = poData->eSegmentType == SegmentType_Wall ? _PREPARED_WALL_SEGMENTS
                                                                       : _PREPARED_ROAD_SEGMENTS;
        while (rvecList.size() < uWanted) {
            Segment* poNew = Segment::Create(poData);
            if (!poNew)
                break;
            rvecList.push_back(poNew);
        }
    }
}

// The flag makes ForgetItem return at once for items destroyed here, whose lists are being emptied
// anyway. An item with a deferred release still pending dies after the flag is off; ForgetItem
// then searches and finds nothing. Items owned by a segment in play are ended with it but stay in
// their own pools.
void MyItemMgr::ClearSegmentItem() {
    _bFreeing = true;
    for (auto& roEntry : _mapWallSegment)
        FreeAll(roEntry.second);
    for (auto& roEntry : _mapRoadSegment)
        FreeAll(roEntry.second);
    _mapWallSegment.clear();
    _mapRoadSegment.clear();
    _bFreeing = false;
}

void MyItemMgr::ClearOriginItem() {
    _bFreeing = true;
    for (auto& roEntry : _mapOrigin)
        FreeAll(roEntry.second);
    _mapOrigin.clear();
    _bFreeing = false;
}

void MyItemMgr::ClearTreasureItem() {
    _bFreeing = true;
    MyItem* poTreasure = _poTreasure;
    _poTreasure = nullptr;
    if (poTreasure)
        poTreasure->Free();
    _bFreeing = false;
}

void MyItemMgr::ClearTrapItem() {
    _bFreeing = true;
    for (auto& roEntry : _mapTrap)
        FreeAll(roEntry.second);
    _mapTrap.clear();
    _bFreeing = false;
}

void MyItemMgr::ClearDeadAnim() {
    _bFreeing = true;
    for (std::vector<DeadAnim*>& rvecList : _vecDeadAnim)
        FreeAll(rvecList);
    _bFreeing = false;
}

void MyItemMgr::ClearNinjaAnim() {
    _bFreeing = true;
    FreeAll(_vecNinjaAnim);
    _bFreeing = false;
}

void MyItemMgr::ClearMoneyItem() {
    _bFreeing = true;
    FreeAll(_vecMoney);
    _bFreeing = false;
}

void MyItemMgr::ResetTrapItem() {
    ClearTrapItem();
    if (!_pfnCreateTrap)
        return;
    // Every row, whatever its theme, in ascending identifier (the map's order).
    for (const auto& roEntry : MyTrapDataMgr::GetInstance()->GetDataMap()) {
        if (roEntry.first == 0)
            continue;
        // The map key has to equal the row's usID, by which GetFreeTrapItem looks the pool up.
        std::vector<MyItem*>& rvecList = _mapTrap[roEntry.first];
        for (int i = 0; i < 2; ++i) {
            if (MyItem* poTrap = _pfnCreateTrap(roEntry.second))
                rvecList.push_back(poTrap);
        }
    }
}

void MyItemMgr::ReleaseDeadAnim() {
    for (std::vector<DeadAnim*>& rvecList : _vecDeadAnim) {
        // Done does nothing to an idle effect and takes none out of the pool, so the list can be
        // walked directly.
        for (DeadAnim* poAnim : rvecList)
            poAnim->Done();
    }
}

void MyItemMgr::ReleaseNinjaAnim() {
    for (NinjaAnim* poAnim : _vecNinjaAnim)
        poAnim->Done();
}

// poNode itself is left alone: PauseItems stops what is under the root but not the root, and
// WalkTrapsOffRoot has to treat the trap itself separately.
void MyItemMgr::WalkBelow(engine::Node* poNode, bool bPause) {
    for (engine::Node* poChild : poNode->getChildren()) {
        WalkBelow(poChild, bPause);
        if (bPause) {
            poChild->pause();
        } else {
            poChild->resume();
        }
    }
}

void MyItemMgr::WalkTrapsOffRoot(bool bPause) {
    // Fireballs hang on the work-frame root, out of the root's subtree: they pause and resume
    // with everything else.
    for (auto& roEntry : _mapTrap) {
        for (MyItem* poItem : roEntry.second) {
            // Idle traps are out of the scene, and those under the root were already reached by
            // WalkBelow. With no root, IsBelow is false, so each trap in play is handled here.
            if (!poItem->IsInPlay() || IsBelow(poItem, _poRoot))
                continue;
            WalkBelow(poItem, bPause);
            if (bPause) {
                poItem->pause();
            } else {
                poItem->resume();
            }
        }
    }
}

// Starts at the parent, so a node is not below itself, and a null ancestor gives false.
bool MyItemMgr::IsBelow(const engine::Node* poNode, const engine::Node* poAncestor) {
    for (const engine::Node* poUp = poNode->getParent(); poUp; poUp = poUp->getParent()) {
        if (poUp == poAncestor)
            return true;
    }
    return false;
}

void MyItemMgr::PauseItems() {
    if (_poRoot)
        WalkBelow(_poRoot, true);
    WalkTrapsOffRoot(true);
}

void MyItemMgr::ResumeItems() {
    if (_poRoot)
        WalkBelow(_poRoot, false);
    WalkTrapsOffRoot(false);
}

void MyItemMgr::OnEventGameStateChange(engine::EventCustom* poEvent) {
    switch (MyGameStateMgr::GetEventGameState(poEvent)) {
        case GameState_Wait:
            InitRoot();
            ReleaseDeadAnim();
            // A new run keeps nothing of the last one: no rescue effect still showing, and
            // nothing left paused by an earlier pause or result.
            ReleaseNinjaAnim();
            ResumeItems();
            PrepareRunItem();
            break;
        case GameState_EndPause:
        case GameState_Pause:
            PauseItems();
            break;
        case GameState_Resume:
            ResumeItems();
            break;
        default:
            break;
    }
}

// Segments go first, which ends the traps and pickups on those in play before their pools are
// cleared. The money and rescue pools stay, as their items are built without a row. Traps are
// rebuilt at once; the other cleared pools fill again on demand or through the Prepare methods.
void MyItemMgr::OnEventThemeChange(engine::EventCustom*) {
    ClearSegmentItem();
    ClearDeadAnim();
    ClearOriginItem();
    ClearTreasureItem();
    ResetTrapItem();
}

// Uses _poInstance, not GetInstance, so that an item dying after Release does not bring a manager
// back. The item's kind is not known here, so all pools are searched.
void MyItemMgr::ForgetItem(MyItem* poItem) {
    if (!_poInstance || _poInstance->_bFreeing)
        return;
    MyItemMgr& roMgr = *_poInstance;
    for (std::vector<DeadAnim*>& rvecList : roMgr._vecDeadAnim)
        Forget(rvecList, poItem);
    Forget(roMgr._vecNinjaAnim, poItem);
    Forget(roMgr._vecMoney, poItem);
    for (auto& roEntry : roMgr._mapOrigin)
        Forget(roEntry.second, poItem);
    if (roMgr._poTreasure == poItem)
        roMgr._poTreasure = nullptr;
    for (auto& roEntry : roMgr._mapTrap)
        Forget(roEntry.second, poItem);
    for (auto& roEntry : roMgr._mapWallSegment)
        Forget(roEntry.second, poItem);
    for (auto& roEntry : roMgr._mapRoadSegment)
        Forget(roEntry.second, poItem);
}
