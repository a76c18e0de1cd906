/*
 * Drives the item manager inside a built world and checks which item each kind of placement hands
 * out, what stays pooled and when a pool is emptied. SetUp leaves a first-theme world whose pools
 * already hold prepared items, so the tests start from filled pools and clear them where that
 * would hide the result. From there they place items by world position, end them with Done, and
 * send state and theme changes through the fixture to see how the pools react.
 * FakeSurprise::_iBuilt counts what the fake factories make, so an unchanged value means a
 * placement reused a pooled item or placed nothing.
 */
#include "Classes/Items/MyItemMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyTrapDataMgr.h"
#include "Classes/Items/DeadAnim.h"
#include "Classes/Items/NinjaAnim.h"
#include "Classes/World/Segment.h"
#include "engine/core/AutoreleasePool.h"
#include "tests/World/ShaftFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class MyItemMgrTest : public ShaftFixture {
  protected:
    void SetUp() override {
        ShaftFixture::SetUp();
        // The seed makes the lrand48 family repeat the same draws on every run. The fakes must be
        // installed before BuildWorld, because the pools are filled while the world is built.
        srand48(7);
        FakeSurprise::Install();
        BuildWorld(ThemeType_1, false);
        _poItems = MyItemMgr::GetInstance();
    }
    MyItemMgr* _poItems = nullptr;
};

TEST_F(MyItemMgrTest, RootIsTheScrollLayerAndItemsArePlacedInItsSpace) {
    ASSERT_EQ(_poItems->GetRoot(), _poScrollLayer);
    // Moves the layer away from the origin so that world and layer space differ: world y 500
    // becomes 500 - 300 = 200 in the layer. A position stored without conversion would read 500
    // here and 800 on screen.
    _poScrollLayer->setPositionY(300.0f);
    MyItem* poCoin = _poItems->LinkMoneyItem(engine::Vec2(100.0f, 500.0f));
    ASSERT_NE(poCoin, nullptr);
    EXPECT_EQ(poCoin->getParent(), _poScrollLayer);
    EXPECT_FLOAT_EQ(poCoin->getPositionY(), 200.0f);
    EXPECT_FLOAT_EQ(poCoin->convertToWorldSpace(engine::Vec2()).y, 500.0f);
}

TEST_F(MyItemMgrTest, MoneyPoolGrowsOnlyWhenEveryCoinIsInPlay) {
    // The run's start has already prepared two coins, so these two placements use up the pool
    // without enlarging it.
    MyItem* poFirst = _poItems->LinkMoneyItem(engine::Vec2());
    MyItem* poSecond = _poItems->LinkMoneyItem(engine::Vec2());
    ASSERT_NE(poFirst, nullptr);
    ASSERT_NE(poSecond, nullptr);
    EXPECT_NE(poFirst, poSecond);
    EXPECT_EQ(_poItems->GetMoneyList().size(), 2u);
    // Both coins are idle after this, and the next placement must return the first one although
    // the second has been idle longer. The size stays 2 because an idle coin was there to reuse.
    poSecond->Done();
    poFirst->Done();
    EXPECT_EQ(_poItems->LinkMoneyItem(engine::Vec2()), poFirst);
    EXPECT_EQ(_poItems->GetMoneyList().size(), 2u);
}

TEST_F(MyItemMgrTest, TreasurePlacedAgainWhileInPlayMovesTheSameItemAndLogsOnce) {
    // The treasure was already prepared during SetUp, before the capture starts. The single
    // message counted below therefore comes from the placements and not from building the item.
    LogCapture oLog;
    MyItem* poFirst = _poItems->LinkTreasureItem(engine::Vec2(100.0f, 100.0f));
    ASSERT_NE(poFirst, nullptr);
    EXPECT_EQ(static_cast<FakeSurprise*>(poFirst)->_usRowID, 150);
    // Copied by value, because the second placement moves this same item and the old position
    // would be lost.
    engine::Vec2 oFirstPlace = poFirst->getPosition();
    MyItem* poSecond = _poItems->LinkTreasureItem(engine::Vec2(300.0f, 100.0f));
    EXPECT_EQ(poSecond, poFirst);
    EXPECT_TRUE(poSecond->IsInPlay());
    EXPECT_EQ(oLog.count("MyItemMgr::GetFreeTreasureItem item is created"), 1u);
    // The fake keeps no idle offset, so the new place adds to the old one.
    EXPECT_FLOAT_EQ(poSecond->getPositionX(), oFirstPlace.x + 300.0f);
}

