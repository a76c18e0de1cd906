#include "platform/desktop/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Classes/Frame/HomeScene.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "Classes/UI/UINewRole.h"
#include "Classes/UI/UINewbie.h"
#include "Classes/UI/UIResult.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

namespace {

constexpr int kSteerTouch = 1;
constexpr int kTapTouch = 2;
constexpr long kTapInterval = 20;
const engine::Vec2 kLeftHalf(110.0f, 560.0f);
const engine::Vec2 kRightHalf(530.0f, 560.0f);
const engine::Vec2 kTitleTap(320.0f, 700.0f);
// A new choice must beat the way already taken by this much before the leader turns round.
constexpr float kTurnMargin = 40.0f;
// Looking ahead: each candidate plays this many frames in its copy; a plan in force is
// weighed again after this many frames on a platform; a walk lasts at most this long.
constexpr long kHorizonFrames = 360;
constexpr long kRethinkFrames = 30;
constexpr long kWalkFrames = 150;
constexpr long kShortWait = 30;
// What the planner's view of a look ahead's last moment counts: a sure death it sees there
// weighs as much as a role.
constexpr double kJudgedWeight = 0.1;
// Room the outcome of a look ahead should leave under the top edge and above the bottom one.
constexpr double kTopRoom = 250.0;
constexpr double kBottomRoom = 150.0;
// The random style keeps a side for this many frames, or more by up to the spread.
constexpr long kRandomHold = 15;
constexpr std::uint32_t kRandomSpread = 60;

MainScene* runningMainScene() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene)
        return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* main = dynamic_cast<MainScene*>(child))
            return main;
    }
    return nullptr;
}

bool onTitle() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene)
        return false;
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<HomeScene*>(child))
            return true;
    }
    return false;
}

bool shownAll(const engine::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

}  // namespace

void AutoPlayer::tap(const engine::Vec2& point) {
    engine::Director& director = engine::Director::getInstance();
    director.queueTouchInDesignSpace(engine::TouchPhase::Began, kTapTouch, point);
    tapPending_ = true;
    tapPoint_ = point;
    nextTapFrame_ = frame_ + kTapInterval;
}

bool AutoPlayer::tapWidget(engine::Node* root, const char* name) {
    engine::Node* node = root ? root->findDescendantByName(name) : nullptr;
    auto* widget = dynamic_cast<engine::ui::Widget*>(node);
    if (!widget || !shownAll(widget) || !widget->isTouchEnabled() || !widget->isEnabled() ||
        widget->getOpacity() == 0) {
        return false;
    }
    tap(widget->convertToWorldSpaceAR(engine::Vec2()));
    return true;
}

void AutoPlayer::hold(Side side) {
    if (side == held_)
        return;
    engine::Director& director = engine::Director::getInstance();
    if (held_ != Side::None) {
        director.queueTouchInDesignSpace(engine::TouchPhase::Ended, kSteerTouch,
                                         held_ == Side::Left ? kLeftHalf : kRightHalf);
    }
    if (side != Side::None) {
        director.queueTouchInDesignSpace(engine::TouchPhase::Began, kSteerTouch,
                                         side == Side::Left ? kLeftHalf : kRightHalf);
    }
    held_ = side;
}

AutoPlayer::AutoPlayer(Style style, std::uint64_t seed)
    : style_(style), random_(seed * 0x9E3779B97F4A7C15ull + 1) {}

std::uint32_t AutoPlayer::draw() {
    // A 64-bit linear congruential step; the high bits are the draw.
    random_ = random_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(random_ >> 33);
}

void AutoPlayer::steer() {
    if (style_ == Style::Random)
        steerAtRandom();
    else
        steerCarefully();
}

void AutoPlayer::steerAtRandom() {
    if (!MainScene::_poRoleControler || !MainScene::_poRoleControler->GetLeader()) {
        hold(Side::None);
        return;
    }
    if (frame_ < nextRandomTurn_)
        return;
    nextRandomTurn_ = frame_ + kRandomHold + static_cast<long>(draw() % kRandomSpread);
    switch (draw() % 3) {
        case 0:
            hold(Side::Left);
            break;
        case 1:
            hold(Side::Right);
            break;
        default:
            hold(Side::None);
            break;
    }
}

