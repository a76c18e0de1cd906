#include "engine/physics/PhysicsWorld.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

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

// The chain stamps (as PhysicsWorld::frameStamp) of a pass in which no node moves. Bodies that
// joined one after another mostly hang below the same nodes at the same depth (the platforms
// of a segment), so the walk up from a body's node stops where it meets the last walk at the
// same depth and takes the rest of the sum from there.
class ChainMemo {
  public:
    ChainMemo(const Node* frame, std::uint64_t frameLink) : frame_(frame), frameLink_(frameLink) {}

    std::uint64_t stamp(const Node* node, bool& inFrame) {
        std::uint64_t above = 0;
        int depth = 0;
        for (const Node* at = node->getParent();; at = at->getParent(), ++depth) {
            if (!at || at == frame_) {
                inFrame = at != nullptr || frame_ == nullptr;
                above = at ? frameLink_ : 0;
                known_ = depth;
                break;
            }
            if (depth < known_ && nodes_[depth] == at) {
                inFrame = inFrame_;
                above = above_[depth];
                break;
            }
            if (depth == kDepth) {
                known_ = 0;
                return fullStamp(node, inFrame);
            }
            nodes_[depth] = at;
            links_[depth] = linkStamp(at);
        }
        for (int i = depth - 1; i >= 0; --i) {
            above += links_[i];
            above_[i] = above;
        }
        inFrame_ = inFrame;
        return linkStamp(node) + above;
    }

  private:
    static constexpr int kDepth = 12;

    std::uint64_t fullStamp(const Node* node, bool& inFrame) const {
        std::uint64_t stamp = linkStamp(node);
        for (const Node* at = node->getParent(); at; at = at->getParent()) {
            if (at == frame_) {
                inFrame = true;
                return stamp + frameLink_;
            }
            stamp += linkStamp(at);
        }
        inFrame = frame_ == nullptr;
        return stamp;
    }

    const Node* frame_;
    std::uint64_t frameLink_;
    // The last walk: the ancestors at each depth above a body's node, their links, and the
    // stamp of the chain from each up to the frame.
    const Node* nodes_[kDepth];
    std::uint64_t links_[kDepth];
    std::uint64_t above_[kDepth];
    int known_ = 0;
    bool inFrame_ = false;
};

// What a chain below a frame adds for the frame itself: not its motion, which does not move
// what it carries, but each change of its shape (a scale).
std::uint64_t frameLink(std::uint64_t shapeVersion) {
    return shapeVersion * 0xA24BAED4963EE407ull;
}

// Changes whenever the node or any ancestor moved or the chain was re-parented.
std::uint64_t chainStamp(const Node* node) {
    std::uint64_t stamp = 0;
    for (const Node* n = node; n; n = n->getParent())
        stamp += linkStamp(n);
    return stamp;
}

// Chipmunk builds with its debug checks on announce themselves on standard output when the
// first space is made; the program's standard output is for its own report lines, so that one
// announcement goes to the null device.
cpSpace* newSpace() {
    static bool announced = false;
    if (announced)
        return cpSpaceNew();
    announced = true;
    std::fflush(stdout);
    const int savedOut = dup(STDOUT_FILENO);
    const int nullOut = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool silenced = savedOut >= 0 && nullOut >= 0 && dup2(nullOut, STDOUT_FILENO) >= 0;
    cpSpace* space = cpSpaceNew();
    if (silenced) {
        std::fflush(stdout);
        dup2(savedOut, STDOUT_FILENO);
    }
    if (nullOut >= 0)
        close(nullOut);
    if (savedOut >= 0)
        close(savedOut);
    return space;
}

}  // namespace

// The Chipmunk space behind a world, and the callbacks Chipmunk calls on it.
// Keeps Chipmunk's default bounding-box tree index: with bodies that move every step (the
// scrolling shaft) a spatial hash keeps re-hashing and its cost grows without end.
struct ChipmunkSpace {
    cpSpace* space = newSpace();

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
    sharedContacts_.reserve(16);
    dynamicBodies_.reserve(32);
    pending_.reserve(32);
    applying_.reserve(32);
}

