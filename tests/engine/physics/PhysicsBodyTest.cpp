// Body properties, the world's body list and refused input.
#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// NaN fails every ordered comparison, so a size check written as width <= 0 lets it through, while
// infinity passes width > 0. The tests below feed both in to show that refusal covers more than
// the sign.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class PhysicsBodyTest : public PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Has to follow the base SetUp, which is where world_ gets its value. At the default step
        // of 1/60 second this gravity adds about 32.7 points per second of downward speed per
        // step.
        world_->setGravity({0, -1960});
    }
};

struct BadSize {
    const char* name;
    float width;
    float height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BadSize. Without it a failing case would show the struct as raw bytes.
void PrintTo(const BadSize& size, std::ostream* out) {
    *out << size.name;
}

class BadSizeTest : public PhysicsBodyTest, public ::testing::WithParamInterface<BadSize> {};

// Runs once per entry in the Sizes list. The capture is made before the calls, and the count of 2
// stands for one message from createBox and one from createEdgeBox.
TEST_P(BadSizeTest, BoxesAndEdgeBoxesOfNoSizeAreRefusedAndLogged) {
    const BadSize& size = GetParam();
    LogCapture log;
    EXPECT_EQ(engine::PhysicsBody::createBox(engine::Size(size.width, size.height)), nullptr);
    EXPECT_EQ(engine::PhysicsBody::createEdgeBox(engine::Size(size.width, size.height)), nullptr);
    EXPECT_EQ(log.count("physics: refused"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BadSizeTest,
                         ::testing::Values(BadSize{"zero_width", 0, 10},
                                           BadSize{"zero_height", 10, 0},
                                           BadSize{"negative", -5, 10}, BadSize{"nan", kNaN, 10},
                                           BadSize{"infinite", 10, kInf}),
                         [](const ::testing::TestParamInfo<BadSize>& info) {
                             // The name becomes part of the test's name, so it has to be unique in
                             // the list and hold just letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(PhysicsBodyTest, DegenerateEdgesAndBadThicknessAreRefused) {
    LogCapture log;
    // Both ends are the same point, so the segment has no length and no direction.
    EXPECT_EQ(engine::PhysicsBody::createEdgeSegment({5, 5}, {5, 5}), nullptr);
    EXPECT_EQ(engine::PhysicsBody::createEdgeSegment({kNaN, 0}, {5, 5}), nullptr);
    EXPECT_EQ(
        engine::PhysicsBody::createEdgeSegment({0, 0}, {5, 5}, engine::kDefaultPhysicsMaterial, -1),
        nullptr);
    EXPECT_EQ(engine::PhysicsBody::createBox({10, 10}, engine::PhysicsMaterial(kNaN, 0, 0)),
              nullptr);
    EXPECT_EQ(log.count("physics: refused"), 4u);
}

// Chipmunk aborts the program on these, so they must never reach it.
TEST_F(PhysicsBodyTest, MaterialsAndMassesChipmunkCannotTakeAreRefused) {
    LogCapture log;
    EXPECT_EQ(engine::PhysicsBody::createBox({10, 10}, engine::PhysicsMaterial(0.1f, -0.5f, 0)),
              nullptr);
    EXPECT_EQ(engine::PhysicsBody::createEdgeSegment({0, 0}, {5, 5},
                                                     engine::PhysicsMaterial(0.1f, -1.0f, 0)),
              nullptr);
    // Density times area beyond a float.
    EXPECT_EQ(engine::PhysicsBody::createBox({1e20f, 1e20f}), nullptr);
    // The area 100 x 100 = 1e4 times the density 1e38 gives 1e42. A float ends near 3.4e38, so the
    // mass overflows although each factor is finite by itself.
    EXPECT_EQ(engine::PhysicsBody::createBox({100, 100}, engine::PhysicsMaterial(1e38f, 0, 0)),
              nullptr);
    EXPECT_EQ(log.count("physics: refused"), 4u);
}

TEST_F(PhysicsBodyTest, BoxesOfExtremeButValidSizesSimulateWithoutAborting) {
    addBody(engine::PhysicsBody::createBox({200, 20}), {100, 50});
    // A huge box without density, and boxes whose mass or moment vanish in a float.
    const engine::Size sizes[] = {{1e20f, 1e20f}, {1e-20f, 1e-20f}, {1e-25f, 1e-25f}};
    // Paired with sizes by index. The first area overflows a float to infinity, and infinity times
    // density 0 would be NaN. The second gives a mass of about 1e-41, which a float can still
    // barely hold, but a moment far too small for one. The third has an area of 1e-50, so its mass
    // is already zero.
    const float densities[] = {0.0f, 0.1f, 0.1f};
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 3; ++i) {
        engine::PhysicsBody* body =
            engine::PhysicsBody::createBox(sizes[i], engine::PhysicsMaterial(densities[i], 0, 0));
        ASSERT_NE(body, nullptr) << i;
        body->setDynamic(true);
        // Gives the boxes a spin, so that a bad moment of inertia would show up in the rotation
        // checked below.
        body->setAngularVelocity(1.0f);
        nodes.push_back(addBody(body, {150, 100}));
    }
    // Two seconds, long enough for a box to fall the 40 points from y 100 to the floor's top at y
    // 60 and touch it.
    step(120);
    for (engine::Node* node : nodes) {
        EXPECT_TRUE(std::isfinite(node->getPositionX()) && std::isfinite(node->getPositionY()));
        EXPECT_TRUE(std::isfinite(node->getRotation()));
    }
}

// Sets good values first, then tries bad ones, and checks that the good ones are still in place.
TEST_F(PhysicsBodyTest, NonFiniteVelocityMassAndStepsAreRefusedAndTheWorldRunsOn) {
    engine::PhysicsBody* body = dynamicBox();
    engine::Node* node = addBody(body, {320, 600});
    body->setVelocity({10, 20});
    LogCapture log;
    body->setVelocity({kNaN, 0});
    body->setVelocity({0, kInf});
    body->setMass(kNaN);
    body->setMass(-1.0f);
    body->setMass(0.0f);
    world_->step(0.0f);
    world_->step(kNaN);
    world_->step(-1.0f);
    world_->setGravity({kNaN, 0});
    // Two velocities, three masses, three steps and one gravity make nine refusals.
    EXPECT_EQ(log.count("physics: refused"), 9u);
    EXPECT_EQ(body->getVelocity(), engine::Vec2(10, 20));
    EXPECT_EQ(body->getMass(), 10.0f);
    EXPECT_EQ(world_->getGravity(), engine::Vec2(0, -1960));
    EXPECT_EQ(node->getPosition(), engine::Vec2(320, 600));  // no step happened
    // A valid step after the refused ones shows that the world still works and that no NaN got
    // into its state.
    step();
    EXPECT_TRUE(std::isfinite(node->getPositionY()));
}

TEST_F(PhysicsBodyTest, ANodeAtANaNPlaceLeavesItsBodyWhereItWasAndLogsOnce) {
    engine::PhysicsBody* body = dynamicBox();
    body->setGravityEnable(false);
    engine::Node* node = addBody(body, {100, 100});
    // Steps once with a good position, so the body has a known place to stay at when the node's
    // position turns bad.
    step();
    LogCapture log;
    node->setPosition(kNaN, 50);
    // Three steps see the same bad position, yet the count below is one: the message comes once
    // and not per step.
    step(3);
    EXPECT_EQ(log.count("not a number"), 1u);
    EXPECT_NEAR(body->getPosition().x, 100.0f, 1e-3f);
    // A finite position ends the refusal, and the body follows its node again at the next step.
    node->setPosition(200, 50);
    step();
    EXPECT_NEAR(body->getPosition().x, 200.0f, 1e-3f);
}

TEST_F(PhysicsBodyTest, ANodeTurnedByNotANumberLeavesItsBodyAsItWasAndLogsOnce) {
    const float turns[] = {kNaN, kInf, -kInf};
    // Static and dynamic bodies are both tried with the three bad turns, which makes six passes.
    for (bool dynamic : {false, true}) {
        for (float turn : turns) {
            engine::PhysicsBody* body = engine::PhysicsBody::createBox({20, 20});
            body->setDynamic(dynamic);
            body->setGravityEnable(false);
            engine::Node* node = addBody(body, {100, 100});
            step();
            LogCapture log;
            node->setRotation(turn);
            step(3);
            EXPECT_EQ(log.count("not a number"), 1u) << dynamic << " " << turn;
            EXPECT_NEAR(body->getPosition().x, 100.0f, 1e-3f);
            // Rotation and position are both finite again before the step, so the body has to
            // follow the node to x 200.
            node->setRotation(90.0f);
            node->setPosition(200, 100);
            step();
            EXPECT_NEAR(body->getPosition().x, 200.0f, 1e-3f) << dynamic << " " << turn;
            node->removeFromParent();
        }
    }
}

// The geometry a body was made with reads back as given, so a body can be drawn or rebuilt.
TEST_F(PhysicsBodyTest, AShapeTellsTheGeometryItWasMadeWith) {
    // The arguments are density, restitution and friction. Their values differ, so two of them
    // swapped would fail the checks at the end.
    engine::PhysicsMaterial material(2.0f, 0.25f, 0.75f);
    // One row per kind of shape. Fields that a kind has no use for stay at their defaults, and the
    // shape's getters have to return those defaults too.
    struct Case {
        engine::PhysicsBody* body;
        engine::PhysicsShape::Kind kind;
        engine::Size size;
        engine::Vec2 offset;
        float thickness;
        engine::Vec2 a, b;
    };
    const Case cases[] = {
        {engine::PhysicsBody::createBox({30, 40}, material, {5, -5}),
         engine::PhysicsShape::Kind::Box,
         {30, 40},
         {5, -5},
         0.0f,
         {},
         {}},
        {engine::PhysicsBody::createEdgeBox({640, 960}, material, 100.0f, {1, 2}),
         engine::PhysicsShape::Kind::EdgeBox,
         {640, 960},
         {1, 2},
         100.0f,
         {},
         {}},
        {engine::PhysicsBody::createEdgeSegment({0, 0}, {0, 1136}, material, 50.0f),
         engine::PhysicsShape::Kind::EdgeSegment,
         {},
         {},
         50.0f,
         {0, 0},
         {0, 1136}},
    };
    for (const Case& c : cases) {
        // Stops the test before the pointer is used if a create call refused its input.
        ASSERT_NE(c.body, nullptr);
        const engine::PhysicsShape* shape = c.body->getShape();
        EXPECT_EQ(shape->getKind(), c.kind);
        EXPECT_EQ(shape->getSize(), c.size);
        EXPECT_EQ(shape->getOffset(), c.offset);
        EXPECT_EQ(shape->getThickness(), c.thickness);
        EXPECT_EQ(shape->getPointA(), c.a);
        EXPECT_EQ(shape->getPointB(), c.b);
        EXPECT_EQ(c.body->getMaterial().friction, 0.75f);
        EXPECT_EQ(c.body->getMaterial().restitution, 0.25f);
    }
}

TEST_F(PhysicsBodyTest, TheWorldListsItsBodiesInTheOrderTheyJoined) {
    engine::Node* a = addBody(engine::PhysicsBody::createBox({10, 10}), {0, 0});
    engine::Node* b = addBody(engine::PhysicsBody::createBox({10, 10}), {50, 0});
    engine::Node* c = addBody(engine::PhysicsBody::createBox({10, 10}), {100, 0});
    // A live view: it shows every change below without being asked again.
    const engine::PhysicsBodyList bodies = world_->getAllBodies();
    // Walks the list afresh on each call, so the same lambda shows the order after each change.
    auto nodes = [&bodies] {
        std::vector<engine::Node*> listed;
        for (engine::PhysicsBody* body : bodies)
            listed.push_back(body->getNode());
        return listed;
    };
    EXPECT_EQ(nodes(), (std::vector<engine::Node*>{a, b, c}));
    EXPECT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies.front()->getWorld(), world_);

    // Removal drops the parent's reference, which could be the last one. The extra reference keeps
    // the node alive until addChild has taken its own.
    a->retain();
    a->removeFromParent();
    EXPECT_EQ(a->getPhysicsBody()->getWorld(), nullptr);
    scene_->addChild(a);  // joins again, at the end
    a->release();
    EXPECT_EQ(nodes(), (std::vector<engine::Node*>{b, c, a}));
    EXPECT_EQ(bodies.back()->getNode(), a);

    // A body set on a node that is already on stage joins at once; replacing it leaves.
    b->setPhysicsBody(engine::PhysicsBody::createBox({5, 5}));
    EXPECT_EQ(nodes(), (std::vector<engine::Node*>{c, a, b}));
    // Setting null takes the old body out of the world while the node itself stays in the scene.
    c->setPhysicsBody(nullptr);
    EXPECT_EQ(nodes(), (std::vector<engine::Node*>{a, b}));
    EXPECT_EQ(bodies.size(), 2u);
}

// Bodies leaving in any order, some joining again, leave the rest in the order they joined.
TEST_F(PhysicsBodyTest, BodiesLeavingInAnyOrderKeepTheRestInJoiningOrder) {
    struct Case {
        const char* what;
        std::vector<int> leaving;  // indices of the nodes, in the order they leave
    };
    const Case cases[] = {
        {"oldest first", {0, 1, 2, 3, 4}},        {"newest first", {7, 6, 5, 4}},
        {"from the middle out", {4, 3, 5, 2, 6}}, {"every other one", {1, 3, 5, 7}},
        {"all", {2, 0, 7, 1, 6, 3, 5, 4}},
    };
    // Keeps a plain vector beside the world's list, makes the same changes to both and compares
    // them. For "oldest first", 0 and 1 leave, 1 rejoins at the end, then 2, 3 and 4 leave, which
    // gives 5, 6, 7, 1.
    for (const Case& c : cases) {
        std::vector<engine::RefPtr<engine::Node>> nodes;
        for (int i = 0; i < 8; ++i) {
            // The RefPtr keeps a node alive while it is off stage, since it is used again after
            // its removal.
            nodes.emplace_back(addBody(engine::PhysicsBody::createBox({10, 10}), {20.0f * i, 0}));
        }
        std::vector<engine::Node*> expected;
        for (auto& node : nodes)
            expected.push_back(node.get());
        for (std::size_t k = 0; k < c.leaving.size(); ++k) {
            engine::Node* leaving = nodes[c.leaving[k]].get();
            leaving->removeFromParent();
            // The find has to succeed, because erasing end() is undefined. It does, as no case
            // lists an index twice.
            expected.erase(std::find(expected.begin(), expected.end(), leaving));
            // This is the second node to leave. In the "all" case that is node 0, so the list ends
            // with node 0 alone and not empty.
            if (k == 1) {  // one comes back at once and joins at the end
                scene_->addChild(leaving);
                expected.push_back(leaving);
            }
        }
        std::vector<engine::Node*> listed;
        for (engine::PhysicsBody* body : world_->getAllBodies())
            listed.push_back(body->getNode());
        EXPECT_EQ(listed, expected) << c.what;
        // Clears the world, so that the next case starts from an empty list.
        for (auto& node : nodes)
            node->removeFromParent();
        EXPECT_TRUE(world_->getAllBodies().empty()) << c.what;
    }
}

// A body taken off stage while the solver is still pushing it out of an overlap, put back
// elsewhere, moves exactly as a new body does: it keeps nothing of the last step's correction.
TEST_F(PhysicsBodyTest, ABodyJoiningAgainStartsWithoutTheLastStepsCorrection) {
    addBody(engine::PhysicsBody::createBox({400, 40}), {200, 100});
    engine::PhysicsBody* sunk = dynamicBox();
    // 10 points into the floor's top (120).
    engine::Node* sunkNode = addBody(sunk, {200, 127.5f});
    // One step is enough for the solver to start a correction, and too few to finish pushing the
    // box out.
    step();
    sunkNode->retain();
    sunkNode->removeFromParent();
    // Clears the speed gained in that step, so that both boxes start from rest.
    sunk->setVelocity({0, 0});
    sunkNode->setPosition(600, 800);
    scene_->addChild(sunkNode);
    sunkNode->release();
    engine::Node* freshNode = addBody(dynamicBox(), {900, 800});
    for (int i = 0; i < 5; ++i) {
        step();
        // Exact equality is meant here: both boxes go through the same arithmetic, so the smallest
        // leftover correction would show as a difference.
        ASSERT_EQ(sunkNode->getPositionY(), freshNode->getPositionY()) << i;
        ASSERT_EQ(sunkNode->getPositionX() - 600.0f, freshNode->getPositionX() - 900.0f) << i;
    }
}

TEST_F(PhysicsBodyTest, GravityCanBeSwitchedOffPerBody) {
    engine::PhysicsBody* falling = dynamicBox();
    engine::PhysicsBody* floating = dynamicBox();
    floating->setGravityEnable(false);
    engine::Node* fallingNode = addBody(falling, {100, 800});
    engine::Node* floatingNode = addBody(floating, {300, 800});
    // Half a second of free fall is about 245 points, which takes the falling box from 800 to
    // roughly 555.
    step(30);
    EXPECT_LT(fallingNode->getPositionY(), 600.0f);
    EXPECT_EQ(floatingNode->getPositionY(), 800.0f);
    floating->setGravityEnable(true);
    step(5);
    EXPECT_LT(floatingNode->getPositionY(), 800.0f);
}

TEST_F(PhysicsBodyTest, AStaticBodyTurnedDynamicStartsWithItsVelocityAndMass) {
    engine::PhysicsBody* body = engine::PhysicsBody::createBox({59, 35});
    EXPECT_FALSE(body->isDynamic());
    EXPECT_NEAR(body->getMass(), 0.1f * 59 * 35, 1e-2f);  // density times area
    // Set while the body is static, where it moves nothing. It is kept and takes effect once the
    // body turns dynamic.
    body->setVelocity({60, 0});
    engine::Node* node = addBody(body, {100, 500});
    step(10);
    EXPECT_EQ(node->getPosition(), engine::Vec2(100, 500));  // static bodies never move
    body->setDynamic(true);
    body->setGravityEnable(false);
    // One second at 60 points per second carries the node from x 100 to 160.
    step(60);
    EXPECT_NEAR(node->getPositionX(), 160.0f, 0.5f);
}

TEST_F(PhysicsBodyTest, RotationLockAndSpinLimitKeepABoxUpright) {
    // A box dropped on the corner of a ledge would tip over unless rotation is locked.
    addBody(engine::PhysicsBody::createBox({100, 20}), {100, 400});
    engine::PhysicsBody* locked = dynamicBox(40);
    // The ledge ends at x 150 and the box's centre is at 155, so its weight lies beyond the edge.
    engine::Node* lockedNode = addBody(locked, {155, 450});
    step(60);
    EXPECT_EQ(lockedNode->getRotation(), 0.0f);

    // Not made with dynamicBox, which locks rotation: here the spin limit alone has to hold the
    // box upright. The layout is the one above, moved 300 points to the right.
    engine::PhysicsBody* free = engine::PhysicsBody::createBox({40, 40});
    free->setDynamic(true);
    free->setAngularVelocityLimit(0.0f);
    engine::Node* freeNode = addBody(free, {455, 450});
    addBody(engine::PhysicsBody::createBox({100, 20}), {400, 400});
    step(60);
    EXPECT_NEAR(freeNode->getRotation(), 0.0f, 1e-3f);
    // Infinity is a valid limit and means no limit, unlike for velocity, where it is refused.
    free->setAngularVelocityLimit(kInf);
    free->setAngularVelocity(2.0f);
    step(10);
    EXPECT_GT(std::fabs(freeNode->getRotation()), 1.0f);
}

TEST_F(PhysicsBodyTest, ASceneWithoutAWorldLeavesBodiesInert) {
    engine::Scene* plain = engine::Scene::create();
    EXPECT_EQ(plain->getPhysicsWorld(), nullptr);
    engine::Node* node = engine::Node::create();
    node->setPhysicsBody(dynamicBox());
    plain->addChild(node);
    // Replaces the fixture's scene, which world_ belongs to, so the test goes on with stepFrames
    // and not with step.
    engine::Director::getInstance().replaceScene(plain);
    stepFrames(3);
    EXPECT_EQ(node->getPhysicsBody()->getWorld(), nullptr);
}

}  // namespace
