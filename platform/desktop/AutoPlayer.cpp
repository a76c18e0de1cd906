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
// Looking ahead: every copy stops this many frames after the choice it helps make; the
// search chooses this many times in a row before the planner alone plays on; the planner's
// first move is weighed again after this many frames; a walk lasts at most this long; a
// short wait this long.
constexpr long kHorizonFrames = 480;
constexpr int kSearchDepth = 2;
constexpr long kRethinkFrames = 30;
constexpr long kWalkFrames = 150;
constexpr long kShortWait = 30;
// What the planner's view of a look ahead's last moment counts: a sure death it sees there
// weighs as much as a role.
constexpr double kJudgedWeight = 0.1;
// Room the outcome of a look ahead should leave under the top edge and above the bottom
// one, and the height the leader is best kept at (a share of the screen) with what a point
// away from it costs.
constexpr double kTopRoom = 250.0;
constexpr double kBottomRoom = 150.0;
constexpr double kBestHeight = 0.4;
constexpr double kHeightCost = 10.0;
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
    // The planner reckons with falls straight down, so it holds nothing in the air (the
    // look ahead's walks may hold on).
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

void AutoPlayer::startStep(const Step& step) {
    step_ = step;
    fell_ = false;
    stepAge_ = 0;
    stepDone_ = false;
}

AutoPlayer::Side AutoPlayer::stepSide(const BotWorld& world) {
    const bool walking = step_.kind == Step::Kind::Left || step_.kind == Step::Kind::Right;
    if (world.leaderFalling) {
        // The leader steers in the air too: a walk that goes on through the fall lands
        // further along, one that turns back lands under the edge it left.
        if (step_.air && walking && !stepDone_) {
            fell_ = true;
            const bool left = (step_.kind == Step::Kind::Left) != step_.reverse;
            return left ? Side::Left : Side::Right;
        }
        // Off the platform: a walk is over, and so is the planner's first move.
        if (step_.kind != Step::Kind::Wait)
            stepDone_ = true;
        return Side::None;
    }
    if (fell_ && !stepDone_)
        stepDone_ = true;
    if (!stepDone_ && stepAge_ >= step_.frames)
        stepDone_ = true;
    if (stepDone_ || step_.kind == Step::Kind::Planner)
        return plannerSide(world);
    switch (step_.kind) {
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
    value -= std::fabs(outcome.leaderY - height * kBestHeight) * kHeightCost;
    value += outcome.judged * kJudgedWeight;
    return value;
}

double AutoPlayer::judge() {
    // Whether the planner still sees a way on from there: it knows walled-in platforms and
    // traps further down than the look ahead went.
    BotWorld last;
    if (!BotWorld::read(last))
        return 0.0;
    if (last.leaderFalling || last.standing() < 0) {
        // A fall with nothing under it ends at the bottom edge.
        const int under = last.landing(last.leaderX, last.leaderY, 0.0f);
        return under < 0 ? -static_cast<double>(BotPlanner::kDeath) : 0.0;
    }
    return std::max(-static_cast<double>(BotPlanner::kDeath),
                    static_cast<double>(planner_.choose(last).score));
}

std::vector<AutoPlayer::Step> AutoPlayer::candidates(const BotWorld& world, bool first) const {
    std::vector<Step> steps;
    // Keeping to the planner is always a candidate first, so the choice is never worse than
    // the planner alone as far as the look ahead sees.
    if (first)
        steps.push_back({Step::Kind::Planner, kRethinkFrames});
    const int on = world.standing();
    if (on >= 0) {
        // A walk into a wall is only a wait.
        const BotWorld::Platform& platform = world.platforms[static_cast<std::size_t>(on)];
        if (platform.left - BotPlanner::kDropFar >= world.leftBound) {
            steps.push_back({Step::Kind::Left, kWalkFrames});
            steps.push_back({Step::Kind::Left, kWalkFrames, true});
            steps.push_back({Step::Kind::Left, kWalkFrames, true, true});
        }
        if (platform.right + BotPlanner::kDropFar <= world.rightBound) {
            steps.push_back({Step::Kind::Right, kWalkFrames});
            steps.push_back({Step::Kind::Right, kWalkFrames, true});
            steps.push_back({Step::Kind::Right, kWalkFrames, true, true});
        }
    }
    steps.push_back({Step::Kind::Wait, kShortWait});
    return steps;
}

std::vector<Foresight::Outcome> AutoPlayer::branch(const BotWorld& world,
                                                   const std::vector<Step>& steps) {
    const int depth = depth_ + 1;
    return Foresight::playOut(
        static_cast<int>(steps.size()), endFrame_,
        [&](int candidate, long frame) {
            if (frame == 0) {
                // The rest of this frame, as the process that asked would play it.
                depth_ = depth;
                startStep(steps[static_cast<std::size_t>(candidate)]);
                hold(stepSide(world));
                ++stepAge_;
                return;
            }
            beforeFrame();
        },
        [this] { return judge(); });
}

std::size_t AutoPlayer::best(const std::vector<Foresight::Outcome>& outcomes) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < outcomes.size(); ++i) {
        if (worth(outcomes[i]) > worth(outcomes[best]))
            best = i;
    }
    return best;
}

const BotWorld* AutoPlayer::frameWorld() {
    // Nothing the bot does before its touch changes the game, so one read serves the frame.
    if (worldFrame_ != frame_) {
        worldFrame_ = frame_;
        worldRead_ = BotWorld::read(world_);
    }
    return worldRead_ ? &world_ : nullptr;
}

void AutoPlayer::steerCarefully() {
    const BotWorld* read = frameWorld();
    if (!read) {
        hold(Side::None);
        return;
    }
    const BotWorld& world = *read;
    const bool atChoice =
        foresight_ && stepDone_ && !tail_ && !world.leaderFalling && world.standing() >= 0;
    if (atChoice && depth_ == 0) {
        // The process that plays for real follows the first step it chose, then asks again.
        endFrame_ = engine::Director::getInstance().getTotalFrames() + kHorizonFrames;
        std::vector<Step> steps = candidates(world, true);
        std::vector<Foresight::Outcome> outcomes = branch(world, steps);
        startStep(steps[best(outcomes)]);
    } else if (atChoice) {
        // A copy at its next choice: deeper copies try every step from here and the best of
        // them is this copy's outcome; the deepest plays on with the planner alone.
        if (depth_ < kSearchDepth) {
            std::vector<Step> steps = candidates(world, false);
            std::vector<Foresight::Outcome> outcomes = branch(world, steps);
            Foresight::finishCopy(outcomes[best(outcomes)]);
        }
        tail_ = true;
    }
    hold(stepSide(world));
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
    std::vector<float>& xs = roleXs_;
    std::vector<float>& ys = roleYs_;
    xs.clear();
    ys.clear();
    const BotWorld* world = frameWorld();
    if (!world) {
        kills_.observe(nullptr, xs, ys);
        return;
    }
    for (Role* role : MainScene::_poRoleControler->GetTeam()) {
        const engine::Vec2 at = role->convertToWorldSpace(engine::Vec2());
        xs.push_back(at.x);
        ys.push_back(at.y);
    }
    kills_.observe(world, xs, ys);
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
        step_ = Step();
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