TEST_F(MyItemMgrTest, DrawsOfTheDefaultRowPlaceNoTrapAndNoPartner) {
    // The fixture's traps appear from level 11: below it every draw is the default row.
    EXPECT_EQ(_poItems->LinkTrapItem(engine::Vec2(), TrapPosition_Platform, 5), nullptr);
    // A draw of the default row must not leave even an empty pool behind for row 0. Asking with
    // count avoids creating the entry by looking it up.
    EXPECT_EQ(_poItems->GetTrapMap().count(0), 0u);
    MyItem* poTrap = _poItems->LinkTrapItem(engine::Vec2(), TrapPosition_Platform, 11);
    ASSERT_NE(poTrap, nullptr);
    EXPECT_EQ(static_cast<FakeSurprise*>(poTrap)->_usRowID, 1);

    // No partner kind unlocked: the candidate list is empty and the draw gives the default row.
    // (The partners prepared at the run's start go first.)
    _poItems->ClearOriginItem();
    LogCapture oLog;
    MyOriginDataMgr::GetInstance()->InitRandomList(ThemeType_1, 0);
    // Taken after the pool was cleared, so a partner built and then thrown away would still show
    // up as a difference.
    int iBuilt = FakeSurprise::_iBuilt;
    EXPECT_EQ(_poItems->LinkOriginItem(engine::Vec2()), nullptr);
    EXPECT_EQ(FakeSurprise::_iBuilt, iBuilt);
    EXPECT_TRUE(_poItems->GetOriginMap().empty());
    // The pool is still empty here and only the list has changed, so a partner now being placed
    // shows that the null above came from the empty list and not from the clearing.
    MyOriginDataMgr::GetInstance()->InitRandomList(ThemeType_1, 1);
    EXPECT_NE(_poItems->LinkOriginItem(engine::Vec2()), nullptr);
}

// A new run prepares what a run may first reach inside a step: an idle death effect of every
// kind, a rescue effect, a pair of keys, a partner of every partner row of the theme and the
// theme's treasure; placing them then builds nothing.
TEST_F(MyItemMgrTest, ANewRunPreparesTheItemsARunFirstReaches) {
    for (DeadAnimType eType :
         {DeadAnimType_Fire, DeadAnimType_Electric, DeadAnimType_Cream, DeadAnimType_Web}) {
        // An assertion and not an expectation, since the next line reads element 0 of the list.
        ASSERT_EQ(_poItems->GetDeadAnimList(eType).size(), 1u) << eType;
        EXPECT_FALSE(_poItems->GetDeadAnimList(eType)[0]->IsInPlay());
    }
    EXPECT_EQ(_poItems->GetNinjaAnimList().size(), 1u);
    EXPECT_EQ(_poItems->GetMoneyList().size(), 2u);
    ASSERT_NE(_poItems->GetTreasureItem(), nullptr);
    for (const auto& roEntry : MyOriginDataMgr::GetInstance()->GetDataMap()) {
        // The theme field is a set of bits, so a row belongs to this run when it shares the
        // ThemeType_1 bit, even if it serves other themes too. Row 0 is the default row and is
        // left out whatever its bits say.
        bool bTheme = roEntry.first != 0 && (roEntry.second->eThemeType & ThemeType_1);
        EXPECT_EQ(_poItems->GetOriginMap().count(roEntry.first), bTheme ? 1u : 0u) << roEntry.first;
    }
    // A mask with all sixteen bits set keeps the partner draw from falling back to the default
    // row, which would place nothing and make the build count below meaningless.
    MyOriginDataMgr::GetInstance()->InitRandomList(ThemeType_1, 0xFFFF);
    int iBuilt = FakeSurprise::_iBuilt;
    // Two coins are placed because exactly two were prepared; both must come from the pool for the
    // build count to hold.
    EXPECT_NE(_poItems->LinkMoneyItem(engine::Vec2()), nullptr);
    EXPECT_NE(_poItems->LinkMoneyItem(engine::Vec2()), nullptr);
    EXPECT_NE(_poItems->LinkOriginItem(engine::Vec2()), nullptr);
    EXPECT_NE(_poItems->LinkTreasureItem(engine::Vec2()), nullptr);
    EXPECT_EQ(FakeSurprise::_iBuilt, iBuilt);
    // Another new run builds nothing more.
    ChangeState(GameState_Wait);
    // iBuilt still dates from before the placements, so this covers them and the second run's
    // preparation together.
    EXPECT_EQ(FakeSurprise::_iBuilt, iBuilt);
    EXPECT_EQ(_poItems->GetMoneyList().size(), 2u);
}