PhysicsWorld::~PhysicsWorld() {
    tearingDown_ = true;
    while (PhysicsBody* body = firstBody_) {
        unlinkBody(body);
        body->world_ = nullptr;
        reconcile(body);
        listDynamic(*body);
        body->release();
    }
    applyPendingChanges();
    if (frame_)
        frame_->release();
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    if (!isFinite(gravity.x, gravity.y)) {
        logf("physics: refused gravity (%g, %g) (not a finite number)", gravity.x, gravity.y);
        return;
    }
    gravity_ = gravity;
    applyGravity();
}

void PhysicsWorld::applyGravity() {
    double x = 0.0, y = 0.0;
    worldToFrameVector(gravity_, x, y);
    cpSpaceSetGravity(native_->space, cpv(x, y));
}

// ---- the frame ----

void PhysicsWorld::setFrameNode(Node* frame) {
    if (frame == frame_)
        return;
    if (stepping_ || cpSpaceIsLocked(native_->space)) {
        logf("physics: a frame change asked for inside a step was ignored");
        return;
    }
    // Every body keeps its place in the world: take it in the old frame, give it in the new.
    struct Kept {
        Vec2 place, velocity;
        float turn;
    };
    auto keep = [this](PhysicsBody* body) {
        cpBody* native = body->native_->body;
        cpVect p = cpBodyGetPosition(native);
        cpVect v = cpBodyGetVelocity(native);
        float turn =
            static_cast<float>(cpBodyGetAngle(native)) - frameState_.rotation * kRadiansPerDegree;
        return Kept{frameToWorld(p.x, p.y), frameToWorldVector(v.x, v.y), turn};
    };
    // The frame's place is read twice over every body: once in each frame. A vector would
    // allocate; the bodies are walked twice instead, keeping only one body's values at a time.
    if (frame)
        frame->retain();
    Frame oldState = frameState_;
    Node* oldFrame = frame_;
    frame_ = frame;
    frameState_ = Frame();
    frameState_.version = oldState.version + 1;
    frameState_.shapeVersion = oldState.shapeVersion + 1;
    updateFrame();
    Frame newState = frameState_;
    for (PhysicsBody* body = firstBody_; body; body = body->nextInWorld_) {
        if (body->placedIn_ != this)
            continue;
        frameState_ = oldState;
        Kept kept = keep(body);
        frameState_ = newState;
        cpBody* native = body->native_->body;
        double x = 0.0, y = 0.0;
        worldToFrame(kept.place, x, y);
        cpBodySetPosition(native, cpv(x, y));
        cpBodySetAngle(native, kept.turn + frameState_.rotation * kRadiansPerDegree);
        if (cpBodyGetType(native) == CP_BODY_TYPE_DYNAMIC) {
            worldToFrameVector(kept.velocity, x, y);
            cpBodySetVelocity(native, cpv(x, y));
        } else {
            cpBodySetVelocity(native, cpvzero);
            cpBodySetAngularVelocity(native, 0.0);
            body->carried_ = false;
        }
        body->synced_ = false;
    }
    cpSpaceReindexStatic(native_->space);
    applyGravity();
    if (oldFrame)
        oldFrame->release();
}

