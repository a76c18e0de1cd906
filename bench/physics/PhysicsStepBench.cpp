// The step of a world shaped like the game's, through our physics layer and through plain
// Chipmunk calls on the same bodies, in one run. Prints our time over the plain time per number
// of roles, and the heap allocations our code makes per steady-state step.
//
// The world: a fence and two walls on the scene; on a layer that rises 135/60 points per step,
// 40 platforms on 8 segment nodes, 12 crumbling bricks (dynamic, gravity off), 20 trap sensors
// and N role boxes resting on the platforms under a team node. The layer falls back by 200
// points every 200/2.25 steps so the shaft stays inside the fence.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "bench/support/NewCounter.h"
#include "bench/support/PlainSpace.h"
#include "bench/support/RoleCountReporter.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
// 2.25 points per step; both worlds use the same rise and fall-back, or their times could not be
// compared.
constexpr float kRise = 135.0f / 60.0f;
constexpr float kFallBack = 200.0f;
constexpr int kSettleSteps = 120;

using Masks = PlainMasks;
// The last values pair up with the first ones: the leader's 0x018 holds the platform's 0x008 and
// the wall's 0x010, while the follower's holds 0x008 alone. The wall's 0x102 likewise has the
// leader's 0x002 but not the follower's 0x001.
constexpr Masks kLeader{0x002, 0x0EC, 0x018};
constexpr Masks kFollower{0x001, 0x0A0, 0x008};
constexpr Masks kPlatform{0x008, 0x002, 0x007};
constexpr Masks kWall{0x010, 0x000, 0x102};
constexpr Masks kFence{0x020, 0x107, 0x000};
constexpr Masks kTrap{0x080, 0x007, 0x000};

// Where everything goes, shared by both builds so they simulate the same world.
struct Layout {
    // x and y are the centre of the box, relative to the layer, and w and h its full size.
    struct Box {
        float x, y, w, h;
        Masks masks;
        bool dynamic;
        bool gravity;
        int group;  // index of the carrying segment node, -1 for the team
    };
    std::vector<Box> boxes;

    // Platforms must be added first, because traps and roles look up the platform under them as
    // boxes[0] to boxes[39].
    explicit Layout(int roles) {
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 5; ++column) {
                // Centres 128 apart with a width of 120 leave gaps of 8 between the platforms of a
                // row.
                boxes.push_back({64.0f + 128.0f * column, 60.0f + 100.0f * row, 120, 35, kPlatform,
                                 false, false, row});
            }
        }
        for (int i = 0; i < 12; ++i) {
            // Two rows of six at heights 860 and 930, above the top platform row at 760. Group 8
            // is the ninth segment node, which carries no platforms.
            boxes.push_back({53.0f + 106.0f * (i % 6), 860.0f + 70.0f * (i / 6), 59, 35, kPlatform,
                             true, false, 8});
        }
        for (int i = 0; i < 20; ++i) {
            int platform = i * 2;
            const Box& under = boxes[platform];
            // Half the platform (17.5) plus half the trap (15) sets the trap exactly on the
            // platform's top. The reference is read while the new box is built, before push_back
            // can move the storage, so it must not be used afterwards.
            boxes.push_back({under.x + 40.0f, under.y + 17.5f + 15.0f, 30, 30, kTrap, false, false,
                             under.group});
        }
        for (int i = 0; i < roles; ++i) {
            const Box& under = boxes[i % 40];
            // Each further round of 40 roles shifts by 20 points: role 45 goes to platform 5 at x
            // = 64 - 40 + 20 = 44. At 200 roles each platform holds five boxes 35 wide, which
            // overlap by 15.
            float x = under.x - 40.0f + 20.0f * ((i / 40) % 5);
            // 18 is half a point more than half the role's height, so roles start just above the
            // platform and drop onto it while settling.
            boxes.push_back(
                {x, under.y + 17.5f + 18.0f, 35, 35, i == 0 ? kLeader : kFollower, true, true, -1});
        }
    }
};

// ---- through our layer ----