AutoPlayer::Side AutoPlayer::plannerSide(const BotWorld& world) {
    // A falling leader keeps its place whatever is held.
    if (world.leaderFalling)
        return Side::None;
    BotPlanner::Choice choice = planner_.choose(world);
    Side side = choice.move == BotPlanner::Move::Left    ? Side::Left
                : choice.move == BotPlanner::Move::Right ? Side::Right
                                                         : Side::None;
    if (held_ != Side::None && side != held_ && choice.move != BotPlanner::Move::Stay) {
        // Keep going the way already taken unless the other way is clearly better.
        BotPlanner::Choice kept = planner_.score(
            world, held_ == Side::Left ? BotPlanner::Move::Left : BotPlanner::Move::Right);
        if (kept.safe == choice.safe && kept.score + kTurnMargin >= choice.score)
            side = held_;
    }
    return side;
}

void AutoPlayer::startPlan(const Plan& plan) {
    plan_ = plan;
    stepIndex_ = 0;
    stepAge_ = 0;
    stepDone_ = false;
}

AutoPlayer::Side AutoPlayer::planSide(const BotWorld& world) {
    const Step* step = &plan_.steps[stepIndex_];
    if (world.leaderFalling) {
        // Off the platform: a walk is over, and so is the planner's first move.
        if (step->kind != Step::Kind::Wait)
            stepDone_ = true;
        return Side::None;
    }
    if (!stepDone_ && stepAge_ >= step->frames)
        stepDone_ = true;
    if (stepDone_ && stepIndex_ + 1 < plan_.count && world.standing() >= 0) {
        ++stepIndex_;
        step = &plan_.steps[stepIndex_];
        stepAge_ = 0;
        stepDone_ = false;
    }
    if (stepDone_ || step->kind == Step::Kind::Planner)
        return plannerSide(world);
    switch (step->kind) {
        case Step::Kind::Left:
            return Side::Left;
        case Step::Kind::Right:
            return Side::Right;
        default:
            return Side::None;
    }
}

double AutoPlayer::worth(const Foresight::Outcome& outcome) {
    if (!outcome.played)
        return -1.0e12;
    if (outcome.runEnded)
        return -1.0e9 + outcome.frames;
    double value = outcome.roles * 1.0e5 + outcome.level * 1.0e3;
    const double height = outcome.screenHeight;
    // A role high up is soon carried into the fence; a leader low down has no room left.
    value -= std::max(0.0, outcome.highestY - (height - kTopRoom)) * 200.0;
    value -= std::max(0.0, kBottomRoom - outcome.leaderY) * 200.0;
    value -= std::fabs(outcome.leaderY - height * 0.4);
    value += outcome.judged * kJudgedWeight;
    return value;
}

