// The team step: the team controller's update (the leader steered and recording its path, the
// followers replaying it) plus the physics step with a screen full of platforms, driven by the
// game's own clock, against the plain Chipmunk step of the same bodies. Prints both times per
// number of roles and the heap allocations the game step makes.
//
// The world: the fence and the two side walls; seven floors of three platforms each on the
// scroll layer; the team on the bottom floor, the leader walking a zig-zag between the bounds.
// The shaft stands still (the shaft's own benchmark measures scrolling), so the team never
// leaves the screen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Frame/MyTimeMgr.h"
#include "Classes/Team/BodyMask.h"
#include "Classes/Team/MyControlMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "Classes/World/WalkArea.h"
#include "bench/support/NewCounter.h"
#include "bench/support/PlainSpace.h"
#include "bench/support/RoleCountReporter.h"
#include "engine/physics/PhysicsBody.h"
#include "tools/common/GameStage.h"
#include "tools/common/StandInFigures.h"

namespace {

constexpr float kStep = MySetUp::_TIME_SPEED;
constexpr int kSettleSteps = 240;
constexpr float kFloorTop = 100.0f;

// A body of the world as both builds make it, in world space.
struct BoxDef {
    float x, y, w, h;
    BodyKind kind;
};

// The platforms: seven floors of three, the bottom one under the team.
std::vector<BoxDef> Platforms() {
    std::vector<BoxDef> boxes;
    for (int row = 0; row < 7; ++row) {
        float top = kFloorTop + 150.0f * row;
        for (int column = 0; column < 3; ++column)
            boxes.push_back(
                {110.0f + 220.0f * column, top - 17.5f, 220.0f, 35.0f, BodyKind_WalkArea});
    }
    return boxes;
}

// ---- through the game ----

class GameWorld {
  public:
    explicit GameWorld(int roles) {
        GameStageOptions options;
        options.strName = "team-bench";
        options.strResourceRoot = CRYPTRAIL_RESOURCE_DIR;
        options.bTeam = true;
        options.bAllTables = false;
        stage_ = std::make_unique<GameStage>(options);
        figures_ = std::make_unique<StandInFigures>();
        PlayAreaOptions playArea;
        playArea.oGravity = engine::Vec2(0, -1960);
        playArea.eBounds = PlayAreaOptions::Bounds_OnScene;
        stage_->BuildPlayArea(playArea);

        engine::Node* layer = stage_->GetScrollLayer();
        for (const BoxDef& box : Platforms()) {
            engine::Node* marker = engine::Node::create();
            marker->setPosition(box.x, box.y);
            engine::Node* picture = engine::Node::create();
            picture->setContentSize({box.w, box.h});
            marker->addChild(picture);
            layer->addChild(marker);
            if (WalkArea* area = WalkArea::CreatePlatForm(marker, 0))
                area->Play(0);
        }
        controler_ = MyRoleControler::create();
        layer->addChild(controler_);
        MyPlayerDataMgr::GetInstance()->_iLastSelRoleID = 1;
        MyGameStateMgr::GetInstance()->ChangGameState(GameState_Wait);
        MyGameStateMgr::GetInstance()->ChangGameState(GameState_Start);
        MySpeedMgr::GetInstance()->_usSpeed = 0;
        for (int i = 0; i < kSettleSteps; ++i) {
            // Roles join one every few steps, as partners do, so they land in file.
            if (i % 2 == 0 && static_cast<int>(controler_->GetTeam().size()) < roles) {
                controler_->AddRole(static_cast<unsigned short>(1 + i / 2 % 40));
            }
            step();
        }
        while (static_cast<int>(controler_->GetTeam().size()) < roles) {
            controler_->AddRole(static_cast<unsigned short>(1 + controler_->GetTeam().size() % 40));
            step();
        }
        for (int i = 0; i < kSettleSteps; ++i)
            step();
    }

    // One game step: steering, the team update and the physics step, as the clock runs them.
    void step() {
        ++frame_;
        ControlType control = (frame_ / 150) % 2 == 0 ? ControlType_Right : ControlType_Left;
        MyControlMgr::GetInstance()->UpdateControl(control);
        MyTimeMgr::GetInstance()->Update(kStep);
    }
    std::size_t teamSize() const { return controler_->GetTeam().size(); }
    // The bodies as they stand now, in world space, for the plain build.
    std::vector<BoxDef> roleBoxes() const {
        std::vector<BoxDef> boxes;
        for (Role* role : controler_->GetTeam()) {
            engine::Vec2 place = role->getPhysicsBody()->getPosition();
            const engine::Size& size = role->GetRoleData()->oSize;
            boxes.push_back(
                {place.x, place.y, size.width, size.height,
                 role == controler_->GetLeader() ? BodyKind_Leader : BodyKind_Follower});
        }
        return boxes;
    }

