// A world that simulates in a scrolling layer's space: what rides on the layer stays still in
// the solver, what stands beside it moves against it, and every place, velocity and contact the
// game reads is what it would be in a world without a frame.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/RefPtr.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class PhysicsFrameTest : public PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        world_->setGravity({0, -1960});
        workFrame_ = engine::Node::create();
        scene_->addChild(workFrame_);
        layer_ = engine::Node::create();
        workFrame_->addChild(layer_);
    }

    engine::Vec2 worldPlace(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    engine::PhysicsBody* platformBox(float width = 200.0f) {
        return engine::PhysicsBody::createBox(engine::Size(width, 35),
                                              engine::PhysicsMaterial(0.1f, 0.0f, 0.0f));
    }

    // A platform on a segment and a role under a team node, both on the layer.
    void buildShaft() {
        engine::Node* segment = engine::Node::create();
        segment->setPosition(0, 200);
        layer_->addChild(segment);
        platformNode_ = addBody(platformBox(), {320, 300}, segment, 1);
        engine::Node* team = engine::Node::create();
        layer_->addChild(team);
        role_ = dynamicBox();
        roleNode_ = addBody(role_, {320, 530}, team, 2);
    }

    void scrollAndStep(float speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            layer_->setPositionY(layer_->getPositionY() + speed / 60.0f);
            step();
        }
    }

    engine::Node* workFrame_ = nullptr;
    engine::Node* layer_ = nullptr;
    engine::Node* platformNode_ = nullptr;
    engine::Node* roleNode_ = nullptr;
    engine::PhysicsBody* role_ = nullptr;
};

TEST_F(PhysicsFrameTest, BodiesReadTheirPlacesInWorldSpaceWhereverTheyHang) {
    world_->setFrameNode(layer_);
    EXPECT_EQ(world_->getFrameNode(), layer_);
    buildShaft();
    engine::Node* wall = addBody(platformBox(20), {600, 400}, nullptr, 3);
    for (int i = 0; i < 30; ++i) {
        scrollAndStep(300.0f, 1);
        for (engine::Node* node : {platformNode_, roleNode_, wall}) {
            engine::Vec2 expected = worldPlace(node);
            ASSERT_NEAR(node->getPhysicsBody()->getPosition().x, expected.x, 1e-3f) << i;
            ASSERT_NEAR(node->getPhysicsBody()->getPosition().y, expected.y, 1e-3f) << i;
        }
    }
    EXPECT_EQ(platformNode_->getPosition(), engine::Vec2(320, 300));  // static: never moved
    EXPECT_EQ(wall->getPosition(), engine::Vec2(600, 400));
    // Gravity is read as it was set, in world space.
    EXPECT_EQ(world_->getGravity(), engine::Vec2(0, -1960));
}

// The resting role stays resting, and falls as it would, with or without the frame.
class FrameScrollTest : public PhysicsFrameTest,
                        public ::testing::WithParamInterface<std::tuple<float, bool>> {};

TEST_P(FrameScrollTest, ARestingRoleStaysRestingWhileTheLayerScrolls) {
    auto [speed, framed] = GetParam();
    if (framed)
        world_->setFrameNode(layer_);
    buildShaft();
    step(120);
    auto height = [this] { return worldPlace(roleNode_).y - worldPlace(platformNode_).y; };
    float rest = height();
    ASSERT_NEAR(rest, 35.0f, 1.0f);
    float lowest = rest, highest = rest, fastest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        scrollAndStep(speed, 1);
        lowest = std::min(lowest, height());
        highest = std::max(highest, height());
        fastest = std::max(fastest, std::fabs(role_->getVelocity().y));
    }
    EXPECT_GT(lowest, rest - 0.5f);
    EXPECT_LT(highest, rest + 0.5f);
    EXPECT_LT(fastest, 20.0f);  // the velocity read is the role's own, not the layer's
}

TEST_P(FrameScrollTest, AFallingRoleFallsAsItWouldOnAStillScreen) {
    auto [speed, framed] = GetParam();
    if (framed)
        world_->setFrameNode(layer_);
    buildShaft();
    roleNode_->setPosition(100, 900);
    step(30);
    float stillDrop = 900.0f - roleNode_->getPositionY();
    role_->setVelocity({0, 0});
    roleNode_->setPosition(100, 900);
    scrollAndStep(speed, 30);
    EXPECT_GT(stillDrop, 200.0f);
    EXPECT_NEAR(900.0f - roleNode_->getPositionY(), stillDrop, 0.05f);
    EXPECT_NEAR(role_->getVelocity().y, -1960.0f * 0.5f, 1.0f);  // half a second of falling
}