void AutoPlayer::decide(const BotWorld& world) {
    static const std::vector<Plan> kCandidates = [] {
        const Step firsts[] = {{Step::Kind::Left, kWalkFrames},
                               {Step::Kind::Right, kWalkFrames},
                               {Step::Kind::Wait, kShortWait}};
        const Step seconds[] = {{Step::Kind::Planner, kRethinkFrames},
                                {Step::Kind::Left, kWalkFrames},
                                {Step::Kind::Right, kWalkFrames},
                                {Step::Kind::Wait, kShortWait}};
        std::vector<Plan> plans;
        Plan planner;
        planner.steps[0] = {Step::Kind::Planner, kRethinkFrames};
        plans.push_back(planner);
        for (const Step& first : firsts) {
            for (const Step& second : seconds) {
                Plan plan;
                plan.steps[0] = first;
                plan.steps[1] = second;
                plan.count = 2;
                plans.push_back(plan);
            }
        }
        return plans;
    }();
    const int count = static_cast<int>(kCandidates.size());
    std::vector<Foresight::Outcome> outcomes =
        Foresight::playOut(count, kHorizonFrames, [&](int candidate, long frame) {
            if (frame == 0) {
                // The rest of this frame, as the process that asked would play it.
                inCopy_ = true;
                startPlan(kCandidates[static_cast<std::size_t>(candidate)]);
                hold(planSide(world));
                ++stepAge_;
                return;
            }
            beforeFrame();
        }, [&] {
            // Whether the planner still sees a way on from there: it knows walled-in
            // platforms and traps further down than the look ahead went.
            BotWorld last;
            if (!BotWorld::read(last) || last.leaderFalling || last.standing() < 0)
                return 0.0;
            return std::max(-static_cast<double>(BotPlanner::kDeath),
                            static_cast<double>(planner_.choose(last).score));
        });
    int best = 0;
    for (int i = 1; i < count; ++i) {
        if (worth(outcomes[static_cast<std::size_t>(i)]) >
            worth(outcomes[static_cast<std::size_t>(best)]))
            best = i;
    }
    if (std::getenv("BOTDBG")) {
        std::fprintf(stderr, "decide f=%ld x=%.0f y=%.0f ->%d :", frame_, world.leaderX, world.leaderY, best);
        for (auto& o : outcomes)
            std::fprintf(stderr, " [%d e%d f%ld r%d l%d y%.0f h%.0f %.0f]", o.played, o.runEnded, o.frames, o.roles, o.level, o.leaderY, o.highestY, worth(o));
        std::fprintf(stderr, "\n");
    }
    startPlan(kCandidates[static_cast<std::size_t>(best)]);
}

void AutoPlayer::steerCarefully() {
    BotWorld world;
    if (!BotWorld::read(world)) {
        hold(Side::None);
        return;
    }
    // The process that asked follows only the first step of the plan it chose, then asks
    // again: at the next landing, or while the planner steers on one platform.
    if (foresight_ && !inCopy_ && !world.leaderFalling && world.standing() >= 0 &&
        (stepDone_ || stepIndex_ > 0 ||
         (plan_.steps[0].kind == Step::Kind::Planner && stepAge_ >= kRethinkFrames))) {
        decide(world);
    }
    Side sideNow = planSide(world);
    if (std::getenv("BOTTRACE") && !inCopy_ && frame_ >= std::atol(std::getenv("BOTTRACE")) && frame_ < std::atol(std::getenv("BOTTRACE")) + 400) {
        int st = world.standing();
        std::fprintf(stderr, "f=%ld x=%.0f y=%.0f fall=%d st=%d side=%d plan=%d age=%ld done=%d", frame_, world.leaderX, world.leaderY, world.leaderFalling, st, (int)sideNow, (int)plan_.steps[stepIndex_].kind, stepAge_, stepDone_);
        if (st >= 0) std::fprintf(stderr, " on[%.0f %.0f @%.0f c%d t%d]", world.platforms[st].left, world.platforms[st].right, world.platforms[st].top, world.platforms[st].crumbling, world.platforms[st].tilting);
        for (auto mv : {BotPlanner::Move::Left, BotPlanner::Move::Right, BotPlanner::Move::Stay}) { auto c = planner_.score(world, mv); std::fprintf(stderr, " %.0f%s", c.score, c.safe?"s":""); }
        if (getenv("BOTWORLD") && frame_ == std::atol(getenv("BOTWORLD"))) {
            for (auto& p : world.platforms) std::fprintf(stderr, "\n  P[%.0f %.0f @%.0f c%d t%d]", p.left, p.right, p.top, p.crumbling, p.tilting);
            for (auto& h : world.hazards) std::fprintf(stderr, "\n  H k%d [%.0f %.0f %.0f %.0f] a%d w%d", h.kind, h.box.left, h.box.right, h.box.bottom, h.box.top, h.always, h.windowCount);
        }
        std::fprintf(stderr, "\n");
    }
    hold(sideNow);
    ++stepAge_;
}

