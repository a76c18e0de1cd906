#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/internal/ChipmunkBody.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

bool isFinite(float x, float y) {
    return std::isfinite(x) && std::isfinite(y);
}

// One link of a node chain: changes when the node moves or is replaced by another node.
std::uint64_t linkStamp(const Node* node) {
    auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
    return (address * 0x9E3779B97F4A7C15ull) ^
           (node->getTransformVersion() * 0xC2B2AE3D27D4EB4Full + 0x165667B19E3779F9ull);
}

// Changes whenever the node or any ancestor moved or the chain was re-parented.
std::uint64_t chainStamp(const Node* node) {
    std::uint64_t stamp = 0;
    for (const Node* n = node; n; n = n->getParent())
        stamp += linkStamp(n);
    return stamp;
}

}  // namespace

// The Chipmunk space behind a world, and the callbacks Chipmunk calls on it.
// Keeps Chipmunk's default bounding-box tree index: with bodies that move every step (the
// scrolling shaft) a spatial hash keeps re-hashing and its cost grows without end.
struct ChipmunkSpace {
    cpSpace* space = cpSpaceNew();

    ChipmunkSpace(const ChipmunkSpace&) = delete;
    ChipmunkSpace& operator=(const ChipmunkSpace&) = delete;
    explicit ChipmunkSpace(PhysicsWorld* world) {
        cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space);
        handler->beginFunc = &ChipmunkSpace::begin;
        handler->separateFunc = &ChipmunkSpace::separate;
        handler->userData = world;
    }
    ~ChipmunkSpace() { cpSpaceFree(space); }

    static cpBool begin(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        auto* world = static_cast<PhysicsWorld*>(data);
        CP_ARBITER_GET_SHAPES(arbiter, a, b);
        auto* shapeA = static_cast<PhysicsShape*>(cpShapeGetUserData(a));
        auto* shapeB = static_cast<PhysicsShape*>(cpShapeGetUserData(b));
        PhysicsBody* bodyA = shapeA->getBody();
        PhysicsBody* bodyB = shapeB->getBody();
        // Arbiters are reused: clear the report mark of an earlier pair.
        cpArbiterSetUserData(arbiter, nullptr);
        // A body disabled inside this step already takes part in nothing.
        if (!bodyA->isEnabled() || !bodyB->isEnabled())
            return cpFalse;
        // Two bodies that never move by themselves neither report nor push.
        if (cpBodyGetType(cpShapeGetBody(a)) != CP_BODY_TYPE_DYNAMIC &&
            cpBodyGetType(cpShapeGetBody(b)) != CP_BODY_TYPE_DYNAMIC) {
            return cpFalse;
        }
        bool report = (bodyA->getCategoryBitmask() & bodyB->getContactTestBitmask()) != 0 &&
                      (bodyB->getCategoryBitmask() & bodyA->getContactTestBitmask()) != 0;
        bool push = (bodyA->getCategoryBitmask() & bodyB->getCollisionBitmask()) != 0 &&
                    (bodyB->getCategoryBitmask() & bodyA->getCollisionBitmask()) != 0;
        if (report) {
            cpArbiterSetUserData(arbiter, world);
            bool allowed;
            if (!world->joinSharedContact(bodyA, bodyB, allowed)) {
                PhysicsContact contact(PhysicsContact::EventCode::Begin, shapeA, shapeB);
                // Every listener hears the begin, even after one has vetoed.
                allowed = world->dispatchBegin(contact);
                world->recordSharedContact(bodyA, bodyB, allowed);
            }
            // A listener may have disabled either body: it takes part in nothing from now on.
            push = push && allowed && bodyA->isEnabled() && bodyB->isEnabled();
        }
        // False keeps the pair apart until it separates; Chipmunk still reports the separation.
        return push ? cpTrue : cpFalse;
    }

    static void separate(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        auto* world = static_cast<PhysicsWorld*>(data);
        if (cpArbiterGetUserData(arbiter) != world)
            return;
        cpArbiterSetUserData(arbiter, nullptr);
        if (world->tearingDown_)
            return;
        CP_ARBITER_GET_SHAPES(arbiter, a, b);
        auto* shapeA = static_cast<PhysicsShape*>(cpShapeGetUserData(a));
        auto* shapeB = static_cast<PhysicsShape*>(cpShapeGetUserData(b));
        if (world->leaveSharedContact(shapeA->getBody(), shapeB->getBody()))
            return;
        PhysicsContact contact(PhysicsContact::EventCode::Separate, shapeA, shapeB);
        world->dispatchSeparate(contact);
    }
};