bool PhysicsWorld::updateFrame() {
    if (!frame_)
        return false;
    std::uint64_t stamp = chainStamp(frame_);
    if (frameState_.known && stamp == frameState_.stamp)
        return false;
    const AffineTransform& w = frame_->getNodeToWorldTransform();
    float rotation = 0.0f;
    for (const Node* n = frame_; n; n = n->getParent())
        rotation += n->getRotation();
    if (!isFinite(w.tx, w.ty) || !std::isfinite(rotation)) {
        if (!frameState_.badPlaceLogged) {
            logf(
                "physics: the frame node is at a place or turn that is not a number; the world "
                "keeps its last frame");
            frameState_.badPlaceLogged = true;
        }
        return false;
    }
    Frame& f = frameState_;
    bool turned = !f.known || rotation != f.rotation;
    f.stamp = stamp;
    f.known = true;
    f.originX = w.tx;
    f.originY = w.ty;
    if (turned) {
        f.rotation = rotation;
        double radians = -static_cast<double>(rotation) * kRadiansPerDegree;
        f.cosine = rotation == 0.0f ? 1.0 : std::cos(radians);
        f.sine = rotation == 0.0f ? 0.0 : std::sin(radians);
    }
    // The frame's own place in its space: the linear part of its transform without its turn.
    WorldPlaceCache::Place shape;
    auto unturn = [&f](float x, float y, float& outX, float& outY) {
        outX = static_cast<float>(f.cosine * x + f.sine * y);
        outY = static_cast<float>(-f.sine * x + f.cosine * y);
    };
    unturn(w.a, w.b, shape.transform.a, shape.transform.b);
    unturn(w.c, w.d, shape.transform.c, shape.transform.d);
    const AffineTransform& t = shape.transform;
    shape.translationOnly = t.a == 1.0f && t.b == 0.0f && t.c == 0.0f && t.d == 1.0f;
    if (!(shape.transform == f.shape.transform))
        ++f.shapeVersion;
    f.shape = shape;
    ++f.version;
    if (turned)
        applyGravity();
    return true;
}

Vec2 PhysicsWorld::frameToWorld(double x, double y) const {
    const Frame& f = frameState_;
    return Vec2(static_cast<float>(f.cosine * x - f.sine * y + f.originX),
                static_cast<float>(f.sine * x + f.cosine * y + f.originY));
}

void PhysicsWorld::worldToFrame(const Vec2& world, double& x, double& y) const {
    const Frame& f = frameState_;
    double dx = world.x - f.originX, dy = world.y - f.originY;
    x = f.cosine * dx + f.sine * dy;
    y = -f.sine * dx + f.cosine * dy;
}

Vec2 PhysicsWorld::frameToWorldVector(double x, double y) const {
    const Frame& f = frameState_;
    return Vec2(static_cast<float>(f.cosine * x - f.sine * y),
                static_cast<float>(f.sine * x + f.cosine * y));
}

void PhysicsWorld::worldToFrameVector(const Vec2& world, double& x, double& y) const {
    const Frame& f = frameState_;
    x = f.cosine * world.x + f.sine * world.y;
    y = -f.sine * world.x + f.cosine * world.y;
}

std::uint64_t PhysicsWorld::frameStamp(const Node* node, bool& inFrame) const {
    // The node's own link, then its ancestors up to the frame (which is left out: its motion
    // does not move what it carries).
    std::uint64_t stamp = linkStamp(node);
    for (const Node* n = node->getParent(); n; n = n->getParent()) {
        if (n == frame_) {
            inFrame = true;
            return stamp + frameLink(frameState_.shapeVersion);
        }
        stamp += linkStamp(n);
    }
    inFrame = frame_ == nullptr;
    return stamp;
}

bool PhysicsWorld::framePlaceOf(const Node* node, double& x, double& y, double& angle,
                                bool& inFrame) {
    Vec2 place;
    float rotation = 0.0f;
    chainPlaceOf(node, place, rotation, inFrame);
    return toFrame(place, rotation, inFrame, x, y, angle);
}

void PhysicsWorld::chainPlaceOf(const Node* node, Vec2& place, float& rotation, bool& inFrame) {
    WorldPlaceCache::Place parent = places_.placeOf(node->getParent());
    place = parent.transform.apply(node->getPosition());
    rotation = parent.rotation + node->getRotation();
    inFrame = parent.inFrame || !frame_;
}

