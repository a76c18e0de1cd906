#include <gtest/gtest.h>

#include "Classes/Items/Surprise.h"
#include "platform/desktop/AutoPlayer.h"
#include "platform/desktop/BotPlanner.h"
#include "platform/desktop/BotWorld.h"
#include "platform/desktop/KillTally.h"

namespace {

using Move = BotPlanner::Move;

// A made-up shaft: the leader stands on a middle platform at mid-screen with one platform
// under each of its edges and a wide floor further down, nothing moving but the scroll.
class BotPlannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world_.runSpeed = 250.0f;
        world_.scrollSpeed = 135.0f;
        world_.platforms = {
            {220.0f, 420.0f, 560.0f},  // under the leader
            {100.0f, 260.0f, 400.0f},  // below the left edge
            {380.0f, 540.0f, 400.0f},  // below the right edge
            {80.0f, 560.0f, 220.0f},   // the floor under both
        };
        world_.leaderX = 320.0f;
        world_.leaderY = 582.0f;
    }

    BotWorld::Hazard sureTrap(float left, float right, float bottom, int kind) {
        BotWorld::Hazard hazard;
        hazard.box = {left, right, bottom, bottom + 30.0f};
        hazard.kind = kind;
        hazard.always = true;
        return hazard;
    }

    BotWorld world_;
    BotPlanner planner_;
};

TEST_F(BotPlannerTest, WalksAwayFromSpikesOnItsWayAndFromSpikesItWouldLandOn) {
    // Spikes between the leader and the left edge.
    world_.hazards = {sureTrap(240.0f, 290.0f, 560.0f, TrapType_Thorn)};
    BotPlanner::Choice choice = planner_.choose(world_);
    EXPECT_EQ(choice.move, Move::Right);
    EXPECT_TRUE(choice.safe);

    // Spikes where a drop off the right edge comes down.
    world_.hazards = {sureTrap(400.0f, 470.0f, 400.0f, TrapType_Thorn)};
    EXPECT_EQ(planner_.choose(world_).move, Move::Left);

    // A leader immune to spikes need not mind them.
    world_.immunity = BotWorld::kindImmunityBit(TrapType_Thorn);
    EXPECT_TRUE(planner_.score(world_, Move::Right).safe);
}

TEST_F(BotPlannerTest, NeverDropsWhereNothingCatchesItNorThroughAWallNorOntoAnEdge) {
    // Nothing under the left edge at all.
    world_.platforms = {
        {220.0f, 420.0f, 560.0f}, {380.0f, 540.0f, 400.0f}, {300.0f, 560.0f, 220.0f}};
    EXPECT_FALSE(planner_.score(world_, Move::Left).safe);
    EXPECT_EQ(planner_.choose(world_).move, Move::Right);

    // A platform against the left wall has no left way off.
    world_.platforms[0].left = world_.leftBound;
    EXPECT_LE(planner_.score(world_, Move::Left).score, -BotPlanner::kDeath);

    // A drop that may catch the corner of one platform or miss it for the next is unsure.
    SetUp();
    world_.platforms[1] = {100.0f, 205.0f, 400.0f};
    EXPECT_FALSE(planner_.score(world_, Move::Left).safe);
    EXPECT_EQ(planner_.choose(world_).move, Move::Right);
}

TEST_F(BotPlannerTest, AvoidsALandingTooCloseToTheBottomEdge) {
    // Low on the screen: the left way lands just above the bottom edge, the right one with
    // room to spare; from either, a wait lets the shaft bring the floor up.
    world_.platforms = {{220.0f, 420.0f, 300.0f},
                        {100.0f, 260.0f, -120.0f},
                        {380.0f, 540.0f, 60.0f},
                        {60.0f, 580.0f, -380.0f}};
    world_.leaderY = 322.0f;
    BotPlanner::Choice left = planner_.score(world_, Move::Left);
    BotPlanner::Choice right = planner_.score(world_, Move::Right);
    EXPECT_FALSE(left.safe);
    EXPECT_TRUE(right.safe);
    EXPECT_EQ(planner_.choose(world_).move, Move::Right);
}