PhysicsWorld::PhysicsWorld(Scene* scene, DispatcherSource dispatcher)
    : scene_(scene),
      dispatcher_(std::move(dispatcher)),
      native_(std::make_unique<ChipmunkSpace>(this)) {
    bodies_.reserve(256);
    sharedContacts_.reserve(16);
    pending_.reserve(32);
    applying_.reserve(32);
}

PhysicsWorld::~PhysicsWorld() {
    tearingDown_ = true;
    std::vector<PhysicsBody*> bodies;
    bodies.swap(bodies_);
    for (PhysicsBody* body : bodies) {
        body->world_ = nullptr;
        reconcile(body);
        body->release();
    }
    applyPendingChanges();
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    if (!isFinite(gravity.x, gravity.y)) {
        logf("physics: refused gravity (%g, %g) (not a finite number)", gravity.x, gravity.y);
        return;
    }
    gravity_ = gravity;
    cpSpaceSetGravity(native_->space, cpv(gravity.x, gravity.y));
}

void PhysicsWorld::step(float dt) {
    autoStep_ = false;
    advance(dt);
}

void PhysicsWorld::advance(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        logf("physics: refused a step of %g s (must be positive and finite)", dt);
        return;
    }
    if (stepping_) {
        logf("physics: a step asked for inside a step was ignored");
        return;
    }
    placeBodiesAtNodes();
    stepping_ = true;
    cpSpaceStep(native_->space, dt);
    stepping_ = false;
    applyPendingChanges();
    placeNodesAtBodies();
}

void PhysicsWorld::stepFrame(float dt) {
    if (autoStep_ && dt > 0.0f)
        advance(dt);
}

// ---- membership ----

void PhysicsWorld::addBody(PhysicsBody* body) {
    body->retain();
    body->joinedAt_ = bodies_.size();
    bodies_.push_back(body);
    body->world_ = this;
    body->synced_ = false;
    if (Node* node = body->getNode()) {
        Node* parent = node->getParent();
        Vec2 place =
            parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
        if (isFinite(place.x, place.y)) {
            cpBodySetPosition(body->native_->body, cpv(place.x, place.y));
        }
    }
    updateMembership(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    // The body sits between the start and where it joined; searching from both ends at once
    // finds it at once when bodies leave oldest first (segments scrolling away) or newest first.
    if (bodies_.empty())
        return;
    std::size_t low = 0;
    std::size_t high = std::min(body->joinedAt_, bodies_.size() - 1) + 1;
    std::size_t found = bodies_.size();
    while (low < high) {
        if (bodies_[low] == body) {
            found = low;
            break;
        }
        if (bodies_[--high] == body) {
            found = high;
            break;
        }
        ++low;
    }
    if (found == bodies_.size())
        return;
    bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(found));
    body->world_ = nullptr;
    updateMembership(body);
    body->release();
}

void PhysicsWorld::updateMembership(PhysicsBody* body) {
    if (stepping_ || cpSpaceIsLocked(native_->space)) {
        // Listed twice (after waiting in another world meanwhile) is harmless: reconciling
        // again changes nothing, and each entry holds its own reference.
        if (body->pendingIn_ != this) {
            body->pendingIn_ = this;
            body->retain();
            pending_.push_back(body);
        }
        return;
    }
    reconcile(body);
    applyPendingChanges();
}

