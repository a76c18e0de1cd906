#pragma once

#include <vector>

#include "engine/scene/Node.h"

// A pooled scene node: built once, played many times, ended back to idle, destroyed only when
// its pool is cleared. A live item always has exactly one strong reference: its own while idle
// (the pool keeps a plain pointer), its parent's while in play. An item may own other items
// (a segment owns the traps and pickups placed on it) and ends them when it ends.
class MyItem : public engine::Node {
  public:
    // Ends the item; true when it was already idle.
    virtual bool ItemExitCheck();
    // One-time set-up after construction (visual nodes, body); the base runs the node's own.
    virtual bool Init();
    // Runs once at creation and after every change of bInPlay; the base shows the item exactly
    // while it is in play.
    virtual void UpdateAnim();
    // Idle to in play under poParent (which takes over the item's own reference, keeping the
    // item's z-order and tag); false, changing nothing, when already in play.
    virtual bool Play(engine::Node* poParent);
    // In play to idle: ends the owned items that still belong to this one, takes the reference
    // back and leaves the parent without clean-up (actions stay, each kind stops its own
    // animation in UpdateAnim). False when already idle.
    virtual bool Done();
    // Target of end-of-animation callbacks and collected pickups; the base calls Done().
    virtual void ForceDone();
    // Destroys the item, idle or in play (owned items still belonging to it are ended).
    virtual void Free();
    // The child ends with this item; null is ignored, duplicates are kept.
    void AddItem(MyItem* poChild);

    bool IsInPlay() const { return bInPlay; }
    MyItem* GetOwnerItem() const { return pOwnerItem; }
    // Items added with AddItem since the last ending; null before the first.
    const std::vector<MyItem*>* GetChildItems() const { return vecChildItem; }

    // Destroys an item whose Init failed (factories of every kind use it).
    static void Destroy(MyItem* poItem);

  protected:
    // Idle, no owned items, no owner, one reference on itself besides the creator's.
    MyItem();
    ~MyItem() override;

    bool bInPlay = false;
    std::vector<MyItem*>* vecChildItem = nullptr;
    MyItem* pOwnerItem = nullptr;

  private:
    void DoneOwnedItems();
    // Leaves the owned-items list of its owner.
    void LeaveOwner();
};
