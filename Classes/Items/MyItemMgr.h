#pragma once

#include <map>
#include <vector>

#include "Classes/Data/SegmentData.h"
#include "Classes/Data/TrapData.h"
#include "Classes/Frame/MyGameDefine.h"
#include "engine/math/Vec2.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class Node;
}  // namespace engine

class DeadAnim;
class MyItem;
class NinjaAnim;
class Segment;
struct OriginData;

// The pools of every item that shows up and goes away during a run: segments, traps, pickups
// and effects. Hands out an idle item of a kind (or builds one), plays it in the scene, and
// empties or rebuilds pools on a theme change. Pools only grow; an item leaves its pool only
// when the whole pool is cleared. Positions are world positions unless said otherwise.
class MyItemMgr {
  public:
    // Factories of the kinds built elsewhere (traps and pickups). Until one is set, its pool
    // finds nothing to build and every request for it places nothing.
    typedef MyItem* (*TrapFactory)(TrapData* poData);
    typedef MyItem* (*OriginFactory)(OriginData* poData);
    typedef MyItem* (*MoneyFactory)();
    // Surprise::CreateTrap (row).
    static TrapFactory _pfnCreateTrap;
    // Surprise_Origin::create (row).
    static OriginFactory _pfnCreateOrigin;
    // Surprise_Treasure::create (row).
    static OriginFactory _pfnCreateTreasure;
    // Surprise_Money::create ().
    static MoneyFactory _pfnCreateMoney;

    static MyItemMgr* GetInstance();
    static void Release();

    // Takes the scroll layer (made if missing) as root, once.
    void InitRoot();
    engine::Node* GetRoot() const { return _poRoot; }

    // Each takes an idle item of its pool (or builds one) and plays it on the root at the
    // position; null when none can be had.
    DeadAnim* LinkDeadAnim(DeadAnimType eType, const engine::Vec2& oPosition);
    NinjaAnim* LinkNinjaAnim(const engine::Vec2& oPosition);
    MyItem* LinkMoneyItem(const engine::Vec2& oPosition);
    // Partner and treasure: the item's idle position is an offset added to the place.
    MyItem* LinkOriginItem(const engine::Vec2& oPosition);
    MyItem* LinkTreasureItem(const engine::Vec2& oPosition);
    // A trap drawn for the placement and level; null when the draw gives no trap.
    MyItem* LinkTrapItem(const engine::Vec2& oPosition, TrapPosition ePosition, int iLevel);
    // A segment drawn for the kind and level, put at oPosition in poParent's space and played
    // there with the level.
    Segment* LinkSegmentItem(engine::Node* poParent, SegmentType eType, int iLevel,
                             const engine::Vec2& oPosition);

    DeadAnim* GetFreeDeadAnim(DeadAnimType eType);
    NinjaAnim* GetFreeNinjaAnim();
    MyItem* GetFreeMoneyItem();
    MyItem* GetFreeOriginItem();
    MyItem* GetFreeTreasureItem();
    MyItem* GetFreeTrapItem(TrapPosition ePosition, int iLevel);
    Segment* GetFreeSegmentItem(SegmentType eType, int iLevel);

    // Fills the pool of every row of the segment table up to a few segments, so that none is
    // built inside a game step when its row first comes up or shows twice on the screen. Draws
    // nothing; a row that cannot be built is skipped (logged by the segment).
    void PrepareSegmentItem();
    // How many segments of a row PrepareSegmentItem makes sure of: the short walls often show
    // three of a row at once in the first levels, floors two.
    static constexpr std::size_t _PREPARED_WALL_SEGMENTS = 3;
    static constexpr std::size_t _PREPARED_ROAD_SEGMENTS = 2;

    // A load point (a new run): every pool a run may reach for the first time inside a step gets
    // an idle item if it has none: a death effect of each kind, a rescue effect, a pair of keys,
    // a partner of each partner row of the theme and the theme's treasure. Draws nothing.
    void PrepareRunItem();

    // Each destroys every item of its pool and empties it.
    void ClearSegmentItem();
    void ClearOriginItem();
    void ClearTreasureItem();
    void ClearTrapItem();
    void ClearDeadAnim();
    void ClearNinjaAnim();
    void ClearMoneyItem();
    // Clears the traps, then builds two idle traps of every trap row.
    void ResetTrapItem();
    // Ends every death animation still playing.
    void ReleaseDeadAnim();
    // Ends every rescue animation still playing.
    void ReleaseNinjaAnim();
    // Pauses / resumes every node below the root, children before their parent, and the traps
    // in play that hang elsewhere (fireballs on the work-frame root).
    void PauseItems();
    void ResumeItems();

    void RegistEventGameStateChange();
    void UnregistEventGameStateChange();
    void RegistEventThemeChange();
    void UnregistEventThemeChange();
    void OnEventGameStateChange(engine::EventCustom* poEvent);
    void OnEventThemeChange(engine::EventCustom* poEvent);

    // Called by an item destroyed while in play by its parent (the scene torn down), so that
    // no pool keeps its pointer.
    static void ForgetItem(MyItem* poItem);

    // The pools, for inspection.
    const std::vector<DeadAnim*>& GetDeadAnimList(DeadAnimType eType) const;
    const std::vector<NinjaAnim*>& GetNinjaAnimList() const { return _vecNinjaAnim; }
    const std::vector<MyItem*>& GetMoneyList() const { return _vecMoney; }
    const std::map<unsigned short, std::vector<MyItem*>>& GetOriginMap() const {
        return _mapOrigin;
    }
    MyItem* GetTreasureItem() const { return _poTreasure; }
    const std::map<unsigned short, std::vector<MyItem*>>& GetTrapMap() const { return _mapTrap; }
    const std::map<unsigned short, std::vector<Segment*>>& GetWallSegmentMap() const {
        return _mapWallSegment;
    }
    const std::map<unsigned short, std::vector<Segment*>>& GetRoadSegmentMap() const {
        return _mapRoadSegment;
    }

    // Supported death kinds, one pool each.
    static const int _DEAD_ANIM_KINDS = 4;

  private:
    MyItemMgr();
    ~MyItemMgr();

    // The pool index of a death kind, or -1.
    static int DeadAnimIndex(DeadAnimType eType);
    // Plays the item on the root at the world position; false when it cannot.
    bool PlayOnRoot(MyItem* poItem, const engine::Vec2& oPosition);
    static void WalkBelow(engine::Node* poNode, bool bPause);
    // Pauses / resumes the traps in play outside the root's subtree, with their subtrees.
    void WalkTrapsOffRoot(bool bPause);
    static bool IsBelow(const engine::Node* poNode, const engine::Node* poAncestor);

    static MyItemMgr* _poInstance;
    engine::Node* _poRoot = nullptr;  // the scroll layer; not owned
    engine::EventListenerCustom* _poGameStateListener = nullptr;
    engine::EventListenerCustom* _poThemeListener = nullptr;
    std::vector<DeadAnim*> _vecDeadAnim[_DEAD_ANIM_KINDS];
    std::vector<NinjaAnim*> _vecNinjaAnim;
    std::vector<MyItem*> _vecMoney;
    std::map<unsigned short, std::vector<MyItem*>> _mapOrigin;
    MyItem* _poTreasure = nullptr;
    std::map<unsigned short, std::vector<MyItem*>> _mapTrap;
    std::map<unsigned short, std::vector<Segment*>> _mapWallSegment;
    std::map<unsigned short, std::vector<Segment*>> _mapRoadSegment;
    // Set while the manager itself destroys items.
    bool _bFreeing = false;
};