  private:
    // Made after the stage's role table, removed after the stage.
    std::unique_ptr<StandInFigures> figures_;
    std::unique_ptr<GameStage> stage_;
    MyRoleControler* controler_ = nullptr;
    int frame_ = 0;
};

// ---- through plain Chipmunk ----

PlainMasks plainMasks(BodyKind kind) {
    const BodyMask& mask = BodyMask::Of(kind);
    return {mask.uCategory, mask.uContact, mask.uCollision};
}

class RawWorld {
  public:
    explicit RawWorld(const std::vector<BoxDef>& roles) : space_(cpv(0, -1960)) {
        PlainMasks fenceMasks = plainMasks(BodyKind_DeadLine);
        cpBody* fence = space_.addBody(fenceMasks, false, cpv(320, 568));
        cpVect c[5] = {cpv(-420, -668), cpv(420, -668), cpv(420, 668), cpv(-420, 668),
                       cpv(-420, -668)};
        for (int i = 0; i < 4; ++i)
            space_.addShape(cpSegmentShapeNew(fence, c[i], c[i + 1], 100), fenceMasks, 0.0, 0.5);
        PlainMasks wallMasks = plainMasks(BodyKind_SideWall);
        for (float x : {-65.0f, 705.0f}) {
            cpBody* wall = space_.addBody(wallMasks, false, cpv(x, 0));
            space_.addShape(cpSegmentShapeNew(wall, cpv(0, 0), cpv(0, 1136), 100), wallMasks, 0.0,
                            0.5);
        }
        for (const BoxDef& box : Platforms()) {
            cpBody* body = space_.addBody(plainMasks(box.kind), false, cpv(box.x, box.y));
            space_.addShape(cpBoxShapeNew(body, box.w, box.h, 0), plainMasks(box.kind), 0.0, 0.0);
        }
        for (const BoxDef& box : roles) {
            cpBody* body = space_.addBody(plainMasks(box.kind), true, cpv(box.x, box.y));
            cpBodySetMass(body, 10.0);
            cpBodySetMoment(body, INFINITY);
            space_.addShape(cpBoxShapeNew(body, box.w, box.h, 0), plainMasks(box.kind), 0.0, 0.0);
        }
        for (int i = 0; i < kSettleSteps; ++i)
            space_.step(kStep);
    }
    void step() { space_.step(kStep); }

  private:
    PlainSpace space_;
};

std::map<int, std::vector<BoxDef>> settledRoles;

void BM_TeamStep(benchmark::State& state) {
    int roles = static_cast<int>(state.range(0));
    GameWorld world(roles);
    settledRoles[roles] = world.roleBoxes();
    runCountingNew(state, [&world] { world.step(); });
    state.counters["team"] = static_cast<double>(world.teamSize());
}

void BM_RawChipmunkStep(benchmark::State& state) {
    int roles = static_cast<int>(state.range(0));
    if (!settledRoles.count(roles)) {
        GameWorld world(roles);
        settledRoles[roles] = world.roleBoxes();
    }
    RawWorld world(settledRoles[roles]);
    for (auto _ : state)
        world.step();
}

void roleCounts(benchmark::internal::Benchmark* bench) {
    for (int roles : {1, 10, 50, 100})
        bench->Arg(roles);
    bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_TeamStep)->Apply(roleCounts);
BENCHMARK(BM_RawChipmunkStep)->Apply(roleCounts);

// Shows the usual table, then the ratio of each game step to the plain step of the same N.
class RatioReporter : public RoleCountReporter {
  public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%6s %6s %12s %12s %8s %16s\n", "roles", "team", "game us", "chipmunk us",
                    "ratio", "allocs per step");
        for (const auto& [roles, game] : runsOf("BM_TeamStep")) {
            const Figures* raw = find("BM_RawChipmunkStep", roles);
            if (!raw)
                continue;
            std::printf("%6d %6.0f %12.2f %12.2f %8.3f %16.3f\n", roles,
                        counter("BM_TeamStep", roles, "team"), game.time, raw->time,
                        game.time / raw->time, counter("BM_TeamStep", roles, "allocs_per_step"));
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return runBenchmarks(argc, argv, reporter);
}
