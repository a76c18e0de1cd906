/*
 * Checks the platforms that a road segment builds from the markers in its scene: plain ones,
 * tilting ones and crumbling bricks. PlayRoad creates a segment from a table row and plays it at a
 * level, and the tests then read its platforms, call the landing and leaving handlers directly or
 * let frames run. Pushes on the leader and level events are recorded through hooks and a listener
 * that SetUp installs and TearDown removes. Several tests end a segment with Done and play it
 * again, since the same platform objects are used for the next run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySegmentDataMgr.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/World/BricklePlatForm.h"
#include "Classes/World/PlatForm.h"
#include "Classes/World/RoadSegment.h"
#include "Classes/World/RotatePlatForm.h"
#include "engine/physics/PhysicsBody.h"
#include "tests/World/ShaftFixture.h"

namespace {

// Stand-ins for the team code's push on the leader.
std::vector<float> s_vecPushes;
// Kept at file level because the hooks are plain function pointers and cannot carry the fixture.
// SetUp resets both records, or one test would see the pushes of another.
int s_iLeaves = 0;
void RecordPush(Role*, float fDelta) {
    s_vecPushes.push_back(fDelta);
}
void RecordLeave(Role*) {
    ++s_iLeaves;
}

// The box width of a platform body, from its mass (the item material's density times area).
float BoxWidth(const engine::PhysicsBody* poBody) {
    // Mass is density times width times height, so dividing by the density of 10000 and the fixed
    // platform height leaves the width. The body must not be null.
    return poBody->getMass() / (10000.0f * WalkArea::_PLATFORM_HEIGHT);
}

class PlatFormTest : public ShaftFixture {
  protected:
    void SetUp() override {
        ShaftFixture::SetUp();
        BuildWorld(ThemeType_1, false);
        s_vecPushes.clear();
        s_iLeaves = 0;
        // The hooks are static members shared by all platforms, so TearDown has to set them back
        // to null or they would stay active in later tests.
        WalkArea::_pfnRoleHitSpeedChange = &RecordPush;
        WalkArea::_pfnRoleLeaveSpeedChange = &RecordLeave;
        _poLevelListener = nullptr;
        RegistCustomEvent(_poLevelListener, EVENT_LEVEL_UPDATE, 5,
                          [this](engine::EventCustom* poEvent) {
                              // The event carries a pointer to an int, and the value is copied out
                              // while the event is being handled.
                              _vecLevels.push_back(*static_cast<int*>(poEvent->getUserData()));
                          });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is removed before the fixture goes away.
        UnregistCustomEvent(_poLevelListener);
        WalkArea::_pfnRoleHitSpeedChange = nullptr;
        WalkArea::_pfnRoleLeaveSpeedChange = nullptr;
        // Segments are freed while the world they were played in still exists, so this comes
        // before the base TearDown.
        for (RoadSegment* poSegment : _vecSegments)
            poSegment->Free();
        ShaftFixture::TearDown();
    }
    // A road segment of the fixture row, played on the scroll layer with the level.
    RoadSegment* PlayRoad(unsigned short usRow, int iLevel) {
        SegmentData* poRow = MySegmentDataMgr::GetInstance()->GetData(usRow);
        // The cast is unchecked, so the row must describe a road segment. A failed creation
        // returns null and is not recorded, which keeps null out of the cleanup loop.
        auto* poSegment = static_cast<RoadSegment*>(Segment::Create(poRow));
        if (!poSegment)
            return nullptr;
        _vecSegments.push_back(poSegment);
        poSegment->setPosition(engine::Vec2(0.0f, 1136.0f));
        poSegment->Play(_poScrollLayer, iLevel);
        return poSegment;
    }

    engine::EventListenerCustom* _poLevelListener = nullptr;
    std::vector<int> _vecLevels;
    std::vector<RoadSegment*> _vecSegments;
};

TEST_F(PlatFormTest, PlainPlatformTakesItsPicturesAndABoxAsWideAsTheLast) {
    RoadSegment* poSegment = PlayRoad(11, -2);
    ASSERT_NE(poSegment, nullptr);
    ASSERT_EQ(poSegment->GetPlatForms().size(), 1u);
    WalkArea* poArea = poSegment->GetPlatForms()[0];
    EXPECT_EQ(poArea->getTag(), PlatForm::_TAG);
    engine::Node* poMarker = poArea->getParent();
    EXPECT_EQ(poMarker->getTag(), 1021);
    EXPECT_EQ(poMarker->getLocalZOrder(), 20003);
    EXPECT_EQ(poMarker->getChildrenCount(), 1u);
    EXPECT_EQ(poArea->getChildrenCount(), 2u);
    ASSERT_NE(poArea->getChildByName("left"), nullptr);
    EXPECT_FLOAT_EQ(poArea->getChildByName("left")->getPositionX(), -100.0f);

    engine::PhysicsBody* poBody = poArea->getPhysicsBody();
    ASSERT_NE(poBody, nullptr);
    EXPECT_NEAR(BoxWidth(poBody), 400.0f, 0.01f);
    EXPECT_FALSE(poBody->isDynamic());
    // The masks work as bits: the platform is in category 8, reports contacts with category 2,
    // which is the leader's, and collides with 1, 2 and 4, together 7.
    EXPECT_EQ(poBody->getCategoryBitmask(), 8u);
    EXPECT_EQ(poBody->getContactTestBitmask(), 2u);
    EXPECT_EQ(poBody->getCollisionBitmask(), 7u);
    EXPECT_TRUE(poBody->isEnabled());
    poSegment->Done();
    // Done leaves the body in place but turns it off, so a finished segment cannot hold anything
    // up.
    EXPECT_FALSE(poBody->isEnabled());
}

TEST_F(PlatFormTest, RoleFallingOntoAPlatformStandsOnIt) {
    RoadSegment* poSegment = PlayRoad(11, -2);
    ASSERT_NE(poSegment, nullptr);
    WalkArea* poArea = poSegment->GetPlatForms()[0];
    // The point 17.5 above the platform's origin is taken as its upper surface, in world
    // coordinates.
    engine::Vec2 oTop = poArea->convertToWorldSpace(engine::Vec2(0.0f, 17.5f));
    // A leader-like body: category 2, stands on platforms.
    engine::Node* poRole = engine::Node::create();
    engine::PhysicsBody* poBody = engine::PhysicsBody::createBox(engine::Size(40, 40));
    poBody->setDynamic(true);
    poBody->setCategoryBitmask(2);
    poBody->setCollisionBitmask(8);
    poBody->setContactTestBitmask(8);
    poRole->setPhysicsBody(poBody);
    // The drop starts 60 above the surface. The point is converted because the role becomes a
    // child of the scroll layer and needs a position in that layer's space.
    poRole->setPosition(_poScrollLayer->convertToNodeSpace(oTop + engine::Vec2(0.0f, 60.0f)));
    _poScrollLayer->addChild(poRole);
    // The menu state: physics steps, nothing scrolls.
    Step(120);
    // The body is 40 high, so its centre comes to rest 20 above the surface.
    EXPECT_NEAR(poRole->convertToWorldSpace(engine::Vec2()).y, oTop.y + 20.0f, 2.0f);
}

// A platform's level is the segment's level plus its floor index: 4 + 0 on the left and 4 + 1 on
// the right. The width follows the number of pieces, with three pieces giving 105, or 35 for each.
TEST_F(PlatFormTest, TiltingAndCrumblingPlatformsComeFromTheirMarkers) {
    RoadSegment* poSegment = PlayRoad(12, 4);
    ASSERT_NE(poSegment, nullptr);
    const std::vector<WalkArea*>& rvecAreas = poSegment->GetPlatForms();
    ASSERT_EQ(rvecAreas.size(), 5u);

    auto* poLeft = dynamic_cast<RotatePlatForm*>(rvecAreas[0]);
    ASSERT_NE(poLeft, nullptr);
    EXPECT_TRUE(poLeft->IsLeft());
    EXPECT_EQ(poLeft->GetPieceCount(), 3);
    EXPECT_EQ(poLeft->GetLevel(), 4);
    EXPECT_NEAR(BoxWidth(poLeft->getPhysicsBody()), 105.0f, 0.01f);
    auto* poRight = dynamic_cast<RotatePlatForm*>(rvecAreas[1]);
    ASSERT_NE(poRight, nullptr);
    EXPECT_FALSE(poRight->IsLeft());
    EXPECT_EQ(poRight->GetFloorIndex(), 1);
    EXPECT_EQ(poRight->GetLevel(), 5);
    EXPECT_NEAR(BoxWidth(poRight->getPhysicsBody()), 70.0f, 0.01f);

    // One platform per brick, in draw order; a brick drawn above a built platform never makes
    // that platform a brick.
    const char* aszBricks[] = {"brick1", "brick3", "brick2"};
    for (int i = 0; i < 3; ++i) {
        // The two tilting platforms come first in the list, so the bricks start at index 2. The
        // cast gives null if a marker produced another kind of platform.
        auto* poBrick = dynamic_cast<BricklePlatForm*>(rvecAreas[2 + i]);
        ASSERT_NE(poBrick, nullptr) << i;
        ASSERT_EQ(poBrick->getChildrenCount(), 1u) << i;
        EXPECT_EQ(poBrick->getChildren()[0]->getName(), aszBricks[i]);
        // The brick picture sits at its platform's origin, because the platform itself carries the
        // offset within the group. The second brick shows this with its x of 60.
        EXPECT_EQ(poBrick->getChildren()[0]->getPosition(), engine::Vec2(0.0f, 0.0f));
        EXPECT_EQ(poBrick->getParent()->getTag(), 1051);
        // The body is dynamic so that it can fall later, but with gravity off it hangs in place
        // until then.
        EXPECT_TRUE(poBrick->getPhysicsBody()->isDynamic());
        EXPECT_FALSE(poBrick->getPhysicsBody()->isGravityEnabled());
        EXPECT_EQ(poBrick->getPhysicsBody()->getCategoryBitmask(), 8u);
        EXPECT_TRUE(poBrick->IsArmed());
    }
    EXPECT_FLOAT_EQ(rvecAreas[3]->getPositionX(), 60.0f);
}

TEST_F(PlatFormTest, LandingReportsTheFloorsLevelOnlyWhenItIsDeeper) {
    RoadSegment* poSegment = PlayRoad(12, 10);
    ASSERT_NE(poSegment, nullptr);
    WalkArea* poUpper = poSegment->GetPlatForms()[0];  // floor 0: level 10
    WalkArea* poLower = poSegment->GetPlatForms()[1];  // floor 1: level 11
    // The deeper floor is hit first and raises the level to 11. The upper floor, at 10, and a
    // second landing at 11 are not deeper, so a single event is sent.
    poLower->OnLeaderHit(nullptr);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_iNowLevel, 11);
    poUpper->OnLeaderHit(nullptr);
    poLower->OnLeaderHit(nullptr);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_iNowLevel, 11);
    EXPECT_EQ(_vecLevels, std::vector<int>{11});
}

TEST_F(PlatFormTest, TiltingPlatformsPushTheLeaderWhileItStandsOnThem) {
    RoadSegment* poSegment = PlayRoad(12, 4);
    ASSERT_NE(poSegment, nullptr);
    WalkArea* poLeft = poSegment->GetPlatForms()[0];
    WalkArea* poRight = poSegment->GetPlatForms()[1];
    // Null will do as the leader here, since the recording hooks ignore the role and note the push
    // or the call.
    poLeft->OnLeaderHit(nullptr);
    poRight->OnLeaderHit(nullptr);
    EXPECT_EQ(s_vecPushes, (std::vector<float>{-100.0f, 100.0f}));
    poLeft->OnLeaderLeave(nullptr);
    EXPECT_EQ(s_iLeaves, 1);
    // A plain platform pushes nothing.
    RoadSegment* poPlain = PlayRoad(11, 4);
    poPlain->GetPlatForms()[0]->OnLeaderHit(nullptr);
    poPlain->GetPlatForms()[0]->OnLeaderLeave(nullptr);
    EXPECT_EQ(s_vecPushes.size(), 2u);
    EXPECT_EQ(s_iLeaves, 1);
}

TEST_F(PlatFormTest, TiltingPiecesSpinOnlyWhileTheSegmentIsInPlay) {
    ChangeState(GameState_Start);
    RoadSegment* poSegment = PlayRoad(12, 4);
    ASSERT_NE(poSegment, nullptr);
    engine::Node* poPiece = poSegment->GetPlatForms()[0]->getChildren()[0];
    Step(30);
    float fSpun = poPiece->getRotation();
    // Thirty frames are half a second, so the piece turns at about 100 degrees a second, in the
    // negative direction for a left platform.
    EXPECT_NEAR(fSpun, -50.0f, 2.0f);
    poSegment->Done();
    Step(30);
    EXPECT_FLOAT_EQ(poPiece->getRotation(), fSpun);
    ASSERT_TRUE(poSegment->Play(_poScrollLayer, 6));
    Step(30);
    // Playing again goes on from the angle where the piece stopped and does not turn it back to
    // the start.
    EXPECT_NEAR(poPiece->getRotation(), fSpun - 50.0f, 2.0f);
}

// At 60 frames a second the delay is 90 frames. The checks stand on either side of it, at 45 + 43
// = 88 and at 92. Had the second landing restarted the delay, the fall would come only at 45 + 90
// = 135 and the check at 92 would fail.
TEST_F(PlatFormTest, BrickFallsOnceOneAndAHalfSecondsAfterTheFirstLanding) {
    ChangeState(GameState_Start);
    RoadSegment* poSegment = PlayRoad(12, 4);
    ASSERT_NE(poSegment, nullptr);
    auto* poBrick = static_cast<BricklePlatForm*>(poSegment->GetPlatForms()[2]);
    engine::PhysicsBody* poBody = poBrick->getPhysicsBody();
    // The shaft scrolls meanwhile: heights are taken in the group marker's space.
    float fHomeY = poBrick->GetHomePosition().y;

    poBrick->OnLeaderHit(nullptr);
    EXPECT_FALSE(poBrick->IsArmed());
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_iNowLevel, 4);
    Step(45);
    // A second landing during the delay does not restart it.
    poBrick->OnLeaderHit(nullptr);
    Step(43);
    EXPECT_FALSE(poBody->isGravityEnabled());
    EXPECT_EQ(poBody->getCategoryBitmask(), 8u);
    EXPECT_NEAR(poBrick->getPositionY(), fHomeY, 0.5f);
    Step(4);
    EXPECT_TRUE(poBody->isGravityEnabled());
    // With all three masks at zero the falling brick touches nothing, so neither the leader nor
    // another platform can stop it.
    EXPECT_EQ(poBody->getCategoryBitmask(), 0u);
    EXPECT_EQ(poBody->getContactTestBitmask(), 0u);
    EXPECT_EQ(poBody->getCollisionBitmask(), 0u);
    Step(30);
    EXPECT_LT(poBrick->getPositionY(), fHomeY - 50.0f);

    // Played again: home, solid, armed.
    poSegment->Done();
    ASSERT_TRUE(poSegment->Play(_poScrollLayer, 8));
    // A replay has to undo the whole fall, which means position, masks and the armed state, or the
    // brick would be missing or could not crumble again.
    EXPECT_TRUE(poBrick->IsArmed());
    EXPECT_EQ(poBrick->getPosition(), poBrick->GetHomePosition());
    EXPECT_EQ(poBody->getCategoryBitmask(), 8u);
    EXPECT_EQ(poBody->getCollisionBitmask(), 7u);
    // Half a second more shows that gravity is off again and the brick stays at home.
    Step(30);
    EXPECT_NEAR(poBrick->getPositionY(), fHomeY, 0.5f);
}

TEST_F(PlatFormTest, AFallPendingWhenTheSegmentEndsNeverHappens) {
    ChangeState(GameState_Start);
    RoadSegment* poSegment = PlayRoad(12, 4);
    auto* poBrick = static_cast<BricklePlatForm*>(poSegment->GetPlatForms()[2]);
    poBrick->OnLeaderHit(nullptr);
    // Thirty of the 90 frames have passed when the segment ends. The 120 frames after the replay
    // are more than the remaining 60, and more than a full delay, so a fall that was still pending
    // would show.
    Step(30);
    poSegment->Done();
    ASSERT_TRUE(poSegment->Play(_poScrollLayer, 8));
    Step(120);
    EXPECT_FALSE(poBrick->getPhysicsBody()->isGravityEnabled());
    EXPECT_TRUE(poBrick->IsArmed());
}

TEST_F(PlatFormTest, MarkersWithoutPicturesGiveAPlatformWithoutBodyAndNoBricks) {
    WriteOverride("Segment/Road_Empty.csb", R"({"root": {"children": [
        {"tag": 1010, "position": [0, 0]}, {"tag": 1011, "position": [0, -300]},
        {"tag": 1021, "position": [320, -250]},
        {"tag": 1051, "position": [320, -100]}]}})");
    // The row is a local variable that outlives the segment, which is freed at the end of this
    // test.
    SegmentData oRow;
    oRow.usID = 90;
    oRow.eSegmentType = SegmentType_Road;
    oRow.strPath = "Segment/Road_Empty.csb";
    oRow.UseLevel = 1;
    auto* poSegment = static_cast<RoadSegment*>(Segment::Create(&oRow));
    ASSERT_NE(poSegment, nullptr);
    ASSERT_EQ(poSegment->GetPlatForms().size(), 1u);
    // The box takes its width from the pictures, so a marker without any gets a platform but no
    // body. The brick marker gives nothing at all, as one platform is made per brick.
    EXPECT_EQ(poSegment->GetPlatForms()[0]->getPhysicsBody(), nullptr);
    // Playing must cope with the missing body and still set the level.
    ASSERT_TRUE(poSegment->Play(_poScrollLayer, 3));
    EXPECT_EQ(poSegment->GetPlatForms()[0]->GetLevel(), 3);
    // This segment was not made by PlayRoad, so TearDown does not know it and the test frees it
    // itself.
    poSegment->Free();
}

}  // namespace