TEST_F(BotPlannerTest, WaitsForABeamToPassAndGoesBeforeTheNextOne) {
    // A beam across the screen at the height of the drops, deadly for the next second, and
    // again from 3 s on.
    BotWorld::Hazard beam;
    beam.box = {0.0f, 640.0f, 450.0f, 470.0f};
    beam.kind = TrapType_Laser;
    beam.windows[0][0] = 0.0f;
    beam.windows[0][1] = 1.0f;
    beam.windows[1][0] = 3.0f;
    beam.windows[1][1] = 3.5f;
    beam.windowCount = 2;
    world_.hazards = {beam};
    world_.leaderX = 410.0f;  // at the right edge: a drop now falls into the beam
    EXPECT_FALSE(planner_.score(world_, Move::Right).safe);
    EXPECT_EQ(planner_.choose(world_).move, Move::Stay);

    // Once the beam is off, the way is open.
    beam.windows[0][0] = -2.0f;
    beam.windows[0][1] = -1.0f;
    world_.hazards = {beam};
    EXPECT_TRUE(planner_.score(world_, Move::Right).safe);
    EXPECT_EQ(planner_.choose(world_).move, Move::Right);
}

TEST_F(BotPlannerTest, GoesForPartnersAndKeysWhenBothWaysAreSafe) {
    BotWorld::Reward partner;
    partner.box = {380.0f, 420.0f, 400.0f, 460.0f};
    partner.value = 400.0f;
    world_.rewards = {partner};
    EXPECT_EQ(planner_.choose(world_).move, Move::Right);

    // A pair of keys hanging in the drop off the left edge.
    BotWorld::Reward keys;
    keys.box = {180.0f, 220.0f, 440.0f, 520.0f};
    keys.value = 120.0f;
    world_.rewards = {keys};
    EXPECT_EQ(planner_.choose(world_).move, Move::Left);
}

TEST_F(BotPlannerTest, NearTheFenceItTakesARiskRatherThanASureDeath) {
    // Standing just under the top edge: waiting is death, the only way passes spikes.
    world_.platforms = {{220.0f, 420.0f, 1040.0f}, {100.0f, 260.0f, 880.0f}};
    world_.leaderX = 330.0f;
    world_.leaderY = 1062.0f;
    world_.hazards = {sureTrap(250.0f, 290.0f, 1040.0f, TrapType_Thorn)};
    BotPlanner::Choice choice = planner_.choose(world_);
    EXPECT_FALSE(choice.safe);
    EXPECT_EQ(choice.move, Move::Left);
    EXPECT_LE(planner_.score(world_, Move::Stay).score, -BotPlanner::kDeath);
}

TEST_F(BotPlannerTest, OnATiltingPlatformHoldingNothingMeansSlidingTowardItsLowEdge) {
    world_.platforms[0].tilting = true;
    world_.drift = -100.0f;
    // Holding nothing slides to the left edge, where spikes wait below.
    world_.hazards = {sureTrap(150.0f, 230.0f, 400.0f, TrapType_Landmine)};
    EXPECT_FALSE(planner_.score(world_, Move::Stay).safe);
    EXPECT_EQ(planner_.choose(world_).move, Move::Right);
}

TEST(ForesightWorthTest, TheTeamAliveComesFirstThenDepthThenRoomUnderTheFence) {
    auto outcome = [](int roles, int level, float leaderY, float highestY) {
        Foresight::Outcome out;
        out.played = true;
        out.roles = roles;
        out.level = level;
        out.leaderY = leaderY;
        out.highestY = highestY;
        out.runEnded = roles == 0;
        out.frames = 1000;
        return out;
    };
    const Foresight::Outcome good = outcome(2, 20, 450.0f, 500.0f);
    struct Case {
        const char* what;
        Foresight::Outcome worse;
    };
    Foresight::Outcome lateEnd = outcome(0, 40, 0.0f, 0.0f);
    lateEnd.frames = 5000;
    Foresight::Outcome noCopy = good;
    noCopy.played = false;
    Foresight::Outcome doomed = good;
    doomed.judged = -BotPlanner::kDeath;
    const Case cases[] = {
        {"a run that ended, however deep and late", lateEnd},
        {"a copy that never reported", noCopy},
        {"a role fewer, however much deeper", outcome(1, 60, 450.0f, 500.0f)},
        {"fewer floors at the same height", outcome(2, 18, 450.0f, 500.0f)},
        {"a follower about to be carried into the top edge", outcome(2, 21, 450.0f, 1080.0f)},
        {"the leader about to fall out of the bottom edge", outcome(2, 21, 20.0f, 500.0f)},
        {"a place the planner sees no way on from", doomed},
    };
    for (const Case& c : cases)
        EXPECT_LT(AutoPlayer::worth(c.worse), AutoPlayer::worth(good)) << c.what;
    // Between two ended runs the one that lasted longer is better.
    Foresight::Outcome earlyEnd = lateEnd;
    earlyEnd.frames = 2000;
    EXPECT_LT(AutoPlayer::worth(earlyEnd), AutoPlayer::worth(lateEnd));
}

