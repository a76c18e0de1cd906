/*
 * Checks the life of a pooled item from creation through Play and Done to Free, and the ties
 * between an item and the owner that ends it. The item must carry one strong reference throughout,
 * its own while idle and its parent's while in play, so the tests read reference counts and count
 * destructor runs. Most tests therefore drain the autorelease pool right after creating items, and
 * one leaves a release pending on purpose. The ownership tests then end or destroy either side
 * first and look for pointers left on the other.
 */
#include "Classes/Items/MyItem.h"

#include <gtest/gtest.h>

#include <new>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "tests/support/EngineFixture.h"

namespace {

// A bare pooled item that counts how often it is ended and destroyed.
class CountingItem : public MyItem {
  public:
    // autorelease gives up the reference that came with new, yet the tests find a count of 1 after
    // the drain, so the item holds another one of its own while idle. Such an item does not go
    // away by itself and has to be ended with Free. The counter may be null for items whose
    // destruction is of no interest.
    static CountingItem* create(int* piDestroyed = nullptr) {
        CountingItem* poItem = new (std::nothrow) CountingItem();
        poItem->_piDestroyed = piDestroyed;
        poItem->Init();
        poItem->UpdateAnim();
        poItem->autorelease();
        return poItem;
    }
    // Counts only the calls that really ended the item, so a repeated Done leaves the number
    // alone. ForceDone has to come through here as well, since a test expects a count of 1 for an
    // item ended that way.
    bool Done() override {
        bool bEnded = MyItem::Done();
        if (bEnded)
            ++_iDone;
        return bEnded;
    }
    // The counter belongs to the test body, so it must still exist when the item is destroyed.
    ~CountingItem() override {
        if (_piDestroyed)
            ++*_piDestroyed;
    }
    int _iDone = 0;
    int* _piDestroyed = nullptr;
};

class MyItemTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // create returns a node with a deferred release, so without this reference the first
        // EndFrame would destroy the parent.
        _poParent = engine::RefPtr<engine::Node>(engine::Node::create());
    }
    void TearDown() override {
        // Let go before the engine is torn down; left to the member's own destructor, the parent
        // would outlive the fixture's TearDown.
        _poParent = engine::RefPtr<engine::Node>();
        EngineFixture::TearDown();
    }
    // Ends the frame: the factories' deferred releases are dropped.
    static void EndFrame() { engine::AutoreleasePool::getInstance().drain(); }

    engine::RefPtr<engine::Node> _poParent;
};

TEST_F(MyItemTest, OneStrongReferenceMovesBetweenTheItemAndItsParent) {
    CountingItem* poItem = CountingItem::create();
    EndFrame();
    EXPECT_EQ(poItem->referenceCount(), 1u);
    EXPECT_FALSE(poItem->IsInPlay());
    EXPECT_FALSE(poItem->isVisible());

    // Order and tag are set while the item is idle, to show that Play adds it to the parent with
    // both kept.
    poItem->setLocalZOrder(42);
    poItem->setTag(7);
    ASSERT_TRUE(poItem->Play(_poParent.get()));
    // Still 1 and not 2: the item gave up its own reference when the parent took one.
    EXPECT_EQ(poItem->referenceCount(), 1u);
    EXPECT_EQ(poItem->getParent(), _poParent.get());
    EXPECT_EQ(poItem->getLocalZOrder(), 42);
    EXPECT_EQ(_poParent->getChildByTag(7), poItem);
    EXPECT_TRUE(poItem->isVisible());

    // The item must have its own reference back before the parent drops the last one, or it would
    // be destroyed in the middle of Done.
    ASSERT_TRUE(poItem->Done());
    EXPECT_EQ(poItem->referenceCount(), 1u);
    EXPECT_EQ(poItem->getParent(), nullptr);
    EXPECT_FALSE(poItem->isVisible());
    poItem->Free();
}

TEST_F(MyItemTest, PlayingTwiceOrEndingAnIdleItemChangesNothing) {
    CountingItem* poItem = CountingItem::create();
    EndFrame();
    EXPECT_FALSE(poItem->Done());
    // An idle item answers true, while the call on a playing item further down answers false
    // although it ends the item. The result therefore tells the state found, not the state left.
    EXPECT_TRUE(poItem->ItemExitCheck());

    ASSERT_TRUE(poItem->Play(_poParent.get()));
    engine::RefPtr<engine::Node> poOther(engine::Node::create());
    // A second Play is refused outright; the item is not moved to the new parent.
    EXPECT_FALSE(poItem->Play(poOther.get()));
    EXPECT_EQ(poItem->getParent(), _poParent.get());
    EXPECT_EQ(poItem->referenceCount(), 1u);
    EXPECT_TRUE(poItem->isVisible());

    EXPECT_FALSE(poItem->ItemExitCheck());
    EXPECT_FALSE(poItem->IsInPlay());
    poItem->Free();
}

