// Bodies and nodes stay together, also while the layer that carries them scrolls.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/Director.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

// Hangs everything on one layer under the scene, so moving that layer moves all the bodies' nodes
// without touching their own positions. The node and body pointers own nothing; the scene tree
// keeps them alive.
class PhysicsPlacementTest : public PhysicsFixture {
  protected:
    // The base set-up must run first: the world and the scene used here come from it.
    void SetUp() override {
        PhysicsFixture::SetUp();
        world_->setGravity({0, -1960});
        layer_ = engine::Node::create();
        scene_->addChild(layer_);
    }

    // A node's position is in its parent's space, so the parent does the conversion. The node must
    // have a parent.
    engine::Vec2 worldPlace(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // A platform on a segment node and a role under a team node, both on the layer, the way
    // the game hangs them.
    void buildShaft() {
        engine::Node* segment = engine::Node::create();
        segment->setPosition(0, 200);
        layer_->addChild(segment);
        engine::PhysicsBody* platform = engine::PhysicsBody::createBox(
            engine::Size(200, 35), engine::PhysicsMaterial(0.1f, 0.0f, 0.0f));
        // In world space the platform is at 200 + 300 = 500 and the role at 530. That is near the
        // resting height of 35 but not on it, so tests that need rest must step first.
        platformNode_ = addBody(platform, {320, 300}, segment);
        engine::Node* team = engine::Node::create();
        layer_->addChild(team);
        role_ = dynamicBox();
        roleNode_ = addBody(role_, {320, 530}, team);
    }

    // Speed is in points per second: 300 moves the layer 5 points a step. The layer moves before
    // the step, so that step already has to deal with the new place.
    void scrollAndStep(float speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            layer_->setPositionY(layer_->getPositionY() + speed / 60.0f);
            step();
        }
    }

    // Both places are taken in world space, so the layer's scroll cancels out and only movement
    // between the two remains.
    float heightAbovePlatform() { return worldPlace(roleNode_).y - worldPlace(platformNode_).y; }

    engine::Node* layer_ = nullptr;
    engine::Node* platformNode_ = nullptr;
    engine::Node* roleNode_ = nullptr;
    engine::PhysicsBody* role_ = nullptr;
};

// Only the layer moves, while the node and its nearer parents keep their positions. The body
// starts at 10 + 5, 20 + 5 = (15, 25) and must be at y 47.5 after ten moves of 2.25.
TEST_F(PhysicsPlacementTest, AStaticBodyTwoLevelsBelowAMovingParentRidesWithIt) {
    engine::Node* segment = engine::Node::create();
    layer_->addChild(segment);
    engine::Node* part = engine::Node::create();
    part->setPosition(10, 20);
    segment->addChild(part);
    engine::Node* node =
        addBody(engine::PhysicsBody::createBox(engine::Size(20, 20)), {5, 5}, part);
    for (int i = 0; i < 10; ++i) {
        layer_->setPositionY(layer_->getPositionY() + 2.25f);
        step();
        engine::Vec2 expected = worldPlace(node);
        engine::Vec2 actual = node->getPhysicsBody()->getPosition();
        ASSERT_NEAR(actual.x, expected.x, 1e-3f);
        ASSERT_NEAR(actual.y, expected.y, 1e-3f);
    }
    EXPECT_EQ(node->getPosition(), engine::Vec2(5, 5));  // a static body never moves its node
}

// Each body has a parent of its own at a different place, so one parent's transform can't serve
// for another. The last starts at (150, 299) and ends at y 305.75.
TEST_F(PhysicsPlacementTest, BodiesUnderManyDifferentParentsAllRide) {
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 150; ++i) {
        engine::Node* segment = engine::Node::create();
        segment->setPosition(static_cast<float>(i), static_cast<float>(2 * i));
        layer_->addChild(segment);
        nodes.push_back(
            addBody(engine::PhysicsBody::createBox(engine::Size(5, 5)), {1, 1}, segment));
    }
    // Repeated rounds catch a place that is right once and then goes stale.
    for (int round = 0; round < 3; ++round) {
        layer_->setPositionY(layer_->getPositionY() + 2.25f);
        step();
        for (engine::Node* node : nodes) {
            engine::Vec2 expected = worldPlace(node);
            ASSERT_NEAR(node->getPhysicsBody()->getPosition().x, expected.x, 1e-3f);
            ASSERT_NEAR(node->getPhysicsBody()->getPosition().y, expected.y, 1e-3f);
        }
    }
}