TEST(BotWorldTest, RowsOfBricksAreOnePlatformAndLandingsAreTheFirstPlatformBelow) {
    BotWorld world;
    BotWorld::Platform brick{100.0f, 160.0f, 300.0f, true};
    world.platforms = {brick,
                       {160.0f, 220.0f, 300.0f, true},
                       {220.0f, 280.0f, 300.0f, true},
                       {300.0f, 400.0f, 300.0f},
                       {100.0f, 400.0f, 100.0f}};
    world.mergePlatforms();
    ASSERT_EQ(world.platforms.size(), 3u);
    EXPECT_FLOAT_EQ(world.platforms[0].left, 100.0f);
    EXPECT_FLOAT_EQ(world.platforms[0].right, 280.0f);
    EXPECT_TRUE(world.platforms[0].crumbling);
    EXPECT_FALSE(world.platforms[1].crumbling);

    EXPECT_EQ(world.landing(200.0f, 500.0f, 0.0f), 0);
    EXPECT_EQ(world.landing(290.0f, 500.0f, 0.0f), 2);   // between the two: the floor below
    EXPECT_EQ(world.landing(290.0f, 500.0f, 12.0f), 0);  // unless a corner catches it
    EXPECT_EQ(world.landing(285.0f, 500.0f, -6.0f), 2);
    EXPECT_EQ(world.landing(200.0f, 300.0f, 0.0f), 2);
    EXPECT_EQ(world.landing(50.0f, 500.0f, 0.0f), -1);

    world.leaderX = 150.0f;
    world.leaderY = 322.0f;
    EXPECT_EQ(world.standing(), 0);
    world.leaderFalling = true;
    EXPECT_EQ(world.standing(), -1);
}

TEST(BotWorldTest, TimedTrapsAreDeadlyOnlyInTheirWindows) {
    BotWorld::Hazard hazard;
    hazard.windows[0][0] = 1.0f;
    hazard.windows[0][1] = 2.0f;
    hazard.windowCount = 1;
    EXPECT_FALSE(hazard.deadlyBetween(0.0f, 0.9f));
    EXPECT_TRUE(hazard.deadlyBetween(0.5f, 1.1f));
    EXPECT_TRUE(hazard.deadlyBetween(1.5f, 5.0f));
    EXPECT_FALSE(hazard.deadlyBetween(2.1f, 5.0f));
    hazard.always = true;
    EXPECT_TRUE(hazard.deadlyBetween(9.0f, 9.1f));
}

TEST(KillTallyTest, EachKillGoesToTheNearestTrapOfItsCountersGroup) {
    KillTally tally;
    BotWorld world;
    BotWorld::Hazard laser;
    laser.kind = TrapType_Laser;
    laser.box = {0.0f, 640.0f, 800.0f, 820.0f};
    BotWorld::Hazard arrow;
    arrow.kind = TrapType_Arrow;
    arrow.box = {0.0f, 640.0f, 400.0f, 410.0f};
    BotWorld::Hazard thorn;
    thorn.kind = TrapType_Thorn;
    thorn.box = {300.0f, 340.0f, 380.0f, 410.0f};
    world.hazards = {laser, arrow, thorn};
    // Two roles by the arrow's line (and the spikes), one far above.
    tally.see(world, {320.0f, 330.0f, 100.0f}, {420.0f, 430.0f, 1000.0f});
    tally.attribute({1, 2, 0, 1});
    const auto& totals = tally.totals();
    EXPECT_EQ(totals[KillTally::Cause_Thorn], 1);
    EXPECT_EQ(totals[KillTally::Cause_Arrow], 2);
    EXPECT_EQ(totals[KillTally::Cause_Laser], 0);
    // The fence death goes to the edge nearest to a role: the one at 1000, under the top.
    EXPECT_EQ(totals[KillTally::Cause_FenceTop], 1);
    EXPECT_EQ(totals[KillTally::Cause_FenceBottom], 0);

    // A ghost or fireball kill with none of them in the last picture still counts, as a ghost.
    tally.attribute({0, 0, 1, 0});
    EXPECT_EQ(totals[KillTally::Cause_Ghost], 1);

    tally.see(world, {320.0f}, {60.0f});
    tally.attribute({0, 0, 0, 2});
    EXPECT_EQ(totals[KillTally::Cause_FenceBottom], 2);
    EXPECT_STREQ(KillTally::name(KillTally::Cause_FlameThrower), "flamethrower");
}

}  // namespace
