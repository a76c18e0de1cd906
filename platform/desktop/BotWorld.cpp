/*
 * Turns the running game into a flat snapshot that BotPlanner and BotRoute can reason about
 * without touching scene nodes. The static read() resets the snapshot, takes the leader and team
 * figures, walks the shaft for platforms, then goes through the physics bodies for traps and
 * pickups. Places are in world points and trap times in seconds from the moment of reading, so a
 * snapshot ages as the game moves on. Platforms must be sorted and merged before standing() or
 * landing() is asked, because both answer with indexes into that list.
 */
#include "platform/desktop/BotWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/OriginData.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Data/TrapData.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Items/Surprise.h"
#include "Classes/Items/Surprise_Arrow.h"
#include "Classes/Items/Surprise_FireBall.h"
#include "Classes/Items/Surprise_FlameThrower.h"
#include "Classes/Items/Surprise_Ghost.h"
#include "Classes/Items/Surprise_Landmine.h"
#include "Classes/Items/Surprise_Laser.h"
#include "Classes/Items/Surprise_Money.h"
#include "Classes/Items/Surprise_Origin.h"
#include "Classes/Items/Surprise_Thorn.h"
#include "Classes/Items/Surprise_Treasure.h"
#include "Classes/Items/Surprise_Trigger.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/NodeTag.h"
#include "Classes/Team/Role.h"
#include "Classes/World/BricklePlatForm.h"
#include "Classes/World/PlatForm.h"
#include "Classes/World/RotatePlatForm.h"
#include "Classes/World/SegmentControler.h"
#include "Classes/World/WalkArea.h"
#include "engine/layout/Timeline.h"
#include "engine/math/Rect.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// Seconds of margin around a trap's deadly time: the planner's clock is only an estimate.
constexpr float kTimeMargin = 0.15f;
// In seconds: the end given to a window that does not close within the planner's look ahead.
constexpr float kForever = 1.0e6f;
// Rewards are added to the planner's height score, where one point of distance from the best
// height costs one. A key therefore outweighs 60 points of worse height, while even a treasure
// stays far below BotPlanner::kDeath.
constexpr float kKeyValue = 60.0f;
constexpr float kPartnerValue = 400.0f;
constexpr float kTreasureValue = 900.0f;
// These categories are compared for equality, not as masks, so a body that carries a further bit
// is passed over.
constexpr std::uint32_t kSurpriseCategory = 0x080;
constexpr std::uint32_t kPickupCategory = 0x040;
constexpr std::uint32_t kPlatformCategory = 0x008;