class EngineWorld {
  public:
    // Framed: the world simulates in the layer's space (PhysicsWorld::setFrameNode).
    EngineWorld(int roles, bool framed) {
        engine::Director& director = engine::Director::getInstance();
        scene_ = engine::Scene::createWithPhysics();
        director.runWithScene(scene_);
        director.mainLoop(0.0f);
        world_ = scene_->getPhysicsWorld();
        // From here the world advances through step() alone, so one benchmark iteration is one
        // physics step.
        world_->setAutoStep(false);
        world_->setGravity({0, -1960});

        addStatic(
            engine::PhysicsBody::createEdgeBox({840, 1336}, engine::kDefaultPhysicsMaterial, 100),
            {320, 568}, kFence, scene_);
        addStatic(engine::PhysicsBody::createEdgeSegment({0, 0}, {0, 1136},
                                                         engine::kDefaultPhysicsMaterial, 100),
                  {-65, 0}, kWall, scene_);
        addStatic(engine::PhysicsBody::createEdgeSegment({0, 0}, {0, 1136},
                                                         engine::kDefaultPhysicsMaterial, 100),
                  {705, 0}, kWall, scene_);

        layer_ = engine::Node::create();
        scene_->addChild(layer_);
        std::vector<engine::Node*> segments;
        // Eight nodes for the platform rows and a ninth for the bricks, matching the group numbers
        // 0 to 8 in Layout.
        for (int i = 0; i < 9; ++i) {
            segments.push_back(engine::Node::create());
            layer_->addChild(segments.back());
        }
        engine::Node* team = engine::Node::create();
        layer_->addChild(team);
        if (framed)
            world_->setFrameNode(layer_);

        for (const Layout::Box& box : Layout(roles).boxes) {
            engine::PhysicsBody* body = engine::PhysicsBody::createBox(
                {box.w, box.h}, engine::PhysicsMaterial(0.1f, 0.0f, box.dynamic ? 0.0f : 0.5f));
            if (box.dynamic) {
                body->setDynamic(true);
                body->setRotationEnable(false);
                body->setGravityEnable(box.gravity);
                // Roles get a fixed mass of 10, while bricks keep the one from their density;
                // RawWorld repeats both by hand.
                if (box.gravity)
                    body->setMass(10.0f);
            }
            addStatic(body, {box.x, box.y}, box.masks, box.group < 0 ? team : segments[box.group]);
        }
        // 120 steps rise 270 points, so settling already includes one fall-back and ends with the
        // layer at 70.
        for (int i = 0; i < kSettleSteps; ++i)
            step();
    }
    ~EngineWorld() { engine::Director::destroyInstance(); }

    // The layer moves before the physics step, as in RawWorld. Subtracting the fall-back keeps the
    // remainder: 198 + 2.25 = 200.25 becomes 0.25, not 0.
    void step() {
        float y = layer_->getPositionY() + kRise;
        layer_->setPositionY(y > kFallBack ? y - kFallBack : y);
        world_->step(kStep);
    }

  private:
    // Despite the name it leaves the body's dynamic setting as it came, and the constructor also
    // passes roles and bricks through it.
    static void addStatic(engine::PhysicsBody* body, const engine::Vec2& place, const Masks& masks,
                          engine::Node* parent) {
        body->setCategoryBitmask(masks.category);
        body->setContactTestBitmask(masks.contact);
        body->setCollisionBitmask(masks.collision);
        engine::Node* node = engine::Node::create();
        node->setPosition(place);
        node->setPhysicsBody(body);
        parent->addChild(node);
    }

    engine::Scene* scene_;
    engine::PhysicsWorld* world_;
    engine::Node* layer_;
};

// ---- through plain Chipmunk ----

void rawNoGravity(cpBody* body, cpVect, cpFloat damping, cpFloat dt) {
    // Replaces the passed gravity with zero but still applies damping, the counterpart of
    // setGravityEnable(false).
    cpBodyUpdateVelocity(body, cpvzero, damping, dt);
}