TEST_F(PhysicsPlacementTest, ABodyUnderARotatedScaledParentTakesTheNodesWorldPlace) {
    engine::Node* arm = engine::Node::create();
    arm->setPosition(300, 400);
    arm->setRotation(90.0f);
    arm->setScale(2.0f);
    layer_->addChild(arm);
    engine::Node* node =
        addBody(engine::PhysicsBody::createBox(engine::Size(10, 10)), {10, 0}, arm);
    step();
    // The offset (10, 0) doubles to (20, 0), turns to (0, -20) and lands at (300, 380). The fixed
    // numbers below keep the check from resting on the conversion alone.
    engine::Vec2 expected = worldPlace(node);
    EXPECT_NEAR(node->getPhysicsBody()->getPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(node->getPhysicsBody()->getPosition().y, expected.y, 1e-3f);
    EXPECT_NEAR(expected.x, 300.0f, 1e-3f);  // clockwise quarter turn: +x points down
    EXPECT_NEAR(expected.y, 380.0f, 1e-3f);
}

// The half-size holder makes the node's own drop twice the body's: a body 10 points lower puts its
// node 20 lower.
TEST_F(PhysicsPlacementTest, ADynamicBodysNodeTakesTheBodysPlaceInItsParentsSpace) {
    engine::Node* holder = engine::Node::create();
    holder->setPosition(100, 200);
    holder->setScale(0.5f);
    layer_->addChild(holder);
    engine::PhysicsBody* body = dynamicBox();
    engine::Node* node = addBody(body, {40, 40}, holder);
    step(10);
    engine::Vec2 local = holder->convertToNodeSpace(body->getPosition());
    EXPECT_NEAR(node->getPositionX(), local.x, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), local.y, 1e-3f);
    EXPECT_LT(node->getPositionY(), 40.0f);  // fell
}

TEST_F(PhysicsPlacementTest, ADynamicBodyUnderAParentScaledToNothingLeavesItsNodeAlone) {
    engine::Node* holder = engine::Node::create();
    holder->setPosition(100, 200);
    layer_->addChild(holder);
    engine::PhysicsBody* body = dynamicBox();
    engine::Node* node = addBody(body, {40, 40}, holder);
    step();
    engine::Vec2 before = node->getPosition();
    // A scale of zero has no inverse, so no place in the holder's space matches the body's, and
    // the node must keep the one it had.
    holder->setScale(0.0f);
    step(5);
    EXPECT_EQ(node->getPosition(), before);
    holder->setScale(1.0f);
    step();
    EXPECT_NEAR(body->getPosition().x, 100.0f + before.x, 1e-3f);
    EXPECT_LT(body->getPosition().y, 200.0f + before.y);  // falls on from the node's place
    // Gravity adds about 33 points per second each step, so even after seven steps of gained speed
    // one step moves under 4 points. The bound of 5 would not hold if the fall during the hidden
    // steps were added on.
    EXPECT_GT(body->getPosition().y, 200.0f + before.y - 5.0f);
}