TEST_F(MyItemTest, EndingAnOwnerEndsOnlyTheItemsItStillOwns) {
    CountingItem* poOwner = CountingItem::create();
    CountingItem* poKept = CountingItem::create();
    CountingItem* poCollected = CountingItem::create();
    CountingItem* poReused = CountingItem::create();
    CountingItem* poOtherOwner = CountingItem::create();
    EndFrame();
    for (CountingItem* poItem : {poOwner, poKept, poCollected, poReused, poOtherOwner})
        ASSERT_TRUE(poItem->Play(_poParent.get()));
    poOwner->AddItem(poKept);
    poOwner->AddItem(poCollected);
    poOwner->AddItem(poReused);
    poOwner->AddItem(nullptr);
    // Four calls but three entries, because a null item is ignored.
    EXPECT_EQ(poOwner->GetChildItems()->size(), 3u);

    // Collected earlier: already idle, must not be ended twice.
    poCollected->ForceDone();
    // Collected and placed again on another owner: it belongs to that one now.
    poReused->ForceDone();
    ASSERT_TRUE(poReused->Play(_poParent.get()));
    poOtherOwner->AddItem(poReused);

    // Ending the owner must treat its three former items differently: the kept one is ended, the
    // collected one stays at one end, and the reused one plays on under its new owner.
    ASSERT_TRUE(poOwner->Done());
    EXPECT_EQ(poKept->_iDone, 1);
    EXPECT_FALSE(poKept->IsInPlay());
    EXPECT_EQ(poCollected->_iDone, 1);
    EXPECT_TRUE(poReused->IsInPlay());
    EXPECT_EQ(poReused->GetOwnerItem(), poOtherOwner);
    EXPECT_TRUE(poOwner->GetChildItems()->empty());

    // Free works in either state, which matters here because poReused and poOtherOwner are still
    // in play.
    for (CountingItem* poItem : {poOwner, poKept, poCollected, poReused, poOtherOwner})
        poItem->Free();
}

TEST_F(MyItemTest, FreeDestroysIdleAndPlayingItemsAndEndsWhatTheyOwn) {
    int iDestroyed = 0;
    CountingItem* poIdle = CountingItem::create(&iDestroyed);
    CountingItem* poPlaying = CountingItem::create(&iDestroyed);
    CountingItem* poChild = CountingItem::create(&iDestroyed);
    EndFrame();
    ASSERT_TRUE(poPlaying->Play(_poParent.get()));
    ASSERT_TRUE(poChild->Play(_poParent.get()));
    poPlaying->AddItem(poChild);

    poIdle->Free();
    EXPECT_EQ(iDestroyed, 1);
    // Destroys the owner only. Its child is ended and leaves the parent but lives on idle, so the
    // count goes from 1 to 2, and the third destruction needs the child's own Free.
    poPlaying->Free();
    EXPECT_EQ(iDestroyed, 2);
    EXPECT_EQ(_poParent->getChildrenCount(), 0u);
    EXPECT_FALSE(poChild->IsInPlay());
    EXPECT_EQ(poChild->GetOwnerItem(), nullptr);
    poChild->Free();
    EXPECT_EQ(iDestroyed, 3);
}

TEST_F(MyItemTest, AnItemFreedInTheFrameItWasMadeIsNotBroughtBackByItsOwner) {
    int iDestroyed = 0;
    CountingItem* poOwner = CountingItem::create();
    EndFrame();
    ASSERT_TRUE(poOwner->Play(_poParent.get()));
    // Made, placed and freed within one frame: its deferred release is still pending.
    CountingItem* poChild = CountingItem::create(&iDestroyed);
    ASSERT_TRUE(poChild->Play(_poParent.get()));
    poOwner->AddItem(poChild);
    // The pending release keeps the object in memory until EndFrame, so its destruction is checked
    // only after that. In between the owner is ended, and it must no longer find the child in its
    // list.
    poChild->Free();
    EXPECT_TRUE(poOwner->GetChildItems()->empty());
    ASSERT_TRUE(poOwner->Done());
    EndFrame();
    EXPECT_EQ(iDestroyed, 1);
    poOwner->Free();
}

TEST_F(MyItemTest, AnOwnerDestroyedByItsParentLeavesNoPointerInItsItems) {
    CountingItem* poOwner = CountingItem::create();
    CountingItem* poChild = CountingItem::create();
    EndFrame();
    ASSERT_TRUE(poOwner->Play(_poParent.get()));
    ASSERT_TRUE(poChild->Play(_poParent.get()));
    poOwner->AddItem(poChild);
    // The scene torn down with the owner in play: the parent's reference was the only one.
    poOwner->retain();
    poOwner->removeFromParentAndCleanup(true);
    poOwner->release();
    EXPECT_EQ(poChild->GetOwnerItem(), nullptr);
    // Done returning true shows that the child was still in play: destroying an owner unties its
    // items, whereas ending an owner ends them too.
    EXPECT_TRUE(poChild->Done());
    poChild->Free();
}

// An item that ends on its own (a collected key, a fallen fireball) and is placed again by
// another owner can be destroyed before its first owner (at exit the trap pools go before the
// segments): the first owner must not keep a pointer to it.
TEST_F(MyItemTest, AnItemThatEndsOnItsOwnLeavesItsOwnerWhichMayOutliveIt) {
    int iDestroyed = 0;
    CountingItem* poFirst = CountingItem::create();
    CountingItem* poSecond = CountingItem::create();
    CountingItem* poKey = CountingItem::create(&iDestroyed);
    EndFrame();
    for (CountingItem* poItem : {poFirst, poSecond, poKey})
        ASSERT_TRUE(poItem->Play(_poParent.get()));
    poFirst->AddItem(poKey);
    poKey->ForceDone();
    // The tie is cut as soon as the key ends, not when the first owner is ended. Otherwise the
    // first owner would still list the key after it was freed under the second.
    EXPECT_TRUE(poFirst->GetChildItems()->empty());
    ASSERT_TRUE(poKey->Play(_poParent.get()));
    poSecond->AddItem(poKey);
    poKey->Free();
    EndFrame();
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_TRUE(poSecond->GetChildItems()->empty());
    EXPECT_TRUE(poFirst->Done());
    poFirst->Free();
    poSecond->Free();
}

}  // namespace