// Beside the layer, a falling body is placed again every step as the frame moves, from where
// its node is after the last step.
TEST_P(FrameScrollTest, ABodyBesideTheLayerFallsAsItWouldOnAStillScreen) {
    auto [speed, framed] = GetParam();
    if (framed)
        world_->setFrameNode(layer_);
    engine::PhysicsBody* body = dynamicBox();
    engine::Node* node = addBody(body, {100, 900}, workFrame_);
    step(30);
    float stillDrop = 900.0f - node->getPositionY();
    body->setVelocity({0, 0});
    node->setPosition(100, 900);
    scrollAndStep(speed, 30);
    EXPECT_GT(stillDrop, 200.0f);
    EXPECT_NEAR(900.0f - node->getPositionY(), stillDrop, 0.05f);
    EXPECT_NEAR(body->getPosition().y, node->getPositionY(), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndFrames, FrameScrollTest,
                         ::testing::Combine(::testing::Values(135.0f, 220.0f, 300.0f),
                                            ::testing::Bool()));

// A floor beside the layer (on the scene) moves against the frame: the solver knows its
// velocity, so a role of the layer standing on it rests on it, whichever way the layer
// scrolls, and keeps its place on screen. Only the first step of the scroll, which starts at
// full speed, catches the role unaware: it sinks by that step's motion (pushed up) or is
// carried up and lands again (left behind).
class OutsideFloorTest : public PhysicsFrameTest, public ::testing::WithParamInterface<float> {};

TEST_P(OutsideFloorTest, ARoleOnABodyOutsideTheFrameRestsOnIt) {
    float speed = GetParam();
    world_->setFrameNode(layer_);
    engine::Node* floor = addBody(platformBox(600), {320, 100}, nullptr, 1);
    engine::Node* team = engine::Node::create();
    layer_->addChild(team);
    role_ = dynamicBox();
    roleNode_ = addBody(role_, {320, 140}, team, 2);
    step(120);
    auto height = [&] { return worldPlace(roleNode_).y - worldPlace(floor).y; };
    float rest = height();
    ASSERT_NEAR(rest, 35.0f, 1.0f);
    float lowest = rest;
    for (int i = 0; i < 120; ++i) {
        scrollAndStep(speed, 1);
        lowest = std::min(lowest, height());
    }
    EXPECT_GT(lowest, rest - std::fabs(speed) / 60.0f - 0.1f);
    float highest = rest;
    lowest = rest;
    for (int i = 0; i < 300; ++i) {
        scrollAndStep(speed, 1);
        lowest = std::min(lowest, height());
        highest = std::max(highest, height());
    }
    EXPECT_GT(lowest, rest - 0.1f);   // no sinking
    EXPECT_LT(highest, rest + 0.1f);  // no bounce
    // Its velocity leaves out the layer's motion, as a parent's motion always is: still on
    // screen, it moves against the layer.
    EXPECT_LT(std::fabs(role_->getVelocity().y + speed), 1.0f);
    EXPECT_NEAR(floor->getPhysicsBody()->getPosition().y, 100.0f, 1e-3f);
    EXPECT_EQ(floor->getPhysicsBody()->getVelocity(), engine::Vec2());  // a static body's own
}

INSTANTIATE_TEST_SUITE_P(UpAndDown, OutsideFloorTest, ::testing::Values(300.0f, -300.0f));

// The contacts the game hears: the same pairs on the same steps as without a frame, as a role
// resting on a platform scrolls up into a sensor fence on the scene.
TEST_F(PhysicsFrameTest, ContactsComeOnTheSameStepsAsWithoutAFrame) {
    auto run = [this](bool framed) {
        engine::RefPtr<engine::Node> keep(layer_);
        world_->setFrameNode(framed ? layer_ : nullptr);
        layer_->setPositionY(0);
        buildShaft();
        engine::PhysicsBody* fence = platformBox(640);
        fence->setContactTestBitmask(engine::PhysicsBody::kAllBits);
        fence->setCollisionBitmask(0);
        role_->setContactTestBitmask(engine::PhysicsBody::kAllBits);
        engine::Node* fenceNode = addBody(fence, {320, 1000}, nullptr, 3);
        events_.clear();
        std::vector<int> steps;
        for (int i = 0; i < 240; ++i) {
            std::size_t before = events_.size();
            scrollAndStep(300.0f, 1);
            for (std::size_t k = before; k < events_.size(); ++k)
                steps.push_back(i * (events_[k].begin ? 1 : -1));
        }
        fenceNode->removeFromParent();
        layer_->removeAllChildren();
        return steps;
    };
    std::vector<int> plain = run(false);
    std::vector<int> framed = run(true);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(framed, plain);
}

TEST_F(PhysicsFrameTest, ALargeJumpOfTheFrameIsNoBlow) {
    world_->setFrameNode(layer_);
    buildShaft();
    engine::Node* wall = addBody(platformBox(20), {600, 400}, nullptr, 3);
    step(120);
    float rest = worldPlace(roleNode_).y - worldPlace(platformNode_).y;
    layer_->setPositionY(-5000.0f);  // a run starting again with the layer set back
    step();
    EXPECT_NEAR(wall->getPhysicsBody()->getPosition().y, 400.0f, 1e-3f);
    step(5);
    EXPECT_NEAR(worldPlace(roleNode_).y - worldPlace(platformNode_).y, rest, 0.5f);
    EXPECT_LT(std::fabs(role_->getVelocity().y), 20.0f);
}

TEST_F(PhysicsFrameTest, ChangingTheFrameKeepsEveryBodyWhereItIs) {
    layer_->setPosition(30, 250);
    layer_->setRotation(30.0f);
    buildShaft();
    engine::Node* wall = addBody(platformBox(20), {600, 400}, nullptr, 3);
    step(10);  // the role is falling
    std::vector<engine::Vec2> places, velocities;
    for (engine::Node* node : {platformNode_, roleNode_, wall}) {
        places.push_back(node->getPhysicsBody()->getPosition());
        velocities.push_back(node->getPhysicsBody()->getVelocity());
    }
    for (engine::Node* frame : {layer_, workFrame_, static_cast<engine::Node*>(nullptr)}) {
        world_->setFrameNode(frame);
        int i = 0;
        for (engine::Node* node : {platformNode_, roleNode_, wall}) {
            engine::PhysicsBody* body = node->getPhysicsBody();
            EXPECT_NEAR(body->getPosition().x, places[i].x, 1e-3f) << i;
            EXPECT_NEAR(body->getPosition().y, places[i].y, 1e-3f) << i;
            EXPECT_NEAR(body->getVelocity().x, velocities[i].x, 1e-3f) << i;
            EXPECT_NEAR(body->getVelocity().y, velocities[i].y, 1e-3f) << i;
            ++i;
        }
    }
}

// A turned frame: gravity still pulls down the screen, velocities are read and set in world
// space, and the falling role's node keeps its place under the turned layer.
TEST_F(PhysicsFrameTest, ATurnedFrameKeepsWorldGravityAndVelocities) {
    layer_->setPosition(100, 100);
    layer_->setRotation(90.0f);
    world_->setFrameNode(layer_);
    engine::Node* team = engine::Node::create();
    layer_->addChild(team);
    role_ = dynamicBox();
    roleNode_ = addBody(role_, {0, 0}, team, 2);
    role_->setVelocity({100, 0});
    step(30);
    EXPECT_NEAR(role_->getVelocity().x, 100.0f, 1e-2f);
    EXPECT_NEAR(role_->getVelocity().y, -1960.0f * 0.5f, 1.0f);
    engine::Vec2 place = role_->getPosition();
    EXPECT_NEAR(place.x, 150.0f, 0.1f);
    EXPECT_LT(place.y, 100.0f - 200.0f);
    engine::Vec2 expected = worldPlace(roleNode_);
    EXPECT_NEAR(expected.x, place.x, 1e-2f);
    EXPECT_NEAR(expected.y, place.y, 1e-2f);
}

TEST_F(PhysicsFrameTest, BodiesMovedByHandUnderTheFrameTakeTheirNewPlaces) {
    world_->setFrameNode(layer_);
    buildShaft();
    step(60);
    for (int i = 0; i < 5; ++i) {
        // A platform pushed along the layer (a moving trap) carries on from where it is put.
        platformNode_->setPositionX(platformNode_->getPositionX() + 3.0f);
        scrollAndStep(300.0f, 1);
        engine::Vec2 expected = worldPlace(platformNode_);
        ASSERT_NEAR(platformNode_->getPhysicsBody()->getPosition().x, expected.x, 1e-3f);
        ASSERT_NEAR(platformNode_->getPhysicsBody()->getPosition().y, expected.y, 1e-3f);
    }
    // Leaving and joining again puts a body where its node is now.
    platformNode_->retain();
    engine::Node* segment = platformNode_->getParent();
    platformNode_->removeFromParent();
    platformNode_->setPosition(100, 100);
    layer_->setPositionY(layer_->getPositionY() + 40.0f);
    segment->addChild(platformNode_);
    platformNode_->release();
    EXPECT_NEAR(platformNode_->getPhysicsBody()->getPosition().y, worldPlace(platformNode_).y,
                1e-3f);
    step();
    EXPECT_NEAR(platformNode_->getPhysicsBody()->getPosition().y, worldPlace(platformNode_).y,
                1e-3f);
}

TEST_F(PhysicsFrameTest, ABodyOutOfEveryWorldKeepsItsWorldPlace) {
    layer_->setPositionY(500);
    world_->setFrameNode(layer_);
    buildShaft();
    step(5);
    engine::Vec2 place = role_->getPosition();
    engine::RefPtr<engine::Node> keep(roleNode_);
    roleNode_->removeFromParent();
    EXPECT_EQ(role_->getWorld(), nullptr);
    EXPECT_NEAR(role_->getPosition().x, place.x, 1e-3f);
    EXPECT_NEAR(role_->getPosition().y, place.y, 1e-3f);
}

}  // namespace