// Nodes follow exactly the bodies that are dynamic now: switched either way in or out of a
// step, leaving the stage and coming back, and resting in between.
TEST_F(PhysicsPlacementTest, ANodeFollowsItsBodyExactlyWhileTheBodyIsDynamic) {
    buildShaft();
    step(60);  // landed on the platform: at rest
    engine::Vec2 rest = roleNode_->getPosition();
    step(5);
    EXPECT_NEAR(roleNode_->getPositionY(), rest.y, 0.5f);

    // Takes the floor away from a role at rest: it has to start falling again although nothing
    // touched the role itself.
    platformNode_->setPositionY(platformNode_->getPositionY() - 100.0f);
    step(5);
    EXPECT_LT(roleNode_->getPositionY(), rest.y);  // falls after its floor
    // Switched between steps here; the listener further down does the same inside one.
    role_->setDynamic(false);
    engine::Vec2 held = roleNode_->getPosition();
    step(10);
    EXPECT_EQ(roleNode_->getPosition(), held);
    role_->setDynamic(true);
    step(5);
    EXPECT_LT(roleNode_->getPositionY(), held.y);

    // Switched inside a step, from a contact listener: static from then on, dynamic again
    // by hand.
    engine::PhysicsBody* brick = dynamicBox();
    brick->setGravityEnable(false);
    // A contact is heard only if both bodies ask for it, so the brick and the role each get the
    // mask.
    brick->setContactTestBitmask(engine::PhysicsBody::kAllBits);
    role_->setContactTestBitmask(engine::PhysicsBody::kAllBits);
    platformNode_->setPositionX(-1000.0f);  // out of the way: the role falls onto the brick
    // Placed 150 below the role, which leaves about 115 points between the two 35-point boxes to
    // fall through.
    engine::Node* brickNode = addBody(brick, worldPlace(roleNode_) + engine::Vec2(0, -150));
    auto* stopper = engine::EventListenerPhysicsContact::create();
    stopper->onContactBegin = [this](engine::PhysicsContact&) {
        role_->setDynamic(false);
        return true;
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(stopper,
                                                                                           1);
    // Stops at the step that made the switch, or gives up after two seconds.
    for (int i = 0; i < 120 && role_->isDynamic(); ++i)
        step();
    // Without this, a role that never met the brick would make the checks below meaningless.
    ASSERT_FALSE(role_->isDynamic());
    // The listener holds a pointer to this test and belongs to no node, so it is taken off by
    // hand.
    engine::Director::getInstance().getEventDispatcher().removeEventListener(stopper);
    held = roleNode_->getPosition();
    step(10);
    EXPECT_EQ(roleNode_->getPosition(), held);
    // The brick stayed dynamic, so its node must still follow it after the other body was switched
    // in the same step.
    EXPECT_NEAR(worldPlace(brickNode).x, brick->getPosition().x, 1e-3f);
    EXPECT_NEAR(worldPlace(brickNode).y, brick->getPosition().y, 1e-3f);

    // Off the stage and back: it follows again.
    roleNode_->retain();
    // Read before the removal, after which the node has no parent to ask. The retain above keeps
    // the node and its body alive in between.
    engine::Node* team = roleNode_->getParent();
    roleNode_->removeFromParent();
    role_->setDynamic(true);
    team->addChild(roleNode_);
    roleNode_->release();
    // Moved 200 to the side, clear of the brick, so that nothing holds up the fall.
    roleNode_->setPosition(held + engine::Vec2(200, 0));
    step(5);
    EXPECT_LT(roleNode_->getPositionY(), held.y);
    EXPECT_NEAR(worldPlace(roleNode_).x, role_->getPosition().x, 1e-3f);
}

TEST_F(PhysicsPlacementTest, MovingANodeByHandMovesItsBodyBeforeTheNextStep) {
    buildShaft();
    roleNode_->setPosition(100, 900);
    role_->setVelocity({0, 0});
    step();
    EXPECT_NEAR(role_->getPosition().x, 100.0f, 1e-3f);
    // One step from rest falls 1960 / 3600, about 0.54 points, which fits the tolerance of 1.
    EXPECT_NEAR(role_->getPosition().y, 900.0f, 1.0f);  // one step of falling at most
}

class ScrollSpeedTest : public PhysicsPlacementTest, public ::testing::WithParamInterface<float> {};

TEST_P(ScrollSpeedTest, ARestingRoleStaysRestingWhileTheLayerScrolls) {
    buildShaft();
    step(120);  // land and settle on the still layer
    float rest = heightAbovePlatform();
    ASSERT_NEAR(rest, 35.0f, 1.0f);

    float lowest = rest, highest = rest, fastest = 0.0f;
    // Ten seconds, measured after every step, since a brief sink or bounce could be gone by the
    // end.
    for (int i = 0; i < 600; ++i) {
        scrollAndStep(GetParam(), 1);
        float height = heightAbovePlatform();
        lowest = std::min(lowest, height);
        highest = std::max(highest, height);
        fastest = std::max(fastest, std::fabs(role_->getVelocity().y));
    }
    EXPECT_GT(lowest, rest - 0.5f);   // no sinking
    EXPECT_LT(highest, rest + 0.5f);  // no bounce
    // Even the slowest scroll, 135, is far above 20, so a velocity that took in the layer's motion
    // would fail here.
    EXPECT_LT(fastest, 20.0f);        // no jitter
}

INSTANTIATE_TEST_SUITE_P(From135To300, ScrollSpeedTest, ::testing::Values(135.0f, 220.0f, 300.0f));

TEST_F(PhysicsPlacementTest, AFallingRoleFallsAsItWouldOnAStillScreen) {
    buildShaft();
    roleNode_->setPosition(100, 900);  // beside the platform
    step(30);
    float stillDrop = 900.0f - roleNode_->getPositionY();

    // Clears the speed of the first fall, about 980 points per second, so both falls start alike.
    role_->setVelocity({0, 0});
    roleNode_->setPosition(100, 900);
    scrollAndStep(300.0f, 30);
    float scrollingDrop = 900.0f - roleNode_->getPositionY();

    // Half a second of falling is about 250 points. This rules out two equal drops of a role that
    // never fell.
    EXPECT_GT(stillDrop, 200.0f);
    // The layer rises 150 points meanwhile, and none of that may show in the drop.
    EXPECT_NEAR(scrollingDrop, stillDrop, 0.05f);
}

}  // namespace