TEST_F(MyItemMgrTest, WithoutFactoriesNothingIsPlacedAndNothingPooled) {
    // Goes before the clearing, so that nothing can refill a pool through a factory once it is
    // empty.
    FakeSurprise::Uninstall();
    // The traps built up front at the theme change and the items prepared at the run's start
    // would otherwise answer.
    _poItems->ClearTrapItem();
    _poItems->ClearMoneyItem();
    _poItems->ClearOriginItem();
    _poItems->ClearTreasureItem();
    // Leaves a partner kind to draw, so the null from LinkOriginItem is due to the absent factory
    // and not to an empty candidate list.
    MyOriginDataMgr::GetInstance()->InitRandomList(ThemeType_1, 1);
    EXPECT_EQ(_poItems->LinkMoneyItem(engine::Vec2()), nullptr);
    EXPECT_EQ(_poItems->LinkOriginItem(engine::Vec2()), nullptr);
    EXPECT_EQ(_poItems->LinkTreasureItem(engine::Vec2()), nullptr);
    EXPECT_EQ(_poItems->LinkTrapItem(engine::Vec2(), TrapPosition_Sky, 20), nullptr);
    EXPECT_TRUE(_poItems->GetMoneyList().empty());
    EXPECT_EQ(_poItems->GetTreasureItem(), nullptr);
    // Unlike a draw of the default row, this draw picked a real row, so its entry exists but holds
    // no null pointer. at() would throw if the entry were absent.
    EXPECT_TRUE(_poItems->GetTrapMap().at(3).empty());
}