// A node's own flag says nothing about a hidden ancestor, so the whole chain up to the root is
// checked. A null node counts as shown, since the loop never runs.
bool shownAll(const engine::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

BotWorld::Box boxAround(const engine::Vec2& centre, float width, float height) {
    BotWorld::Box box;
    box.left = centre.x - width / 2;
    box.right = centre.x + width / 2;
    box.bottom = centre.y - height / 2;
    box.top = centre.y + height / 2;
    return box;
}

// The platform's extent in world space, from the pictures it carries.
bool platformOf(WalkArea* area, BotWorld::Platform& out) {
    engine::PhysicsBody* body = area->getPhysicsBody();
    // A fallen brick keeps its body but no longer carries anyone.
    if (!body || !body->isEnabled() || !area->isVisible() ||
        body->getCategoryBitmask() != kPlatformCategory) {
        return false;
    }
    // The extent starts inside out, so an area without children still has left > right after the
    // loop and gets the fallback width below.
    float left = std::numeric_limits<float>::max();
    float right = -left;
    for (engine::Node* child : area->getChildren()) {
        engine::Rect box = child->getBoundingBox();
        left = std::min(left, box.minX());
        right = std::max(right, box.maxX());
    }
    engine::Vec2 centre = area->convertToWorldSpace(engine::Vec2());
    // With no pictures to measure, the platform is taken to be 60 points wide around its origin.
    if (left > right) {
        left = -30.0f;
        right = 30.0f;
    }
    out.left = centre.x + left;
    out.right = centre.x + right;
    // This is the walking surface, not the middle: standing() compares it with the leader's height
    // and the planner builds its boxes up from it.
    out.top = centre.y + WalkArea::_PLATFORM_HEIGHT / 2;
    // The planner will not count on waiting on either kind, and mergePlatforms() uses both flags
    // to decide what may be joined.
    out.crumbling = dynamic_cast<BricklePlatForm*>(area) != nullptr;
    out.tilting = dynamic_cast<RotatePlatForm*>(area) != nullptr;
    return true;
}

// Every platform kind carries its own tag from birth: the tag is looked at first, since a cast
// on every node of the shaft is most of what reading the world costs.
bool mayBeWalkArea(const engine::Node* node) {
    // A new kind of platform needs its tag here as well; without it collectPlatforms() takes the
    // node for a plain container and searches its children instead of recording it.
    const int tag = node->getTag();
    return tag == PlatForm::_TAG || tag == RotatePlatForm::_TAG || tag == BricklePlatForm::_TAG;
}

void collectPlatforms(engine::Node* node, std::vector<BotWorld::Platform>& out) {
    for (engine::Node* child : node->getChildren()) {
        auto* area = mayBeWalkArea(child) ? dynamic_cast<WalkArea*>(child) : nullptr;
        if (area) {
            BotWorld::Platform platform;
            if (platformOf(area, platform))
                out.push_back(platform);
            // A walk area is not searched further, even when platformOf() turned it down.
            continue;
        }
        collectPlatforms(child, out);
    }
}

// The deadly windows of a trap on a duty cycle: the rest of the current active run (or the
// wait before the next one), then the one after a period.
void dutyWindows(const engine::Timeline* timeline, float period, BotWorld::Hazard& hazard) {
    // The floor of one frame per second keeps a stopped timeline from dividing by zero.
    const float fps = std::max(1.0f, timeline->getFramesPerSecond());
    const float active =
        static_cast<float>(timeline->getEndFrame() - timeline->getStartFrame()) / fps;
    float start = 0.0f;
    float end = 0.0f;
    // A positive freeze means the active run is still to come. With 30 active frames at 60 per
    // second, a freeze of 1 and a period of 2, the run lasts from 1 to 1.5, and the windows become
    // 0.85 to 1.65 and 3.35 to 4.15.
    if (timeline->getFreeze() > 0.0f) {
        start = timeline->getFreeze();
        end = start + active;
    } else {
        // The run is under way, so start stays at 0 and only the remaining frames count: at frame
        // 20 of 30, about 0.17 seconds.
        end = static_cast<float>(timeline->getEndFrame() - timeline->getCurrentFrame()) / fps;
    }
    hazard.windows[0][0] = start - kTimeMargin;
    hazard.windows[0][1] = end + kTimeMargin;
    // The period is counted from the end of one run to the start of the next. Just two runs are
    // forecast; later times match no window.
    hazard.windows[1][0] = end + period - kTimeMargin;
    hazard.windows[1][1] = end + period + active + kTimeMargin;
    hazard.windowCount = 2;
}

// With start 0 the window opens slightly in the past, so it covers the present moment too.
void openFrom(float start, BotWorld::Hazard& hazard) {
    hazard.windows[0][0] = start - kTimeMargin;
    hazard.windows[0][1] = kForever;
    hazard.windowCount = 1;
}

// Handles one body and adds at most one reward or hazard. A surprise with several bodies comes
// through here once for each, which is how a trigger's button and beam get separate entries.
// Pickups are sorted out first because they return before any trap data is needed.
void readSurprise(Surprise* surprise, engine::PhysicsBody* body, float screenWidth,
                  float screenHeight, BotWorld& out) {
    const engine::Vec2 at = body->getPosition();
    if (auto* money = dynamic_cast<Surprise_Money*>(surprise)) {
        if (money->IsCollectable())
            out.rewards.push_back(
                {boxAround(at, MONEY_BODY_SIZE.width, MONEY_BODY_SIZE.height), kKeyValue});
        return;
    }
    if (auto* origin = dynamic_cast<Surprise_Origin*>(surprise)) {
        const OriginData* row = origin->GetOriginData();
        if (origin->IsCollectable() && row) {
            const bool treasure = dynamic_cast<Surprise_Treasure*>(surprise) != nullptr;
            out.rewards.push_back({boxAround(at, row->oSize.width, row->oSize.height),
                                   treasure ? kTreasureValue : kPartnerValue});
        }
        return;
    }
    const TrapData* row = surprise->GetTrapData();
    if (!row)
        return;
    BotWorld::Hazard hazard;
    hazard.kind = row->eType;
    hazard.box = boxAround(at, row->oSize.width, row->oSize.height);
    // The chain settles when the trap kills. BotRoute heeds just the hazards marked always; those
    // with windows matter to BotPlanner, which knows the time it passes. A spent thorn or an
    // unarmed mine is left out altogether.
    if (auto* thorn = dynamic_cast<Surprise_Thorn*>(surprise)) {
        if (thorn->GetHitsLeft() == 0)
            return;
        hazard.always = true;
    } else if (auto* mine = dynamic_cast<Surprise_Landmine*>(surprise)) {
        if (!mine->IsArmed())
            return;
        hazard.always = true;
    } else if (auto* trigger = dynamic_cast<Surprise_Trigger*>(surprise)) {
        if (body == trigger->GetBeamBody()) {
            // The beam: deadly from its warning pass to its retreat.
            if (!shownAll(trigger->GetBeam()))
                return;
            hazard.box = boxAround(at, screenWidth, static_cast<float>(row->iParam2));
            openFrom(0.0f, hazard);
        } else {
            // Apart from the beam, the trigger counts only while its state is 0 and its body is
            // enabled; after that the beam's entry alone stands for it.
            if (trigger->GetState() != 0 || !body->isEnabled())
                return;
            hazard.always = true;
        }
    } else if (auto* laser = dynamic_cast<Surprise_Laser*>(surprise)) {
        // The beam spans the screen, so the row supplies only the height.
        hazard.box = boxAround(at, screenWidth, row->oSize.height);
        dutyWindows(laser->GetTimeline(), laser->GetPeriod(), hazard);
    } else if (auto* flame = dynamic_cast<Surprise_FlameThrower*>(surprise)) {
        dutyWindows(flame->GetTimeline(), flame->GetPeriod(), hazard);
    } else if (auto* arrow = dynamic_cast<Surprise_Arrow*>(surprise)) {
        // Every bolt crosses the whole screen at its height.
        hazard.box = boxAround(at, screenWidth * 3, row->oSize.height);
        // Three widths centred on the bolt cover the screen even when the bolt is up to half a
        // screen outside it: on a width of 640, a bolt at -320 still reaches 640.
        dutyWindows(arrow->GetTimeline(), arrow->GetPeriod(), hazard);
    } else if (auto* ghost = dynamic_cast<Surprise_Ghost*>(surprise)) {
        // Once shown it waits for a role; before, it shows after its timeline's freeze.
        const float freeze = ghost->GetTimeline()->getFreeze();
        // A disabled body means the ghost has yet to appear; a negative freeze is read as
        // appearing now.
        openFrom(body->isEnabled() ? 0.0f : std::max(0.0f, freeze), hazard);
        hazard.box.left -= 10.0f;
        hazard.box.right += 10.0f;
    } else if (auto* ball = dynamic_cast<Surprise_FireBall*>(surprise)) {
        // The whole column the ball falls down, from the warning on.
        const float x = ball->convertToWorldSpace(engine::Vec2()).x;
        // The column follows the node's x, not the body's, and runs from one screen below to one
        // above. Being onScreen, its bottom is lowered further by BotPlanner::trapRisk() as the
        // shaft scrolls.
        hazard.box.left = x - row->oSize.width / 2 - 10.0f;
        hazard.box.right = x + row->oSize.width / 2 + 10.0f;
        hazard.box.bottom = -screenHeight;
        hazard.box.top = 2 * screenHeight;
        hazard.onScreen = true;
        openFrom(0.0f, hazard);
    } else {
        // A kind without a branch above is not reported as a hazard, so a new trap must be added
        // to this chain.
        return;
    }
    out.hazards.push_back(hazard);
}

// Translates a trap kind into its bit in the roles' immunity mask. An unknown kind gives 0, which
// matches no mask and so never counts as resisted.
int immunityBit(int kind) {
    switch (kind) {
        case TrapType_Thorn:
            return TrapImmunity_Thorn;
        case TrapType_Landmine:
            return TrapImmunity_Landmine;
        case TrapType_Trigger:
            return TrapImmunity_Trigger;
        case TrapType_Laser:
            return TrapImmunity_Laser;
        case TrapType_Ghost:
            return TrapImmunity_Ghost;
        case TrapType_FlameThrower:
            return TrapImmunity_FlameThrower;
        case TrapType_Arrow:
            return TrapImmunity_Arrow;
        case TrapType_FireBall:
            return TrapImmunity_FireBall;
        default:
            return 0;
    }
}

}  // namespace

