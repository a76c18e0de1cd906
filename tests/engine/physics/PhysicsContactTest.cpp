// Contact listeners: veto, begin and separate pairing, disabled bodies, changes made from inside
// a contact callback.
#include "engine/scene/Director.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

constexpr int kRoleTag = 1;
constexpr int kPlatformTag = 2;

class PhysicsContactTest : public PhysicsFixture {
  protected:
    // A leader-like box over a platform-like box; the role falls at 300 points per second.
    void SetUp() override {
        PhysicsFixture::SetUp();
        platform_ = engine::PhysicsBody::createBox(engine::Size(200, 35));
        setMasks(platform_, 0x008, 0x002, 0x007);
        platformNode_ = addBody(platform_, {320, 500}, nullptr, kPlatformTag);
        role_ = dynamicBox();
        setMasks(role_, 0x002, 0x0EC, 0x018);
        role_->setGravityEnable(false);
        role_->setVelocity({0, -300});
        roleNode_ = addBody(role_, {320, 600}, nullptr, kRoleTag);
    }

    static void setMasks(engine::PhysicsBody* body, unsigned category, unsigned contact,
                         unsigned collision) {
        body->setCategoryBitmask(category);
        body->setContactTestBitmask(contact);
        body->setCollisionBitmask(collision);
    }

    engine::EventListenerPhysicsContact* addListener(int priority) {
        auto* listener = engine::EventListenerPhysicsContact::create();
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
            listener, priority);
        return listener;
    }

    engine::PhysicsBody* platform_ = nullptr;
    engine::PhysicsBody* role_ = nullptr;
    engine::Node* platformNode_ = nullptr;
    engine::Node* roleNode_ = nullptr;
};

TEST_F(PhysicsContactTest, BeginNamesBothShapesBodiesAndNodes) {
    bool seen = false;
    addListener(5)->onContactBegin = [&](engine::PhysicsContact& contact) {
        bool roleFirst = contact.getBodyA() == role_;
        engine::PhysicsBody* other = roleFirst ? contact.getBodyB() : contact.getBodyA();
        EXPECT_EQ(other, platform_);
        EXPECT_EQ((roleFirst ? contact.getNodeA() : contact.getNodeB()), roleNode_);
        EXPECT_EQ(contact.getShapeA()->getBody(), contact.getBodyA());
        EXPECT_EQ(contact.getEventCode(), engine::PhysicsContact::EventCode::Begin);
        seen = true;
        return true;
    };
    step(60);
    EXPECT_TRUE(seen);
    EXPECT_EQ(beginsBetween(kRoleTag, kPlatformTag), 1);
    EXPECT_GT(roleNode_->getPositionY(), 517.0f);  // stands on it
}

TEST_F(PhysicsContactTest, AVetoInBeginLetsTheBodiesPassAndSeparateStillFollows) {
    addListener(6)->onContactBegin = [](engine::PhysicsContact&) { return false; };
    step(60);
    EXPECT_LT(roleNode_->getPositionY(), 450.0f);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_TRUE(events_[0].begin);
    EXPECT_FALSE(events_[1].begin);
}

TEST_F(PhysicsContactTest, ListenersRunInPriorityOrderAndAllHearAVetoedBegin) {
    std::vector<int> order;
    addListener(6)->onContactBegin = [&](engine::PhysicsContact&) {
        order.push_back(6);
        return true;
    };
    addListener(2)->onContactBegin = [&](engine::PhysicsContact&) {
        order.push_back(2);
        return false;
    };
    step(20);
    EXPECT_EQ(order, (std::vector<int>{2, 6}));
    EXPECT_EQ(beginsBetween(kRoleTag, kPlatformTag), 1);  // the fixture's listener, priority 4
}

TEST_F(PhysicsContactTest, SeparateComesOnceAfterEachBegin) {
    // Make the platform a trap-like body: touched, never pushing.
    platform_->setCollisionBitmask(0);
    step(60);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_TRUE(events_[0].begin);
    EXPECT_FALSE(events_[1].begin);
    EXPECT_EQ(separatesBetween(kRoleTag, kPlatformTag), 1);
}

TEST_F(PhysicsContactTest, UnreportedPairsNeverSeparate) {
    role_->setContactTestBitmask(0);  // pushes, but reports nothing
    step(60);
    roleNode_->removeFromParent();
    step();
    EXPECT_TRUE(events_.empty());
}

TEST_F(PhysicsContactTest, ADisabledBodyTakesPartInNothing) {
    platform_->setEnabled(false);
    step(60);
    EXPECT_TRUE(events_.empty());
    EXPECT_LT(roleNode_->getPositionY(), 450.0f);

    // Back on, and the role comes down again from above.
    platform_->setEnabled(true);
    roleNode_->setPosition(320, 600);
    step(60);
    EXPECT_EQ(beginsBetween(kRoleTag, kPlatformTag), 1);
    EXPECT_GT(roleNode_->getPositionY(), 517.0f);
}

TEST_F(PhysicsContactTest, DisablingARestingBodyReportsTheSeparation) {
    step(60);
    ASSERT_EQ(beginsBetween(kRoleTag, kPlatformTag), 1);
    platform_->setEnabled(false);
    EXPECT_EQ(separatesBetween(kRoleTag, kPlatformTag), 1);
    role_->setVelocity({0, -300});
    step(30);
    EXPECT_LT(roleNode_->getPositionY(), 450.0f);  // nothing left to stand on
}

