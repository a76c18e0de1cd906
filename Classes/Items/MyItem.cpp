#include "Classes/Items/MyItem.h"

#include <algorithm>

#include "Classes/Items/MyItemMgr.h"

MyItem::MyItem() {
    // The item's own reference; the factory hands the creator's to the deferred release.
    retain();
}

MyItem::~MyItem() {
    // A parent may destroy an item still in play (the scene being torn down): nobody may keep
    // a pointer to it afterwards.
    LeaveOwner();
    if (vecChildItem) {
        for (MyItem* poChild : *vecChildItem) {
            if (poChild->pOwnerItem == this)
                poChild->pOwnerItem = nullptr;
        }
        delete vecChildItem;
    }
    MyItemMgr::ForgetItem(this);
}

void MyItem::LeaveOwner() {
    if (pOwnerItem && pOwnerItem->vecChildItem) {
        std::vector<MyItem*>& rvecSiblings = *pOwnerItem->vecChildItem;
        rvecSiblings.erase(std::remove(rvecSiblings.begin(), rvecSiblings.end(), this),
                           rvecSiblings.end());
    }
    pOwnerItem = nullptr;
}

void MyItem::Destroy(MyItem* poItem) {
    delete poItem;
}

bool MyItem::ItemExitCheck() {
    return !Done();
}

bool MyItem::Init() {
    return engine::Node::init();
}

void MyItem::UpdateAnim() {
    setVisible(bInPlay);
}

bool MyItem::Play(engine::Node* poParent) {
    if (bInPlay || !poParent)
        return false;
    bInPlay = true;
    poParent->addChild(this, getLocalZOrder(), getTag());
    release();
    UpdateAnim();
    return true;
}

void MyItem::DoneOwnedItems() {
    if (!vecChildItem)
        return;
    // Swap out first: a child's Done may add items to this one again.
    std::vector<MyItem*> vecChildren;
    vecChildren.swap(*vecChildItem);
    for (MyItem* poChild : vecChildren) {
        if (poChild->pOwnerItem == this)
            poChild->Done();
    }
    // Keep the storage for the next play so that replaying allocates nothing.
    vecChildren.clear();
    if (vecChildItem->empty())
        vecChildItem->swap(vecChildren);
}

bool MyItem::Done() {
    if (!bInPlay)
        return false;
    bInPlay = false;
    // An item that ends on its own (a collected key, a broken thorn, a fallen fireball) leaves
    // its owner's list too, so no owner keeps a pointer to an item it no longer owns, which may
    // be destroyed before it (at exit, or with the scene).
    LeaveOwner();
    DoneOwnedItems();
    UpdateAnim();
    retain();
    removeFromParentAndCleanup(false);
    return true;
}

void MyItem::ForceDone() {
    Done();
}

void MyItem::Free() {
    // A freed item may outlive this call by a deferred release still pending from its creation;
    // its owner must not end it, and so bring it back, meanwhile.
    LeaveOwner();
    if (!bInPlay) {
        release();
        return;
    }
    bInPlay = false;
    DoneOwnedItems();
    if (getParent()) {
        removeFromParentAndCleanup(true);
    } else {
        release();
    }
}

void MyItem::AddItem(MyItem* poChild) {
    if (!poChild)
        return;
    if (!vecChildItem)
        vecChildItem = new std::vector<MyItem*>();
    vecChildItem->push_back(poChild);
    poChild->pOwnerItem = this;
}