TEST_F(MyItemMgrTest, ThemeChangeDestroysThePoolsOfTheThemeAndKeepsMoneyAndRescues) {
    // Without an unlocked kind the partner draw below would return null and the partner pool could
    // not be shown to empty.
    MyOriginDataMgr::GetInstance()->InitRandomList(ThemeType_1, 1);
    MyItem* poCoin = _poItems->LinkMoneyItem(engine::Vec2());
    NinjaAnim* poRescue = _poItems->LinkNinjaAnim(engine::Vec2());
    ASSERT_NE(poRescue, nullptr);
    ASSERT_NE(_poItems->LinkDeadAnim(DeadAnimType_Fire, engine::Vec2()), nullptr);
    ASSERT_NE(_poItems->LinkOriginItem(engine::Vec2()), nullptr);
    ASSERT_NE(_poItems->LinkTreasureItem(engine::Vec2()), nullptr);
    ASSERT_NE(_poItems->LinkSegmentItem(_poScrollLayer, SegmentType_Road, -2, engine::Vec2()),
              nullptr);
    // Three traps of one row in play at once push its pool from the two built up front to three.
    // Finding two again after the theme change shows that the pool was rebuilt and not merely
    // kept.
    ASSERT_NE(_poItems->LinkTrapItem(engine::Vec2(), TrapPosition_Pillar, 30), nullptr);
    ASSERT_NE(_poItems->LinkTrapItem(engine::Vec2(), TrapPosition_Pillar, 30), nullptr);
    ASSERT_NE(_poItems->LinkTrapItem(engine::Vec2(), TrapPosition_Pillar, 30), nullptr);
    EXPECT_EQ(_poItems->GetTrapMap().at(2).size(), 3u);
    // Remembered before the change, so the coin pool is compared with its own earlier size and not
    // with a fixed number.
    std::size_t uKeys = _poItems->GetMoneyList().size();

    ChangeTheme(ThemeType_2);
    EXPECT_TRUE(_poItems->GetRoadSegmentMap().empty());
    EXPECT_TRUE(_poItems->GetWallSegmentMap().empty());
    EXPECT_TRUE(_poItems->GetDeadAnimList(DeadAnimType_Fire).empty());
    EXPECT_TRUE(_poItems->GetOriginMap().empty());
    EXPECT_EQ(_poItems->GetTreasureItem(), nullptr);
    // Two idle traps of every row, whatever its theme.
    ASSERT_EQ(_poItems->GetTrapMap().size(), MyTrapDataMgr::GetInstance()->GetDataMap().size());
    for (const auto& roEntry : _poItems->GetTrapMap()) {
        ASSERT_EQ(roEntry.second.size(), 2u) << "row " << roEntry.first;
        for (MyItem* poTrap : roEntry.second)
            EXPECT_FALSE(poTrap->IsInPlay());
    }
    ASSERT_EQ(_poItems->GetMoneyList().size(), uKeys);
    // The same pointer, still in play, proves that the coin itself survived. An equal pool size
    // alone would also fit a pool that was destroyed and refilled.
    EXPECT_EQ(_poItems->GetMoneyList()[0], poCoin);
    EXPECT_TRUE(poCoin->IsInPlay());
    ASSERT_EQ(_poItems->GetNinjaAnimList().size(), 1u);
    EXPECT_EQ(_poItems->GetNinjaAnimList()[0], poRescue);
}

TEST_F(MyItemMgrTest, UnsupportedDeathKindsShowNothing) {
    for (DeadAnimType eType : {DeadAnimType_None, DeadAnimType_GoHeaven,
                               static_cast<DeadAnimType>(5), static_cast<DeadAnimType>(6)}) {
        // A fresh capture for each kind, so a message logged for an earlier one cannot satisfy the
        // check for this one.
        LogCapture oLog;
        EXPECT_EQ(_poItems->LinkDeadAnim(eType, engine::Vec2()), nullptr);
        EXPECT_TRUE(oLog.contains("MyItemMgr::LinkDeadAnim unsupport type " +
                                  std::to_string(static_cast<int>(eType))));
    }
}

TEST_F(MyItemMgrTest, PauseReachesEveryNodeBelowTheRootAndANewRunResumesThem) {
    MyItem* poCoin = _poItems->LinkMoneyItem(engine::Vec2());
    // A grandchild of the root: pausing only the root's direct children would reach the coin but
    // miss this node.
    engine::Node* poDeep = engine::Node::create();
    poCoin->addChild(poDeep);
    ChangeState(GameState_Start);
    ChangeState(GameState_Pause);
    EXPECT_TRUE(poCoin->isPaused());
    EXPECT_TRUE(poDeep->isPaused());
    // The walk starts below the root, so the scroll layer itself stays unpaused.
    EXPECT_FALSE(_poScrollLayer->isPaused());
    ChangeState(GameState_Resume);
    EXPECT_FALSE(poDeep->isPaused());

    // Results pause everything; the next run must find nothing left paused.
    ChangeState(GameState_End);
    ChangeState(GameState_EndPause);
    EXPECT_TRUE(poDeep->isPaused());
    // No GameState_Resume comes between the results and the next run, so the change to
    // GameState_Wait has to lift the pause by itself.
    ChangeState(GameState_Wait);
    EXPECT_FALSE(poCoin->isPaused());
    EXPECT_FALSE(poDeep->isPaused());
}

