// The game-state hash that replays compare at the end of every run: it moves with every part of
// the state a run goes on from, and reading it changes nothing.
#include "Classes/Frame/MyStateHash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "Classes/World/Segment.h"
#include "Classes/World/SegmentControler.h"
#include "tests/Frame/MainSceneFixture.h"

namespace {

TEST(MyStateHashRandomTest, ReadingTheGeneratorLeavesItsSequence) {
    srand48(77);
    long lFirst = lrand48();
    long lSecond = lrand48();
    srand48(77);
    std::uint64_t ulBefore = MyStateHash::GetRandomState();
    EXPECT_EQ(MyStateHash::GetRandomState(), ulBefore);
    EXPECT_EQ(lrand48(), lFirst);
    EXPECT_NE(MyStateHash::GetRandomState(), ulBefore) << "a draw moves the state";
    EXPECT_EQ(lrand48(), lSecond);
}

class MyStateHashTest : public MainSceneFixture {};

// In a run, with a team on the shaft: each change below alone changes the hash, and the hash
// is the same when nothing changed.
TEST_F(MyStateHashTest, EveryPartOfTheRunMovesTheHash) {
    Launch();
    ASSERT_TRUE(TapWidget("Play_B"));
    ASSERT_TRUE(StepUntil([this] { return State() == GameState_Play; }, 120));
    for (int i = 0; i < 30; ++i)
        StepUntil([] { return false; }, 1);
    MyRoleControler* poTeam = MainScene::_poRoleControler;
    SegmentControler* poShaft = MainScene::_poSegmentControler;
    ASSERT_NE(poTeam, nullptr);
    ASSERT_NE(poShaft, nullptr);
    ASSERT_FALSE(poTeam->GetTeam().empty());
    ASSERT_GT(poShaft->GetRoadQueue().GetCount(), 0);
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();

    // Hashing in the middle of a run draws nothing.
    srand48(91);
    long lDraw = lrand48();
    srand48(91);
    MyStateHash::HashGameState();
    EXPECT_EQ(lrand48(), lDraw);

    struct Change {
        const char* szName;
        std::function<void()> fnApply;
    };
    std::vector<Change> vecChanges = {
        {"a coin", [&] { ++poPlayer->_iCoin; }},
        {"a key", [&] { ++poPlayer->_usKeys; }},
        {"a rescue", [&] { ++poPlayer->_usRescued; }},
        {"the run's floor", [&] { ++poPlayer->_iNowLevel; }},
        {"a trap kill", [&] { ++poPlayer->_usDeviceKills; }},
        {"the leader a hundredth of a point aside",
         [&] {
             Role* poLeader = poTeam->GetLeader();
             poLeader->setPosition(poLeader->getPosition().x + 0.01f, poLeader->getPosition().y);
         }},
        {"the team's drift", [&] { poTeam->_fDrift += 0.5f; }},
        {"a floor segment moved",
         [&] {
             Segment* poRoad = poShaft->GetRoadQueue().GetData(0);
             poRoad->setPosition(poRoad->getPosition().x, poRoad->getPosition().y + 1.0f);
         }},
        {"one random draw", [] { lrand48(); }},
        {"the game state", [] { MyGameStateMgr::GetInstance()->_eGameState = GameState_Pause; }},
    };
    for (const Change& roChange : vecChanges) {
        std::uint64_t ulBefore = MyStateHash::HashGameState();
        EXPECT_EQ(MyStateHash::HashGameState(), ulBefore) << "before " << roChange.szName;
        roChange.fnApply();
        EXPECT_NE(MyStateHash::HashGameState(), ulBefore) << roChange.szName;
    }
}

}  // namespace