// Repeats EngineWorld's bodies, settling and layer movement without nodes. A change to one world's
// setup has to be made in the other too, or the ratios compare different work.
class RawWorld {
  public:
    explicit RawWorld(int roles) : space_(cpv(0, -1960)) {
        // The engine's default material on the fence and the walls: restitution and friction 0.5.
        cpBody* fence = space_.addBody(kFence, false, cpv(320, 568));
        // Corners relative to the body's centre, with the first repeated so that four segments
        // close the rectangle. With radius 100 the left side's inner face lies at 320 - 420 + 100
        // = 0.
        cpVect c[5] = {cpv(-420, -668), cpv(420, -668), cpv(420, 668), cpv(-420, 668),
                       cpv(-420, -668)};
        for (int i = 0; i < 4; ++i)
            space_.addShape(cpSegmentShapeNew(fence, c[i], c[i + 1], 100), kFence, 0.5, 0.5);
        for (float x : {-65.0f, 705.0f}) {
            cpBody* wall = space_.addBody(kWall, false, cpv(x, 0));
            space_.addShape(cpSegmentShapeNew(wall, cpv(0, 0), cpv(0, 1136), 100), kWall, 0.5, 0.5);
        }
        for (const Layout::Box& box : Layout(roles).boxes) {
            cpBody* body = space_.addBody(box.masks, box.dynamic, cpv(box.x, box.y));
            // Roles and bricks are listed too, since the team node also rides the layer; the fence
            // and walls are not, so they stay put.
            layerBodies_.push_back(body);
            if (box.dynamic) {
                // The density of 0.1 times the area gives a brick 0.1 * 59 * 35 = 206.5.
                cpFloat mass = box.gravity ? 10.0 : 0.1 * box.w * box.h;
                cpBodySetMass(body, mass);
                // An infinite moment keeps the body from turning, like setRotationEnable(false).
                cpBodySetMoment(body, INFINITY);
                if (!box.gravity)
                    cpBodySetVelocityUpdateFunc(body, rawNoGravity);
            }
            space_.addShape(cpBoxShapeNew(body, box.w, box.h, 0), box.masks, 0.0,
                            box.dynamic ? 0.0 : 0.5);
        }
        for (int i = 0; i < kSettleSteps; ++i)
            step();
    }

    void step() {
        float y = layerY_ + kRise;
        // With no parent node to move, each body takes the layer's change itself: 2.25 normally,
        // -197.75 on the step that falls back.
        float shift = y > kFallBack ? kRise - kFallBack : kRise;
        layerY_ = y > kFallBack ? y - kFallBack : y;
        for (cpBody* body : layerBodies_) {
            cpBodySetPosition(body, cpvadd(cpBodyGetPosition(body), cpv(0, shift)));
        }
        space_.step(kStep);
    }

  private:
    PlainSpace space_;
    std::vector<cpBody*> layerBodies_;
    float layerY_ = 0.0f;
};

void engineStep(benchmark::State& state, bool framed) {
    // The constructor has already settled the world, so neither building nor settling counts as a
    // step.
    EngineWorld world(static_cast<int>(state.range(0)), framed);
    runCountingNew(state, [&world] { world.step(); });
}

void BM_EngineStep(benchmark::State& state) {
    engineStep(state, false);
}

void BM_EngineStepInLayerFrame(benchmark::State& state) {
    engineStep(state, true);
}

void BM_RawChipmunkStep(benchmark::State& state) {
    RawWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.step();
}

// All three benchmarks share these counts, because the reporter matches runs by role count.
void roleCounts(benchmark::internal::Benchmark* bench) {
    for (int roles : {1, 10, 50, 100, 200})
        bench->Arg(roles);
    bench->Unit(benchmark::kMicrosecond);
}

// RatioReporter looks these benchmarks up by name as strings, so renaming one means changing it
// there as well.
BENCHMARK(BM_EngineStep)->Apply(roleCounts);
BENCHMARK(BM_EngineStepInLayerFrame)->Apply(roleCounts);
BENCHMARK(BM_RawChipmunkStep)->Apply(roleCounts);

// Shows the usual table, then the ratio of each engine run to the plain run of the same N.
class RatioReporter : public RoleCountReporter {
  public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%6s %12s %12s %12s %8s %8s %16s\n", "roles", "engine us", "framed us",
                    "chipmunk us", "ratio", "framed", "allocs per step");
        for (const auto& [roles, engine] : runsOf("BM_EngineStep")) {
            const Figures* raw = find("BM_RawChipmunkStep", roles);
            // A filtered run may lack the plain figures; without them there is no ratio, so the
            // row is left out. Missing framed figures print as 0 instead.
            if (!raw)
                continue;
            const Figures* framed = find("BM_EngineStepInLayerFrame", roles);
            double framedTime = framed ? framed->time : 0.0;
            std::printf("%6d %12.2f %12.2f %12.2f %8.3f %8.3f %16.3f\n", roles, engine.time,
                        framedTime, raw->time, engine.time / raw->time, framedTime / raw->time,
                        counter("BM_EngineStep", roles, "allocs_per_step"));
        }
    }
};

}  // namespace

// Replaces the library's ready-made main so that the run can use RatioReporter.
int main(int argc, char** argv) {
    RatioReporter reporter;
    return runBenchmarks(argc, argv, reporter);
}