TEST_F(MyItemMgrTest, ANewRunEndsDeathAndRescueEffectsStillPlaying) {
    DeadAnim* poDeath = _poItems->LinkDeadAnim(DeadAnimType_Web, engine::Vec2());
    NinjaAnim* poRescue = _poItems->LinkNinjaAnim(engine::Vec2());
    ASSERT_NE(poDeath, nullptr);
    ASSERT_NE(poRescue, nullptr);
    ChangeState(GameState_Start);
    ChangeState(GameState_End);
    ChangeState(GameState_EndPause);
    ChangeState(GameState_Wait);
    // The test runs no step of its own after placing the effects, so it is the state changes that
    // must end them. Both pointers stay usable because ending an effect returns it to its pool and
    // does not destroy it.
    EXPECT_FALSE(poDeath->IsInPlay());
    EXPECT_FALSE(poRescue->IsInPlay());
}

TEST_F(MyItemMgrTest, ReleaseFreesIdleAndPlayingItemsOfEveryPool) {
    // LeakSanitizer checks the rest: every segment, idle or not, is gone after Release.
    Segment* poPlaying =
        _poItems->LinkSegmentItem(_poScrollLayer, SegmentType_Wall, -2, engine::Vec2());
    Segment* poIdle =
        _poItems->LinkSegmentItem(_poScrollLayer, SegmentType_Road, -2, engine::Vec2());
    ASSERT_NE(poPlaying, nullptr);
    ASSERT_NE(poIdle, nullptr);
    // Gives Release one segment of each sort: this one idle and held by its pool, the other still
    // a child of the scroll layer.
    poIdle->Done();
    ASSERT_NE(_poItems->LinkMoneyItem(engine::Vec2()), nullptr);
    // Drops the references still waiting in the autorelease pool, which would otherwise keep freed
    // items alive past Release.
    engine::AutoreleasePool::getInstance().drain();
    std::size_t uChildren = _poScrollLayer->getChildrenCount();
    MyItemMgr::Release();
    // The count was taken after poIdle had left the layer, so the two children that go are the
    // playing segment and the coin.
    EXPECT_EQ(_poScrollLayer->getChildrenCount(), uChildren - 2);
}

TEST_F(MyItemMgrTest, ItemsDestroyedWithTheSceneLeaveThePools) {
    ASSERT_NE(_poItems->LinkSegmentItem(_poScrollLayer, SegmentType_Wall, -2, engine::Vec2()),
              nullptr);
    const MyItem* poKey = _poItems->LinkMoneyItem(engine::Vec2());
    ASSERT_NE(poKey, nullptr);
    // Must come before the children are removed: with a deferred release pending, the layer's
    // reference would not be the last one and the items would outlive the removal.
    engine::AutoreleasePool::getInstance().drain();
    // The scroll layer goes with everything in play on it; the pools must not keep them (the
    // idle key prepared with it stays).
    _poScrollLayer->removeAllChildren();
    const std::vector<MyItem*>& rvecKeys = _poItems->GetMoneyList();
    // poKey points to a destroyed item by now, so it is only compared as an address and not
    // dereferenced.
    EXPECT_EQ(std::count(rvecKeys.begin(), rvecKeys.end(), poKey), 0);
    // Two keys were prepared and one of them was placed and destroyed, which leaves 2 - 1 = 1.
    EXPECT_EQ(rvecKeys.size(), 1u);
    // Only the destroyed segment leaves its list; the map keeps the entry, which is why begin()
    // can be read here.
    EXPECT_TRUE(_poItems->GetWallSegmentMap().begin()->second.empty());
}

}  // namespace