void PhysicsWorld::applyPendingChanges() {
    if (stepping_ || cpSpaceIsLocked(native_->space))
        return;
    while (!pending_.empty()) {
        applying_.swap(pending_);
        for (PhysicsBody* body : applying_) {
            if (body->pendingIn_ == this)
                body->pendingIn_ = nullptr;
            reconcile(body);
            body->release();
        }
        applying_.clear();
    }
}

void PhysicsWorld::reconcile(PhysicsBody* body) {
    ChipmunkBody& native = *body->native_;
    cpSpace* space = native_->space;
    if (native.space && native.space != space)
        return;  // still leaving another world
    bool wanted = body->world_ == this && body->enabled_;
    if (native.space && !wanted) {
        // Removing shapes reports the separation of every reported contact they had.
        for (int i = 0; i < native.shapeCount; ++i)
            cpSpaceRemoveShape(space, native.shapes[i]);
        cpSpaceRemoveBody(space, native.body);
        native.space = nullptr;
        // It moved on to another scene's world while it was still leaving this one.
        if (body->world_ && body->world_ != this)
            body->world_->updateMembership(body);
    }
    applyBodyType(*body);
    if (!native.space && wanted) {
        cpSpaceAddBody(space, native.body);
        for (int i = 0; i < native.shapeCount; ++i)
            cpSpaceAddShape(space, native.shapes[i]);
        native.space = space;
    }
}

void PhysicsWorld::applyBodyType(PhysicsBody& body) {
    cpBody* native = body.native_->body;
    cpBodyType wanted = body.dynamic_ ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_KINEMATIC;
    if (cpBodyGetType(native) == wanted)
        return;
    if (!body.dynamic_) {
        cpVect v = cpBodyGetVelocity(native);
        body.velocity_ = Vec2(static_cast<float>(v.x), static_cast<float>(v.y));
    }
    cpBodySetType(native, wanted);
    if (body.dynamic_) {
        body.applyMassAndMoment();
        cpBodySetVelocity(native, cpv(body.velocity_.x, body.velocity_.y));
    } else {
        // Bodies that do not obey forces never drift from their nodes.
        cpBodySetVelocity(native, cpvzero);
        cpBodySetAngularVelocity(native, 0.0);
    }
}

// ---- bodies and nodes ----

void PhysicsWorld::placeBodiesAtNodes() {
    places_.beginPass();
    for (PhysicsBody* body : bodies_) {
        Node* node = body->node_;
        if (!node || !body->enabled_)
            continue;
        std::uint64_t stamp = chainStamp(node);
        if (body->synced_ && stamp == body->syncedVersion_)
            continue;
        body->syncedVersion_ = stamp;
        body->synced_ = true;

        WorldPlaceCache::Place parent = places_.placeOf(node->getParent());
        Vec2 place = parent.transform.apply(node->getPosition());
        float angle = -(parent.rotation + node->getRotation()) * kRadiansPerDegree;
        // Chipmunk aborts on a body place or angle that is not a number.
        if (!isFinite(place.x, place.y) || !std::isfinite(angle)) {
            if (!body->badPlaceLogged_) {
                logf(
                    "physics: a body's node is at a place or turn that is not a number; the body "
                    "stays");
                body->badPlaceLogged_ = true;
            }
            continue;
        }
        cpBody* native = body->native_->body;
        cpBodySetPosition(native, cpv(place.x, place.y));
        if (angle != static_cast<float>(cpBodyGetAngle(native)))
            cpBodySetAngle(native, angle);
    }
}

