/*
 * Plays single wall, road and empty segments without the controler and checks their bounds, the
 * surprises they hand out and how they end. A test builds a segment from a table row, places it,
 * plays it with a level on the scroll layer and then reads the items it owns. Level, player energy
 * and the pending treasure flag decide what a marker may get, so tests set these before playing.
 * The fixture keeps the segments it built and frees them at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySegmentDataMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/World/EmptySegment.h"
#include "Classes/World/RoadSegment.h"
#include "Classes/World/WalkArea.h"
#include "Classes/World/WallSegment.h"
#include "engine/physics/PhysicsBody.h"
#include "tests/World/ShaftFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Row identifiers of the fixture's segment table.
const unsigned short WALL_A = 1;
const unsigned short ROAD_A = 11;  // one floor, one platform marker, two money markers
const unsigned short ROAD_B = 12;  // two floors, pillar and sky markers, three money markers

// Segments built here come straight from the factory and not from the item manager's pools, so the
// fixture has to free them itself.
class SegmentTest : public ShaftFixture {
  protected:
    void SetUp() override {
        ShaftFixture::SetUp();
        // The fixed seed lets random draws from the drand48 family repeat from run to run.
        srand48(11);
        FakeSurprise::Install();
        BuildWorld(ThemeType_1, false);
        MyOriginDataMgr::GetInstance()->InitRandomList(ThemeType_1, 1);
        _poPlayer = MyPlayerDataMgr::GetInstance();
    }
    // The segments go first, while the world they may still be attached to exists.
    void TearDown() override {
        for (Segment* poSegment : _vecSegments)
            poSegment->Free();
        ShaftFixture::TearDown();
    }
    Segment* Build(unsigned short usRow) {
        Segment* poSegment = Segment::Create(MySegmentDataMgr::GetInstance()->GetData(usRow));
        // A row whose layout cannot be loaded gives null. It is returned but not recorded, so
        // TearDown never meets a null pointer.
        if (poSegment)
            _vecSegments.push_back(poSegment);
        return poSegment;
    }
    // Plays a fresh segment of the row at the top of the screen with the level.
    RoadSegment* PlayRoad(unsigned short usRow, int iLevel) {
        // The cast is unchecked and the result is used at once, so the row must be a road row with
        // a layout that loads.
        auto* poSegment = static_cast<RoadSegment*>(Build(usRow));
        poSegment->setPosition(engine::Vec2(0.0f, 1136.0f));
        EXPECT_TRUE(poSegment->Play(_poScrollLayer, iLevel));
        return poSegment;
    }
    // The segment's owned surprises by kind.
    static std::map<FakeSurprise::Kind, int> Owned(Segment* poSegment) {
        std::map<FakeSurprise::Kind, int> mapKinds;
        // The list may be null for a segment that owns nothing; the map is then empty, and reading
        // a kind with [] gives 0.
        if (poSegment->GetChildItems()) {
            for (MyItem* poItem : *poSegment->GetChildItems())
                ++mapKinds[static_cast<FakeSurprise*>(poItem)->_eKind];
        }
        return mapKinds;
    }

    MyPlayerDataMgr* _poPlayer = nullptr;
    std::vector<Segment*> _vecSegments;
};

TEST_F(SegmentTest, FactoryBuildsByRowTypeAndRefusesOthers) {
    Segment* poWall = Build(WALL_A);
    ASSERT_NE(dynamic_cast<WallSegment*>(poWall), nullptr);
    EXPECT_EQ(poWall->getTag(), 7);
    EXPECT_EQ(poWall->getLocalZOrder(), 20001);
    EXPECT_FALSE(poWall->isVisible());
    Segment* poRoad = Build(ROAD_A);
    ASSERT_NE(dynamic_cast<RoadSegment*>(poRoad), nullptr);
    EXPECT_EQ(poRoad->getTag(), 8);
    EXPECT_EQ(poRoad->getLocalZOrder(), 20002);

    // The table's default row has no type the factory can build, so the result is null.
    EXPECT_EQ(Segment::Create(MySegmentDataMgr::GetInstance()->GetDefaultData()), nullptr);
    LogCapture oLog;
    EXPECT_EQ(Build(14), nullptr);
    EXPECT_TRUE(oLog.contains("Segment::Init load Segment/Road_Missing.csb fail"));
    // Segments are played with a level only.
    EXPECT_FALSE(poRoad->Play(_poScrollLayer));
    EXPECT_FALSE(poRoad->IsInPlay());
}

TEST_F(SegmentTest, BoundsComeFromTheMarkersAndTheNextSegmentGoesRightBelow) {
    Segment* poRoad = Build(ROAD_B);
    poRoad->setPosition(engine::Vec2(0.0f, 1136.0f));
    ASSERT_TRUE(poRoad->Play(_poScrollLayer, 1));
    EXPECT_FLOAT_EQ(poRoad->GetLocalTopBound(), 0.0f);
    EXPECT_FLOAT_EQ(poRoad->GetLocalBottomBound(), -480.0f);
    EXPECT_FLOAT_EQ(poRoad->GetHeight(), 480.0f);
    // The next segment starts at this one's bottom: 1136 - 480 = 656.
    EXPECT_EQ(poRoad->GetNextSegmentPosition(), engine::Vec2(0.0f, 656.0f));
    // Scrolling the layer moves only the global bounds: 1136 + 100 = 1236 and 656 + 100 = 756.
    _poScrollLayer->setPositionY(100.0f);
    EXPECT_FLOAT_EQ(poRoad->GetGlobalTopBound(), 1236.0f);
    EXPECT_FLOAT_EQ(poRoad->GetGlobalBottomBound(), 756.0f);
}

TEST_F(SegmentTest, ALayoutWithoutMarkersReportsEveryBoundAsMissing) {
    Segment* poBroken = Build(13);
    ASSERT_NE(poBroken, nullptr);
    poBroken->setPosition(engine::Vec2(0.0f, 300.0f));
    LogCapture oLog;
    EXPECT_FLOAT_EQ(poBroken->GetLocalTopBound(), 0.0f);
    EXPECT_FLOAT_EQ(poBroken->GetLocalBottomBound(), 0.0f);
    // The missing bound is reported as 0 and not as the segment's own position of 300.
    EXPECT_FLOAT_EQ(poBroken->GetGlobalTopBound(), 0.0f);
    EXPECT_FLOAT_EQ(poBroken->GetGlobalBottomBound(), 0.0f);
    EXPECT_FLOAT_EQ(poBroken->GetHeight(), 0.0f);
    // Without a height the next position is the segment's own, so a following segment would lie
    // right on top of it.
    EXPECT_EQ(poBroken->GetNextSegmentPosition(), engine::Vec2(0.0f, 300.0f));
    // Exactly one line each also shows that a failing getter does not set off the failure line of
    // another, for example GetHeight that of a bound.
    for (const char* szLine :
         {"Segment::GetLocalTopBound fail", "Segment::GetLocalBottomBound fail",
          "Segment::GetGlobalTopBound fail", "Segment::GetGlobalBottomBound fail",
          "Segment::GetHeight fail", "Segment::GetNextSegmentPosition fail"})
        EXPECT_EQ(oLog.count(szLine), 1u) << szLine;
}

TEST_F(SegmentTest, EmptySegmentCoversTheWorldAndEndsAtTheOrigin) {
    EmptySegment* poEmpty = EmptySegment::create();
    ASSERT_NE(poEmpty, nullptr);
    EXPECT_EQ(poEmpty->getTag(), 6);
    EXPECT_FLOAT_EQ(poEmpty->GetLocalTopBound(), 99999.0f);
    EXPECT_FLOAT_EQ(poEmpty->GetGlobalTopBound(), 99999.0f);
    EXPECT_FLOAT_EQ(poEmpty->GetLocalBottomBound(), -99999.0f);
    EXPECT_FLOAT_EQ(poEmpty->GetGlobalBottomBound(), -99999.0f);
    // The height is a fixed 0 and not the distance between the bounds, which would be 199998.
    EXPECT_FLOAT_EQ(poEmpty->GetHeight(), 0.0f);
    EXPECT_EQ(poEmpty->GetNextSegmentPosition(), engine::Vec2(0.0f, 0.0f));
    EXPECT_FALSE(poEmpty->Play(_poScrollLayer, 1));
    // Not made through Build, so TearDown does not know it and it has to be freed here.
    poEmpty->Free();
}

TEST_F(SegmentTest, WhatAMarkerMayGetDependsOnTheLevelAndTheEnergy) {
    struct Case {
        int iLevel;
        int iEnergy;
        bool bCoins, bPartners, bTraps;
    };
    // Level 1 gives nothing, level 2 opens coins and partners, and level 11 adds traps. Negative
    // energy takes away only the traps, even at level 40.
    const Case aCases[] = {
        {1, 100, false, false, false}, {2, 100, true, true, false},   {10, 100, true, true, false},
        {11, 100, true, true, true},   {40, -100, true, true, false},
    };
    for (const Case& roCase : aCases) {
        // What a marker gets is drawn at random, so the kinds are summed over 20 rounds of both
        // rows, 40 plays per case.
        std::map<FakeSurprise::Kind, int> mapSeen;
        for (int i = 0; i < 20; ++i) {
            // Set anew each round, because playing adds energy. At level 40 the two roads add 3 +
            // 6 = 9 a round, or 180 in 20 rounds, which would lift -100 above zero.
            _poPlayer->SetEnergy(roCase.iEnergy);
            for (unsigned short usRow : {ROAD_A, ROAD_B}) {
                RoadSegment* poSegment = PlayRoad(usRow, roCase.iLevel);
                for (auto oEntry : Owned(poSegment))
                    mapSeen[oEntry.first] += oEntry.second;
                poSegment->Done();
            }
        }
        EXPECT_EQ(mapSeen[FakeSurprise::Money] > 0, roCase.bCoins) << roCase.iLevel;
        EXPECT_EQ(mapSeen[FakeSurprise::Origin] > 0, roCase.bPartners) << roCase.iLevel;
        EXPECT_EQ(mapSeen[FakeSurprise::Trap] > 0, roCase.bTraps) << roCase.iLevel;
        // The treasure flag is not set in this test, and the levels are below the treasure depth
        // as well.
        EXPECT_EQ(mapSeen[FakeSurprise::Treasure], 0) << roCase.iLevel;
    }
}

TEST_F(SegmentTest, EachRoadAddsItsBandsEnergyPerFloorOncePerPlay) {
    _poPlayer->SetEnergy(0);
    RoadSegment* poSegment = PlayRoad(ROAD_B, 11);
    // Band 11 and deeper: 3 per level, two floors.
    EXPECT_EQ(_poPlayer->_iEnergy, 6);
    std::size_t uOwned = poSegment->GetChildItems() ? poSegment->GetChildItems()->size() : 0;
    // A segment already in play refuses to play again, so neither the energy nor the owned items
    // may change.
    EXPECT_FALSE(poSegment->Play(_poScrollLayer, 11));
    EXPECT_EQ(_poPlayer->_iEnergy, 6);
    EXPECT_EQ(poSegment->GetChildItems() ? poSegment->GetChildItems()->size() : 0, uOwned);
}

TEST_F(SegmentTest, TheFirstPlatformMarkerAtTheTreasureDepthGetsTheTreasureOnly) {
    _poPlayer->_bTreasure = true;
    // Level 149 is one short of the treasure depth, so the flag must stay set for a later road.
    RoadSegment* poShallow = PlayRoad(ROAD_A, 149);
    EXPECT_EQ(Owned(poShallow)[FakeSurprise::Treasure], 0);
    EXPECT_TRUE(_poPlayer->_bTreasure);
    RoadSegment* poDeep = PlayRoad(ROAD_A, 150);
    std::map<FakeSurprise::Kind, int> mapOwned = Owned(poDeep);
    EXPECT_EQ(mapOwned[FakeSurprise::Treasure], 1);
    // The row has a single platform marker, and the treasure uses it up.
    EXPECT_EQ(mapOwned[FakeSurprise::Origin] + mapOwned[FakeSurprise::Trap], 0);
    EXPECT_FALSE(_poPlayer->_bTreasure);
    // Placing the treasure cleared the flag, so deeper roads get none.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Owned(PlayRoad(ROAD_A, 160 + i))[FakeSurprise::Treasure], 0);
}

TEST_F(SegmentTest, ATreasureThatCannotBeBuiltStaysPendingAndTheMarkerPlaysOn) {
    MyItemMgr::_pfnCreateTreasure = nullptr;
    // The treasure prepared at the run's start goes, so that it is built on demand.
    MyItemMgr::GetInstance()->ClearTreasureItem();
    _poPlayer->_bTreasure = true;
    _poPlayer->SetEnergy(100);
    // Each call also checks that Play succeeds, so a treasure that fails to build must not make
    // the road fail.
    for (int i = 0; i < 10; ++i)
        PlayRoad(ROAD_A, 150);
    // The flag is cleared only when a treasure is really placed.
    EXPECT_TRUE(_poPlayer->_bTreasure);
}

TEST_F(SegmentTest, CoinPairsAreCappedByTheFloorsAndHang66PointsApart) {
    RoadSegment* poSegment = PlayRoad(ROAD_B, 2);
    // The row has three money markers but only two floors, so two pairs are hung, which makes 4
    // coins.
    ASSERT_EQ(Owned(poSegment)[FakeSurprise::Money], 4);
    EXPECT_EQ(poSegment->GetCoinPairs(), 2);
    const std::vector<MyItem*>& rvecItems = *poSegment->GetChildItems();
    // Filled in the order of the item list, where the coins of a pair follow each other: 0 and 1,
    // then 2 and 3.
    std::vector<engine::Vec2> vecCoins;
    for (MyItem* poItem : rvecItems) {
        if (static_cast<FakeSurprise*>(poItem)->_eKind == FakeSurprise::Money)
            vecCoins.push_back(poItem->convertToWorldSpace(engine::Vec2()));
    }
    // The first two money markers of the layout, at (100, -160) and (300, -160).
    EXPECT_EQ(vecCoins[0], engine::Vec2(100.0f, 1136.0f - 160.0f));
    // The second coin hangs 66 points under the first: 160 + 66 = 226 below the segment's top.
    EXPECT_EQ(vecCoins[1], engine::Vec2(100.0f, 1136.0f - 226.0f));
    EXPECT_EQ(vecCoins[2].x, 300.0f);
    EXPECT_FLOAT_EQ(vecCoins[2].y - vecCoins[3].y, 66.0f);
}

TEST_F(SegmentTest, EndingARoadEndsItsSurprisesAndDisablesItsPlatforms) {
    _poPlayer->SetEnergy(100);
    RoadSegment* poSegment = PlayRoad(ROAD_B, 20);
    // A copy, since the items are still checked after the segment has given them up.
    std::vector<MyItem*> vecItems = *poSegment->GetChildItems();
    ASSERT_FALSE(vecItems.empty());
    // One collected before the end: it must not be ended a second time.
    vecItems[0]->ForceDone();
    // Played again without the segment as its owner, as an item taken from the pool for another
    // use would be.
    ASSERT_TRUE(vecItems[0]->Play(_poScrollLayer));
    ASSERT_TRUE(poSegment->Done());
    EXPECT_TRUE(vecItems[0]->IsInPlay());
    // Starts at 1, because item 0 is the one that must stay in play.
    for (std::size_t i = 1; i < vecItems.size(); ++i)
        EXPECT_FALSE(vecItems[i]->IsInPlay()) << i;
    for (WalkArea* poArea : poSegment->GetPlatForms())
        EXPECT_FALSE(poArea->getPhysicsBody()->isEnabled());
    EXPECT_FALSE(poSegment->isVisible());
    EXPECT_EQ(poSegment->getParent(), nullptr);
    // The segment did not end this item, so the test does.
    vecItems[0]->Done();
}

}  // namespace
