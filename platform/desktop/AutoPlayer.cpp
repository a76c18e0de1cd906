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
#include "Classes/World/SegmentControler.h"
#include "Classes/World/WalkArea.h"
#include "engine/math/Rect.h"
#include "engine/physics/PhysicsBody.h"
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
// Where a leader that walks off an edge falls: this far beyond it.
constexpr float kDropOffset = 30.0f;
// Platforms lower than this come up too late to land on safely.
constexpr float kLowestLanding = 140.0f;
constexpr float kNearTheTop = 930.0f;

struct Platform {
    float left;
    float right;
    float top;
};

// A platform's extent in world space, from the pictures it carries.
bool platformOf(WalkArea* area, Platform& out) {
    engine::PhysicsBody* body = area->getPhysicsBody();
    if (!body || !body->isEnabled() || !area->isVisible())
        return false;
    float left = std::numeric_limits<float>::max();
    float right = -left;
    for (engine::Node* child : area->getChildren()) {
        engine::Rect box = child->getBoundingBox();
        left = std::min(left, box.minX());
        right = std::max(right, box.maxX());
    }
    engine::Vec2 centre = area->convertToWorldSpace(engine::Vec2());
    if (left > right) {
        left = -30.0f;
        right = 30.0f;
    }
    out.left = centre.x + left;
    out.right = centre.x + right;
    out.top = centre.y + WalkArea::_PLATFORM_HEIGHT / 2;
    return true;
}

// Whether a node is a platform, by its dynamic type. The shaft holds thousands of nodes of a
// few types, and a cast of each on every frame was a quarter of a verifying replay's time; the
// answer for each type is worked out once (a type seen again through another copy of its type
// information is merely worked out again).
bool isWalkArea(engine::Node* node) {
    static std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(*node);
    for (const auto& [seen, isArea] : known) {
        if (seen == type)
            return isArea;
    }
    const bool isArea = dynamic_cast<WalkArea*>(node) != nullptr;
    known.emplace_back(type, isArea);
    return isArea;
}

void collectPlatforms(engine::Node* node, std::vector<Platform>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (isWalkArea(child)) {
            auto* area = static_cast<WalkArea*>(child);
            Platform platform;
            if (platformOf(area, platform))
                out.push_back(platform);
            continue;
        }
        collectPlatforms(child, out);
    }
}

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

void AutoPlayer::steer() {
    MyRoleControler* team = MainScene::_poRoleControler;
    Role* leader = team ? team->GetLeader() : nullptr;
    if (!leader || !MainScene::_poSegmentControler) {
        hold(Side::None);
        return;
    }
    const engine::Vec2 at = leader->convertToWorldSpace(engine::Vec2());
    std::vector<Platform> platforms;
    collectPlatforms(MainScene::_poSegmentControler, platforms);

    // The platform under the leader's feet (a falling leader stands on nothing).
    engine::PhysicsBody* body = leader->getPhysicsBody();
    const bool resting = !body || body->getVelocity().y > -60.0f;
    const Platform* standing = nullptr;
    for (const Platform& platform : platforms) {
        // The leader's box stays on a platform until it has passed the edge.
        bool under = at.x >= platform.left - 24.0f && at.x <= platform.right + 24.0f;
        if (under && resting && platform.top <= at.y && platform.top > at.y - 75.0f) {
            if (!standing || platform.top > standing->top)
                standing = &platform;
        }
    }

    float aim = at.x;
    if (standing) {
        // Off the edge only toward a platform that lies under the drop: a falling leader
        // keeps the place where it left the edge. The nearest such platform wins.
        const float dropLeft = standing->left - kDropOffset;
        const float dropRight = standing->right + kDropOffset;
        const Platform* best = nullptr;
        bool bestLeft = false;
        for (const Platform& platform : platforms) {
            if (&platform == standing || platform.top >= standing->top - 40.0f ||
                platform.top < kLowestLanding) {
                continue;
            }
            for (bool left : {true, false}) {
                float drop = left ? dropLeft : dropRight;
                if (drop < Role::POSITION_LEFT_BOUND || drop > Role::POSITION_RIGHT_BOUND)
                    continue;
                if (drop < platform.left + 8.0f || drop > platform.right - 8.0f)
                    continue;
                if (!best || platform.top > best->top) {
                    best = &platform;
                    bestLeft = left;
                }
            }
        }
        if (best) {
            aim = bestLeft ? standing->left - 60.0f : standing->right + 60.0f;
        } else if (at.y > kNearTheTop) {
            // Carried up to the fence: any way down is better.
            aim = at.x - standing->left < standing->right - at.x ? standing->left - 60.0f
                                                                 : standing->right + 60.0f;
        }
    }
    aim = std::clamp(aim, Role::POSITION_LEFT_BOUND - 40.0f, Role::POSITION_RIGHT_BOUND + 40.0f);
    if (aim < at.x - 10.0f) {
        hold(Side::Left);
    } else if (aim > at.x + 10.0f) {
        hold(Side::Right);
    } else {
        hold(Side::None);
    }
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
    if (!main || state != GameState_Play)
        hold(Side::None);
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