bool PhysicsWorld::toFrame(const Vec2& place, float rotation, bool inFrame, double& x, double& y,
                           double& angle) const {
    if (!isFinite(place.x, place.y) || !std::isfinite(rotation))
        return false;
    if (inFrame) {
        x = place.x;
        y = place.y;
    } else {
        worldToFrame(place, x, y);
        rotation -= frameState_.rotation;
    }
    angle = -static_cast<double>(rotation) * kRadiansPerDegree;
    return true;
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
    placeBodiesAtNodes(dt);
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

void PhysicsWorld::linkBody(PhysicsBody* body) {
    body->joinOrder_ = ++joinCount_;
    body->previousInWorld_ = lastBody_;
    body->nextInWorld_ = nullptr;
    (lastBody_ ? lastBody_->nextInWorld_ : firstBody_) = body;
    lastBody_ = body;
    ++bodyCount_;
}

void PhysicsWorld::unlinkBody(PhysicsBody* body) {
    (body->previousInWorld_ ? body->previousInWorld_->nextInWorld_ : firstBody_) =
        body->nextInWorld_;
    (body->nextInWorld_ ? body->nextInWorld_->previousInWorld_ : lastBody_) =
        body->previousInWorld_;
    body->previousInWorld_ = nullptr;
    body->nextInWorld_ = nullptr;
    --bodyCount_;
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    body->retain();
    linkBody(body);
    body->world_ = this;
    listDynamic(*body);
    body->synced_ = false;
    body->moving_ = false;
    body->carried_ = false;
    body->nodePlaced_ = false;
    if (Node* node = body->getNode()) {
        updateFrame();
        places_.beginPass();
        places_.setFrame(frame_, frameState_.shape);
        double x = 0.0, y = 0.0, angle = 0.0;
        bool inFrame = false;
        if (framePlaceOf(node, x, y, angle, inFrame)) {
            cpBody* native = body->native_->body;
            cpBodySetPosition(native, cpv(x, y));
            cpBodySetAngle(native, angle);
            body->placedIn_ = this;
        }
    }
    updateMembership(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (body->world_ != this)
        return;
    unlinkBody(body);
    body->world_ = nullptr;
    listDynamic(*body);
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
        body->carried_ = false;
        // The solver's position correction of the last step waits in the body for the next
        // one; a body that joins again must start without it, as a new one does. A step of 0
        // applies nothing and clears it.
        if (cpBodyGetType(native.body) == CP_BODY_TYPE_DYNAMIC)
            cpBodyUpdatePosition(native.body, 0.0);
        if (body->placedIn_ == this && !body->world_) {
            // Out of every world, the body keeps its place in world space.
            cpBody* b = native.body;
            cpVect p = cpBodyGetPosition(b);
            cpVect v = cpBodyGetVelocity(b);
            Vec2 place = frameToWorld(p.x, p.y);
            Vec2 velocity = frameToWorldVector(v.x, v.y);
            cpBodySetPosition(b, cpv(place.x, place.y));
            cpBodySetAngle(b, cpBodyGetAngle(b) - frameState_.rotation * kRadiansPerDegree);
            if (cpBodyGetType(b) == CP_BODY_TYPE_DYNAMIC)
                cpBodySetVelocity(b, cpv(velocity.x, velocity.y));
            body->placedIn_ = nullptr;
        }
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
    cpBodyType wanted = body.dynamic_  ? CP_BODY_TYPE_DYNAMIC
                        : body.moving_ ? CP_BODY_TYPE_KINEMATIC
                                       : CP_BODY_TYPE_STATIC;
    cpBodyType current = cpBodyGetType(native);
    if (current == wanted)
        return;
    PhysicsWorld* frame = body.placedIn_;
    if (current == CP_BODY_TYPE_DYNAMIC) {
        cpVect v = cpBodyGetVelocity(native);
        body.velocity_ = frame ? frame->frameToWorldVector(v.x, v.y)
                               : Vec2(static_cast<float>(v.x), static_cast<float>(v.y));
    }
    cpBodySetType(native, wanted);
    listDynamic(body);
    body.applyVelocityRule();
    body.carried_ = false;
    if (body.dynamic_) {
        body.applyMassAndMoment();
        double x = body.velocity_.x, y = body.velocity_.y;
        if (frame)
            frame->worldToFrameVector(body.velocity_, x, y);
        cpBodySetVelocity(native, cpv(x, y));
    } else {
        // Bodies that do not obey forces never drift from their nodes.
        cpBodySetVelocity(native, cpvzero);
        cpBodySetAngularVelocity(native, 0.0);
    }
}

void PhysicsWorld::listDynamic(PhysicsBody& body) {
    PhysicsWorld* wanted = body.world_ && cpBodyGetType(body.native_->body) == CP_BODY_TYPE_DYNAMIC
                               ? body.world_
                               : nullptr;
    if (body.listedIn_ == wanted)
        return;
    if (PhysicsWorld* listing = body.listedIn_) {
        auto& list = listing->dynamicBodies_;
        list.erase(std::find(list.begin(), list.end(), &body));
    }
    body.listedIn_ = wanted;
    if (wanted) {
        // In joining order, as the world's own list.
        auto& list = wanted->dynamicBodies_;
        auto at = std::upper_bound(list.begin(), list.end(), body.joinOrder_,
                                   [](std::uint64_t order, const PhysicsBody* listed) {
                                       return order < listed->joinOrder_;
                                   });
        list.insert(at, &body);
    }
}

// ---- bodies and nodes ----

void PhysicsWorld::placeBodiesAtNodes(float dt) {
    updateFrame();
    places_.beginPass();
    places_.setFrame(frame_, frameState_.shape);
    // No node moves in this pass: bodies share the stamps of the chains above them.
    ChainMemo chains(frame_, frameLink(frameState_.shapeVersion));
    for (PhysicsBody* body = firstBody_; body; body = body->nextInWorld_) {
        Node* node = body->node_;
        if (!node || !body->enabled_)
            continue;
        bool inFrame = false;
        std::uint64_t stamp = chains.stamp(node, inFrame);
        bool moved = !body->synced_ || stamp != body->syncedVersion_;
        // Only what is not carried by the frame moves when the frame does.
        bool frameMoved = !inFrame && body->frameVersion_ != frameState_.version;
        cpBody* native = body->native_->body;
        if (!moved && !frameMoved) {
            if (body->carried_) {
                cpBodySetVelocity(native, cpvzero);
                cpBodySetAngularVelocity(native, 0.0);
                body->carried_ = false;
            }
            continue;
        }
        bool joining = !body->synced_;
        body->syncedVersion_ = stamp;
        body->synced_ = true;
        body->frameVersion_ = frameState_.version;

        Vec2 place;
        float rotation = 0.0f;
        if (!moved && body->outsideKnown_) {
            // Only the frame moved: the node is where it was in the world.
            place = body->outsidePlace_;
            rotation = body->outsideTurn_;
        } else {
            chainPlaceOf(node, place, rotation, inFrame);
            body->outsideKnown_ = !inFrame;
            body->outsidePlace_ = place;
            body->outsideTurn_ = rotation;
        }
        double x = 0.0, y = 0.0, angle = 0.0;
        // Chipmunk aborts on a body place or angle that is not a number.
        if (!toFrame(place, rotation, inFrame, x, y, angle)) {
            if (!body->badPlaceLogged_) {
                logf(
                    "physics: a body's node is at a place or turn that is not a number; the body "
                    "stays");
                body->badPlaceLogged_ = true;
            }
            continue;
        }
        body->placedIn_ = this;
        cpVect now = cpBodyGetPosition(native);
        double turn = static_cast<float>(angle) - static_cast<float>(cpBodyGetAngle(native));
        bool turned = turn != 0.0;
        if (now.x == x && now.y == y && !turned) {
            if (body->carried_) {
                cpBodySetVelocity(native, cpvzero);
                cpBodySetAngularVelocity(native, 0.0);
                body->carried_ = false;
            }
            continue;
        }
        cpBodyType type = cpBodyGetType(native);
        if (type == CP_BODY_TYPE_DYNAMIC) {
            cpBodySetPosition(native, cpv(x, y));
            if (turned)
                cpBodySetAngle(native, angle);
            continue;
        }
        if (type == CP_BODY_TYPE_STATIC && body->native_->space) {
            if (joining) {
                // Its first place in the world is no motion: the index learns it once.
                cpBodySetPosition(native, cpv(x, y));
                cpBodySetAngle(native, angle);
                cpSpaceReindexShapesForBody(native_->space, native);
                continue;
            }
            // It moves in the frame: from now on a kinematic body, which needs no reindexing.
            body->moving_ = true;
            applyBodyType(*body);
        }
        double dx = x - now.x, dy = y - now.y;
        bool carry = !moved && dx * dx + dy * dy <= kLargestCarriedMove * kLargestCarriedMove &&
                     std::fabs(turn) < 1.0 && body->native_->space;
        if (carry) {
            // The solver moves it there within the step, so what touches it sees the motion.
            // A steady scroll gives the same velocity step after step: a kinematic body then
            // keeps the one it has.
            cpVect velocity = cpv(dx / dt, dy / dt);
            cpVect current = cpBodyGetVelocity(native);
            if (current.x != velocity.x || current.y != velocity.y)
                cpBodySetVelocity(native, velocity);
            double spin = turn / dt;
            if (cpBodyGetAngularVelocity(native) != spin)
                cpBodySetAngularVelocity(native, spin);
            body->carried_ = true;
        } else {
            cpBodySetPosition(native, cpv(x, y));
            if (turned)
                cpBodySetAngle(native, angle);
            if (body->carried_) {
                cpBodySetVelocity(native, cpvzero);
                cpBodySetAngularVelocity(native, 0.0);
                body->carried_ = false;
            }
        }
    }
}

void PhysicsWorld::placeNodesAtBodies() {
    places_.beginPass();
    places_.setFrame(frame_, frameState_.shape);
    // Only dynamic bodies give their nodes places; placing nodes changes no body's kind.
    for (PhysicsBody* body : dynamicBodies_) {
        Node* node = body->node_;
        cpBody* native = body->native_->body;
        if (!node || !body->enabled_ || !body->synced_)
            continue;
        cpVect p = cpBodyGetPosition(native);
        cpFloat angle = cpBodyGetAngle(native);
        // Where it gave its node a place last time, its node unmoved by the game before the
        // step: either nothing on the chain moved since and the node is already there, or
        // something did during the step and the game's placement wins. The node stays.
        if (body->nodePlaced_ && body->syncedVersion_ == body->placedVersion_ &&
            p.x == body->placedAt_[0] && p.y == body->placedAt_[1] && angle == body->placedAt_[2]) {
            continue;
        }
        bool inFrame = false;
        std::uint64_t stamp = frameStamp(node, inFrame);
        // Moved by the game during the step: its placement wins, the body follows next step.
        if (stamp != body->syncedVersion_)
            continue;
        if (!isFinite(static_cast<float>(p.x), static_cast<float>(p.y)))
            continue;

        WorldPlaceCache::Place parent = places_.placeOf(node->getParent());
        const AffineTransform& t = parent.transform;
        // A parent scaled to nothing has no place for the body: the node stays until it grows.
        if (!parent.translationOnly && !(t.a * t.d - t.b * t.c != 0.0f))
            continue;
        float degrees = -static_cast<float>(angle) / kRadiansPerDegree;
        Vec2 place(static_cast<float>(p.x), static_cast<float>(p.y));
        if (!parent.inFrame && frame_) {
            place = frameToWorld(p.x, p.y);
            degrees += frameState_.rotation;
        }
        Vec2 local = parent.translationOnly ? Vec2(place.x - t.tx, place.y - t.ty)
                                            : t.inverse().apply(place);
        if (!isFinite(local.x, local.y))
            continue;
        std::uint64_t before = linkStamp(node);
        node->setPosition(local);
        // As a place, a turn that stays the same leaves the node unmoved.
        float rotation = degrees - parent.rotation;
        if (body->rotationEnabled_ && !(node->getRotation() == rotation))
            node->setRotation(rotation);
        body->syncedVersion_ = stamp - before + linkStamp(node);
        // Outside the frame the node's place changes with the frame's motion.
        body->nodePlaced_ = inFrame;
        // The node moved without the game moving it: where it was is no longer known.
        body->outsideKnown_ = false;
        body->placedVersion_ = body->syncedVersion_;
        body->placedAt_[0] = p.x;
        body->placedAt_[1] = p.y;
        body->placedAt_[2] = angle;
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