bool BotWorld::Hazard::deadlyBetween(float from, float to) const {
    if (always)
        return true;
    // Two spans overlap when each begins before the other ends. Against a window of 0.85 to 1.65,
    // passing from 1.6 to 1.9 is deadly, while starting exactly at 1.65 is not.
    for (int i = 0; i < windowCount; ++i) {
        if (from < windows[i][1] && windows[i][0] < to)
            return true;
    }
    return false;
}

// Gives the index of the platform that carries the leader, or -1 while it falls or has none under
// it.
int BotWorld::standing() const {
    if (leaderFalling)
        return -1;
    int best = -1;
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        const Platform& platform = platforms[i];
        // The leader's box stays on a platform until it has passed the edge.
        const bool under = leaderX >= platform.left - 24.0f && leaderX <= platform.right + 24.0f;
        // The surface may be level with the leader's origin or less than 75 points below it, and
        // the highest match wins: at height 500, tops of 430 and 480 both qualify and 480 is
        // taken.
        if (under && platform.top <= leaderY && platform.top > leaderY - 75.0f &&
            (best < 0 || platform.top > platforms[best].top)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Finds the first platform met by a straight fall at x. A negative reach narrows the platforms for
// a sure catch and a positive one widens them: edges at 100 and 200 become 106 and 194 with -6, or
// 80 and 220 with 20.
int BotWorld::landing(float x, float from, float reach) const {
    int best = -1;
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        const Platform& platform = platforms[i];
        // The 5 points rule out the platform being left and others level with it.
        if (platform.top >= from - 5.0f || x < platform.left - reach || x > platform.right + reach)
            continue;
        if (best < 0 || platform.top > platforms[best].top)
            best = static_cast<int>(i);
    }
    return best;
}

void BotWorld::mergePlatforms() {
    // Highest first is a promise to BotRoute, which fills its depths from the end of the list and
    // needs lower platforms done before higher ones.
    std::sort(platforms.begin(), platforms.end(), [](const Platform& a, const Platform& b) {
        return a.top != b.top ? a.top > b.top : a.left < b.left;
    });
    std::vector<Platform> merged;
    for (const Platform& platform : platforms) {
        // A seam between touching pieces would otherwise look like an edge to drop from. Pieces at
        // 0 to 100 and 103 to 200 become one platform, while one starting at 105 stays apart.
        // Bricks join only bricks, and tilting platforms stay single.
        if (!merged.empty() && std::fabs(merged.back().top - platform.top) < 2.0f &&
            merged.back().crumbling == platform.crumbling && !platform.tilting &&
            !merged.back().tilting && platform.left <= merged.back().right + 4.0f) {
            merged.back().right = std::max(merged.back().right, platform.right);
            continue;
        }
        merged.push_back(platform);
    }
    platforms.swap(merged);
}

int BotWorld::kindImmunityBit(int kind) {
    return immunityBit(kind);
}

// Returns false when there is no leader, shaft or physics scene; the snapshot then holds its
// defaults and empty lists.
bool BotWorld::read(BotWorld& out) {
    // A world read every frame keeps its lists' room.
    std::vector<Platform> platforms = std::move(out.platforms);
    std::vector<Hazard> hazards = std::move(out.hazards);
    std::vector<Reward> rewards = std::move(out.rewards);
    out = BotWorld();
    out.platforms = std::move(platforms);
    out.hazards = std::move(hazards);
    out.rewards = std::move(rewards);
    // The lists moved back still hold the previous reading, so they are emptied before the early
    // return below can leave stale entries.
    out.platforms.clear();
    out.hazards.clear();
    out.rewards.clear();
    MyRoleControler* team = MainScene::_poRoleControler;
    Role* leader = team ? team->GetLeader() : nullptr;
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!leader || !MainScene::_poSegmentControler || !scene || !scene->getPhysicsWorld())
        return false;
    const engine::Vec2 at = leader->convertToWorldSpace(engine::Vec2());
    out.leaderX = at.x;
    out.leaderY = at.y;
    engine::PhysicsBody* leaderBody = leader->getPhysicsBody();
    // Slower downward movement still counts as standing, as does a leader without a body.
    out.leaderFalling = leaderBody && leaderBody->getVelocity().y <= -60.0f;
    // The floor keeps walking times finite when the team reports no speed.
    out.runSpeed = std::max(50.0f, team->_fRunSpeed);
    out.scrollSpeed = static_cast<float>(MySpeedMgr::GetInstance()->_usSpeed);
    out.leftBound = Role::POSITION_LEFT_BOUND;
    out.rightBound = Role::POSITION_RIGHT_BOUND;
    const engine::Size screen = MyScreenMgr::GetInstance()->_oVisibleSize;
    out.screenHeight = screen.height;
    const float scale = MyPlayerDataMgr::GetInstance()->_fRoleScale;
    for (const Role* role : team->GetTeam()) {
        if (const RoleData* row = role->GetRoleData()) {
            // The largest member sets the size, so the planner's boxes fit the whole team.
            out.halfWidth = std::max(out.halfWidth, row->oSize.width * scale / 2);
            out.height = std::max(out.height, row->oSize.height * scale);
        }
    }
    // The followers walk where the leader walks: a trap is harmless only to a team that all
    // resists it.
    for (int kind : {TrapType_Thorn, TrapType_Landmine, TrapType_Trigger, TrapType_Laser,
                     TrapType_Ghost, TrapType_FlameThrower, TrapType_Arrow, TrapType_FireBall}) {
        // A single member without the resistance keeps the bit from being set.
        bool all = true;
        for (const Role* role : team->GetTeam())
            all = all && role->IsImmunity(immunityBit(kind));
        if (all)
            out.immunity |= immunityBit(kind);
    }
    // Positive pushes right and negative left, as BotPlanner::leg() adds it to the running speed.
    out.drift = team->_fDrift;
    // The size is unsigned, so subtracting from an empty team would wrap to a huge number.
    const std::size_t followers = team->GetTeam().size() > 0 ? team->GetTeam().size() - 1 : 0;
    const int level = MyPlayerDataMgr::GetInstance()->_iNowLevel;
    // Frames become seconds here: three followers with a delay of 8 trail by 24 / 60 = 0.4
    // seconds, which the planner adds to the time the leader leaves an edge.
    out.trail = static_cast<float>(followers * MySpeedMgr::FollowDelayOfLevel(level)) / 60.0f;
    collectPlatforms(MainScene::_poSegmentControler, out.platforms);
    out.mergePlatforms();
    for (engine::PhysicsBody* body : scene->getPhysicsWorld()->getAllBodies()) {
        const std::uint32_t category = body->getCategoryBitmask();
        if (category != kSurpriseCategory && category != kPickupCategory)
            continue;
        engine::Node* node = body->getNode();
        auto* surprise = dynamic_cast<Surprise*>(node);
        // A part's body sits on a node two levels below its surprise. The parent is checked before
        // going through it; a missing grandparent simply casts to null.
        if (!surprise && node && node->getParent() && body->getTag() == BODY_TAG_SURPRISE_PART)
            surprise = dynamic_cast<Surprise*>(node->getParent()->getParent());
        if (!surprise || !surprise->IsInPlay() || !shownAll(surprise))
            continue;
        readSurprise(surprise, body, screen.width, screen.height, out);
    }
    return true;
}