void AutoPlayer::tally(bool playing) {
    if (!playing) {
        if (tallying_)
            kills_.observe(nullptr, {}, {});
        tallying_ = false;
        kills_.startRun();
        return;
    }
    tallying_ = true;
    BotWorld world;
    std::vector<float> xs;
    std::vector<float> ys;
    if (!BotWorld::read(world)) {
        kills_.observe(nullptr, xs, ys);
        return;
    }
    for (Role* role : MainScene::_poRoleControler->GetTeam()) {
        const engine::Vec2 at = role->convertToWorldSpace(engine::Vec2());
        xs.push_back(at.x);
        ys.push_back(at.y);
    }
    kills_.observe(&world, xs, ys);
}

bool AutoPlayer::playTutorial(MainScene* main) {
    UINewbie* tutorial = main->GetNewbie();
    if (!tutorial || !tutorial->isVisible())
        return false;
    if (tapWidget(tutorial, "LogInFBMessage_N") || tapWidget(tutorial, "Account_Y"))
        return true;
    auto* field = dynamic_cast<engine::ui::TextField*>(
        tutorial->findDescendantByName("Teaching_EnterName_Name"));
    if (field && shownAll(field)) {
        if (field->getString().empty()) {
            if (field->isAttached()) {
                field->insertText("Bot");
            } else {
                tapWidget(tutorial, "Teaching_EnterName_Name");
            }
            return true;
        }
        auto* consent =
            dynamic_cast<engine::ui::CheckBox*>(tutorial->findDescendantByName("CheckBox_1"));
        if (consent && !consent->isSelected() && tapWidget(tutorial, "CheckBox_1"))
            return true;
        tapWidget(tutorial, "Teaching_EnterName_OK");
        return true;
    }
    if (tapWidget(tutorial, "Teaching_Operating_Next"))
        return true;
    char name[40];
    for (int step = 1; step <= UINewbie::_STEP_COUNT; ++step) {
        for (const char* suffix : {"_Next", "_Button"}) {
            std::snprintf(name, sizeof(name), "Teaching_MS%d%s", step, suffix);
            if (tapWidget(tutorial, name))
                return true;
        }
    }
    return false;
}

void AutoPlayer::beforeFrame() {
    ++frame_;
    engine::Director& director = engine::Director::getInstance();
    if (tapPending_) {
        director.queueTouchInDesignSpace(engine::TouchPhase::Ended, kTapTouch, tapPoint_);
        tapPending_ = false;
        return;
    }
    MainScene* main = runningMainScene();
    GameState state = MyGameStateMgr::GetInstance()->GetGameState();
    tally(main && state == GameState_Play);
    if (!main || state != GameState_Play) {
        hold(Side::None);
        stepDone_ = true;
        plan_ = Plan();
        stepIndex_ = 0;
    }
    if (!main) {
        if (onTitle() && frame_ >= nextTapFrame_)
            tap(kTitleTap);
        return;
    }
    if (state == GameState_Play) {
        steer();
        return;
    }
    if (frame_ < nextTapFrame_)
        return;
    // The tutorial's steps lie over everything, so they go first.
    if (playTutorial(main))
        return;
    UINewRole* newRole = main->GetNewRole();
    if (newRole && newRole->isVisible() && tapWidget(newRole, "GetRole_OK"))
        return;
    if (main->GetNewbie() && main->GetNewbie()->isVisible() && state == GameState_Wait) {
        // Between steps the tutorial waits for the summon's result to be acknowledged; it
        // presses Play itself.
        tapWidget(main->GetStayResident(), "Summon_OK");
        return;
    }
    if (state == GameState_Wait) {
        // A returning player may be offered the daily gift first.
        if (tapWidget(main->GetStayResident(), "LogInGet_N"))
            return;
        tapWidget(main->GetStayResident(), "Play_B");
        return;
    }
    UIResult* result = main->GetResult();
    if (state != GameState_EndPause || !result || result->_iState != UIResult::State_Ready)
        return;
    if (tapWidget(result, "AdvertisingMS_N") || tapWidget(result, "AdvertisingMS2_N"))
        return;
    tapWidget(result, "GameOver_Again");
}