TEST_F(PhysicsContactTest, ANodeLeavingWhileTouchingReportsTheSeparationWithItsNode) {
    step(60);
    ASSERT_EQ(beginsBetween(kRoleTag, kPlatformTag), 1);
    roleNode_->removeFromParent();
    EXPECT_EQ(separatesBetween(kRoleTag, kPlatformTag), 1);
    EXPECT_EQ(world_->getAllBodies().size(), 1u);
}

TEST_F(PhysicsContactTest, DisablingInsideBeginTakesEffectAtOnce) {
    addListener(5)->onContactBegin = [this](engine::PhysicsContact&) {
        platform_->setEnabled(false);
        return true;
    };
    step(60);
    EXPECT_LT(roleNode_->getPositionY(), 450.0f);  // not even stopped in the step it touched
    EXPECT_EQ(beginsBetween(kRoleTag, kPlatformTag), 1);
    EXPECT_EQ(separatesBetween(kRoleTag, kPlatformTag), 1);
    EXPECT_EQ(world_->getAllBodies().size(), 2u);
}

TEST_F(PhysicsContactTest, RemovingANodeInsideBeginIsSafe) {
    addListener(5)->onContactBegin = [this](engine::PhysicsContact&) {
        roleNode_->removeFromParent();  // the node goes at once; its body leaves after the step
        return true;
    };
    step(3 * 60);
    EXPECT_EQ(world_->getAllBodies().size(), 1u);
    EXPECT_EQ(beginsBetween(kRoleTag, kPlatformTag), 1);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_FALSE(events_[1].begin);
    // The removed node is gone by then; the platform's side is still named.
    EXPECT_TRUE(events_[1].tagA == kPlatformTag || events_[1].tagB == kPlatformTag);
}

TEST_F(PhysicsContactTest, ReparentingInsideBeginKeepsTheBodyInTheWorld) {
    engine::Node* holder = engine::Node::create();
    holder->setPosition(100, 100);
    scene_->addChild(holder);
    addListener(5)->onContactBegin = [&](engine::PhysicsContact&) {
        roleNode_->retain();
        roleNode_->removeFromParentAndCleanup(false);
        holder->addChild(roleNode_);
        roleNode_->release();
        return false;
    };
    step(30);
    ASSERT_EQ(roleNode_->getParent(), holder);
    EXPECT_EQ(world_->getAllBodies().size(), 2u);
    EXPECT_EQ(role_->getWorld(), world_);
    role_->setVelocity({0, 0});
    roleNode_->setPosition(0, 0);
    step();
    EXPECT_NEAR(role_->getPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(role_->getPosition().y, 100.0f, 1e-3f);
}

TEST_F(PhysicsContactTest, ABodyInTheCornerOfAnEdgeBoxMakesOneContact) {
    constexpr int kFenceTag = 3;
    engine::PhysicsBody* fence = engine::PhysicsBody::createEdgeBox(
        engine::Size(840, 1336), engine::kDefaultPhysicsMaterial, 100);
    setMasks(fence, 0x020, 0x107, 0x000);
    addBody(fence, {320, 568}, nullptr, kFenceTag);
    role_->setVelocity({0, 0});
    roleNode_->setPosition(5, 5);  // over the left and the bottom edge at once
    step(5);
    EXPECT_EQ(beginsBetween(kRoleTag, kFenceTag), 1);
    roleNode_->setPosition(5, 300);  // still on the left edge only
    step(5);
    EXPECT_EQ(beginsBetween(kRoleTag, kFenceTag), 1);
    EXPECT_EQ(separatesBetween(kRoleTag, kFenceTag), 0);
    roleNode_->setPosition(320, 800);
    step(5);
    EXPECT_EQ(separatesBetween(kRoleTag, kFenceTag), 1);
    roleNode_->setPosition(320, 1130);  // the top edge: a new contact
    step(5);
    EXPECT_EQ(beginsBetween(kRoleTag, kFenceTag), 2);
}

TEST_F(PhysicsContactTest, AutomaticSteppingRunsInTheFrameLoopUnlessSwitchedOff) {
    float start = roleNode_->getPositionY();
    stepFrames(5);
    EXPECT_EQ(roleNode_->getPositionY(), start);  // switched off by the fixture
    world_->setAutoStep(true);
    stepFrames(5);
    EXPECT_NEAR(roleNode_->getPositionY(), start - 25.0f, 0.5f);
}

// The game's clock steps the running scene's world from a scheduled update; the frame loop must
// not add its own step on top, on the first frame or any later one.
TEST_F(PhysicsContactTest, AWorldSteppedByHandIsNeverSteppedAgainInTheSameFrame) {
    world_->setAutoStep(true);
    int target = 0;
    engine::Director::getInstance().getScheduler().scheduleUpdate(
        &target, 0, false, [this](float) { world_->step(1.0f / 60.0f); });
    for (int frame = 0; frame < 5; ++frame) {
        float before = roleNode_->getPositionY();
        stepFrames(1);
        EXPECT_NEAR(roleNode_->getPositionY(), before - 5.0f, 0.01f) << "frame " << frame;
    }
    EXPECT_FALSE(world_->isAutoStep());
    engine::Director::getInstance().getScheduler().unscheduleUpdate(&target);
    stepFrames(3);
    EXPECT_NEAR(roleNode_->getPositionY(), 575.0f, 0.01f);  // the hand stopped: so does the world
}

}  // namespace