void PhysicsWorld::placeNodesAtBodies() {
    places_.beginPass();
    for (PhysicsBody* body : bodies_) {
        Node* node = body->node_;
        cpBody* native = body->native_->body;
        if (!node || !body->enabled_ || !body->synced_ ||
            cpBodyGetType(native) != CP_BODY_TYPE_DYNAMIC) {
            continue;
        }
        std::uint64_t stamp = chainStamp(node);
        // Moved by the game during the step: its placement wins, the body follows next step.
        if (stamp != body->syncedVersion_)
            continue;
        cpVect p = cpBodyGetPosition(native);
        if (!isFinite(static_cast<float>(p.x), static_cast<float>(p.y)))
            continue;

        WorldPlaceCache::Place parent = places_.placeOf(node->getParent());
        const AffineTransform& t = parent.transform;
        // A parent scaled to nothing has no place for the body: the node stays until it grows.
        if (!parent.translationOnly && !(t.a * t.d - t.b * t.c != 0.0f))
            continue;
        Vec2 world(static_cast<float>(p.x), static_cast<float>(p.y));
        Vec2 local = parent.translationOnly ? Vec2(world.x - t.tx, world.y - t.ty)
                                            : t.inverse().apply(world);
        if (!isFinite(local.x, local.y))
            continue;
        std::uint64_t before = linkStamp(node);
        node->setPosition(local);
        if (body->rotationEnabled_) {
            float degrees = -static_cast<float>(cpBodyGetAngle(native)) / kRadiansPerDegree;
            node->setRotation(degrees - parent.rotation);
        }
        body->syncedVersion_ = stamp - before + linkStamp(node);
    }
}

// ---- contacts ----

namespace {

bool hasSeveralShapes(const PhysicsBody* body) {
    return body->getShape()->getKind() == PhysicsShape::Kind::EdgeBox;
}

}  // namespace

// An edge box is four Chipmunk shapes; a body touching two of its edges at once (in a corner)
// is still one contact between two bodies, reported once.
bool PhysicsWorld::joinSharedContact(PhysicsBody* a, PhysicsBody* b, bool& allowed) {
    if (!hasSeveralShapes(a) && !hasSeveralShapes(b))
        return false;
    for (SharedContact& shared : sharedContacts_) {
        if (shared.isPair(a, b)) {
            ++shared.touching;
            allowed = shared.allowed;
            return true;
        }
    }
    return false;
}

void PhysicsWorld::recordSharedContact(PhysicsBody* a, PhysicsBody* b, bool allowed) {
    if (hasSeveralShapes(a) || hasSeveralShapes(b))
        sharedContacts_.push_back({a, b, 1, allowed});
}

bool PhysicsWorld::leaveSharedContact(PhysicsBody* a, PhysicsBody* b) {
    if (!hasSeveralShapes(a) && !hasSeveralShapes(b))
        return false;
    for (std::size_t i = 0; i < sharedContacts_.size(); ++i) {
        SharedContact& shared = sharedContacts_[i];
        if (shared.isPair(a, b)) {
            if (--shared.touching > 0)
                return true;
            sharedContacts_.erase(sharedContacts_.begin() + static_cast<std::ptrdiff_t>(i));
            return false;
        }
    }
    return false;
}

EventDispatcher* PhysicsWorld::currentDispatcher() const {
    return dispatcher_ ? dispatcher_() : nullptr;
}

bool PhysicsWorld::dispatchBegin(PhysicsContact& contact) {
    EventDispatcher* dispatcher = currentDispatcher();
    if (!dispatcher)
        return true;
    bool allowed = true;
    dispatcher->forEachListener(
        EventListenerPhysicsContact::kListenerKey, [&](EventListener* listener) {
            auto* physics = static_cast<EventListenerPhysicsContact*>(listener);
            if (physics->onContactBegin && !physics->onContactBegin(contact))
                allowed = false;
            return true;
        });
    return allowed;
}

void PhysicsWorld::dispatchSeparate(PhysicsContact& contact) {
    EventDispatcher* dispatcher = currentDispatcher();
    if (!dispatcher)
        return;
    dispatcher->forEachListener(
        EventListenerPhysicsContact::kListenerKey, [&](EventListener* listener) {
            auto* physics = static_cast<EventListenerPhysicsContact*>(listener);
            if (physics->onContactSeparate)
                physics->onContactSeparate(contact);
            return true;
        });
}

}  // namespace engine
