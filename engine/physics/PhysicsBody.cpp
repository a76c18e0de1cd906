/*
 * Builds rigid bodies over Chipmunk and keeps their settings in step with the native body. The
 * factories check sizes or ends and pass corners to createWithShapes, which checks the rest, works
 * out mass and moment, and makes the shapes on a kinematic body. Mass, moment and velocities reach
 * Chipmunk only while the native body is dynamic. Places and velocities pass through the frame of
 * placedIn_ when it is set. Entering the stage joins the world of the scene at the root of the
 * node's tree, and leaving it leaves that world.
 */
#include "engine/physics/PhysicsBody.h"

#include <cmath>
#include <limits>

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/ChipmunkBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

bool isFinite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool isUsableMaterial(const PhysicsMaterial& m) {
    // Chipmunk aborts on a negative restitution or friction.
    return std::isfinite(m.density) && m.density >= 0.0f && std::isfinite(m.restitution) &&
           m.restitution >= 0.0f && std::isfinite(m.friction) && m.friction >= 0.0f;
}

void clampSpin(cpBody* native, cpFloat limit) {
    // Read once: since the limit is never negative, at most one of the two tests below can hold.
    cpFloat spin = cpBodyGetAngularVelocity(native);
    if (spin > limit)
        cpBodySetAngularVelocity(native, limit);
    if (spin < -limit)
        cpBodySetAngularVelocity(native, -limit);
}

// Gravity off or a limited spin need their own velocity rule; every other body takes
// Chipmunk's own.
void limitedVelocity(cpBody* native, cpVect gravity, cpFloat damping, cpFloat dt) {
    // createWithShapes stored the PhysicsBody as user data; both limited rules depend on it.
    auto* body = static_cast<PhysicsBody*>(cpBodyGetUserData(native));
    // The gravity flag is tested here because this rule replaces weightlessVelocity when a body
    // has both a limit and no gravity.
    cpBodyUpdateVelocity(native, body->isGravityEnabled() ? gravity : cpvzero, damping, dt);
    clampSpin(native, body->getAngularVelocityLimit());
}

// Gravity off, the spin free (as still platforms that fall once trodden on).
void weightlessVelocity(cpBody* native, cpVect, cpFloat damping, cpFloat dt) {
    cpBodyUpdateVelocity(native, cpvzero, damping, dt);
}

// The solver changes the spin after the velocity rule ran, and its overlap correction turns
// bodies too, so the turn of each step is limited as well.
void limitedPosition(cpBody* native, cpFloat dt) {
    auto* body = static_cast<PhysicsBody*>(cpBodyGetUserData(native));
    cpFloat limit = body->getAngularVelocityLimit();
    // Clamped before the move, so that the angle advances by a spin already within the limit.
    clampSpin(native, limit);
    cpFloat before = cpBodyGetAngle(native);
    cpBodyUpdatePosition(native, dt);
    cpFloat turn = cpBodyGetAngle(native) - before;
    // With a limit of 3 and a dt of 0.02 a step may turn the body by 0.06 at most: one going from
    // 1.0 to 1.1 is set back to 1.06.
    if (turn > limit * dt)
        cpBodySetAngle(native, before + limit * dt);
    if (turn < -limit * dt)
        cpBodySetAngle(native, before - limit * dt);
}

}  // namespace

// An infinite limit stands for none: applyVelocityRule tests for a finite one before it installs
// the limited rules.
PhysicsBody::PhysicsBody(PhysicsShape::Kind kind, const PhysicsMaterial& material)
    : shape_(kind, this),
      native_(std::make_unique<ChipmunkBody>()),
      material_(material),
      angularVelocityLimit_(std::numeric_limits<float>::infinity()) {}

// Defined here, where ChipmunkBody is a complete type, as the unique_ptr needs it to delete the
// native body.
PhysicsBody::~PhysicsBody() = default;

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material,
                                    const Vec2& offset) {
    // Written as a negated "greater than" so that NaN is refused too, every comparison with it
    // being false.
    if (!(size.width > 0.0f && size.height > 0.0f && std::isfinite(size.width) &&
          std::isfinite(size.height))) {
        logf("physics: refused a box of %g x %g (sizes must be positive)", size.width, size.height);
        return nullptr;
    }
    // A box is passed as its half size alone; the edge count of 0 tells createWithShapes to read
    // it that way.
    Vec2 corner(size.width / 2, size.height / 2);
    return createWithShapes(PhysicsShape::Kind::Box, material, &corner, 0, 0.0f, offset);
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material,
                                        float thickness, const Vec2& offset) {
    if (!(size.width > 0.0f && size.height > 0.0f && std::isfinite(size.width) &&
          std::isfinite(size.height))) {
        logf("physics: refused an edge box of %g x %g (sizes must be positive)", size.width,
             size.height);
        return nullptr;
    }
    float w = size.width / 2, h = size.height / 2;
    // Edge i runs from corner i to corner i + 1, so the first corner is repeated to close the
    // loop. A size of 40 x 20 starts and ends at (-20, -10).
    Vec2 corners[5] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}, {-w, -h}};
    return createWithShapes(PhysicsShape::Kind::EdgeBox, material, corners, 4, thickness, offset);
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& a, const Vec2& b,
                                            const PhysicsMaterial& material, float thickness) {
    if (!isFinite(a) || !isFinite(b) || a == b) {
        logf("physics: refused an edge from (%g, %g) to (%g, %g) (it needs two distinct ends)", a.x,
             a.y, b.x, b.y);
        return nullptr;
    }
    Vec2 ends[2] = {a, b};
    return createWithShapes(PhysicsShape::Kind::EdgeSegment, material, ends, 1, thickness, Vec2());
}

PhysicsBody* PhysicsBody::createWithShapes(PhysicsShape::Kind kind, const PhysicsMaterial& material,
                                           const Vec2* corners, int edgeCount, float thickness,
                                           const Vec2& offset) {
    // Thickness and offset are checked here once for the three factories, before anything is
    // allocated.
    if (!std::isfinite(thickness) || thickness < 0.0f || !isFinite(offset)) {
        logf("physics: refused a body with edge thickness %g and offset (%g, %g)", thickness,
             offset.x, offset.y);
        return nullptr;
    }
    if (!isUsableMaterial(material)) {
        logf("physics: refused a body with density %g, restitution %g, friction %g",
             material.density, material.restitution, material.friction);
        return nullptr;
    }

    // Mass is density times area; Chipmunk aborts on an infinite one.
    double area = edgeCount == 0 ? 4.0 * corners->x * corners->y : 0.0;
    // A 40 x 20 box comes in as the corner (20, 10), so its area is 4 * 20 * 10 = 800, and a
    // density of 0.5 makes a mass of 400. Edges count as having no area; their mass of 0 becomes 1
    // further down.
    double mass = material.density * area;
    // The product is held in a double, which three floats cannot overflow, so the test sees the
    // true size before the mass is narrowed to float.
    if (mass > std::numeric_limits<float>::max()) {
        logf("physics: refused a body of mass %g (density %g times area %g is too large)", mass,
             material.density, area);
        return nullptr;
    }

    auto* body = new PhysicsBody(kind, material);
    PhysicsShape& shape = body->shape_;
    shape.offset_ = offset;
    shape.thickness_ = thickness;
    if (edgeCount == 0) {
        shape.size_ = Size(2 * corners->x, 2 * corners->y);
    } else if (kind == PhysicsShape::Kind::EdgeBox) {
        // Opposite corners give back the full size: from (-20, -10) to (20, 10) is 40 x 20.
        shape.size_ = Size(corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    } else {
        // The ends are kept without the offset, which the shape holds separately; the Chipmunk
        // shapes below get it added in.
        shape.pointA_ = corners[0];
        shape.pointB_ = corners[1];
    }
    ChipmunkBody& native = *body->native_;
    // Static bodies are kinematic ones that never get a velocity: they may ride with a moving
    // parent every step without re-indexing, and two of them never push each other.
    native.body = cpBodyNewKinematic();
    // The velocity and position rules receive only the cpBody and find their PhysicsBody through
    // this pointer.
    cpBodySetUserData(native.body, body);

    if (edgeCount == 0) {
        // The offset goes into the shape's bounds, not the body's position, so the body's origin
        // stays at its node.
        cpBB box = cpBBNew(offset.x - corners->x, offset.y - corners->y, offset.x + corners->x,
                           offset.y + corners->y);
        native.shapes[native.shapeCount++] = cpBoxShapeNew2(native.body, box, 0.0);
        // In double: the moment of a tiny box underflows a float to 0, which Chipmunk refuses.
        double moment = cpMomentForBox2(1.0, box);
        // Taken for a mass of 1 about the body's origin, offset included. A centred 40 x 20 box
        // gives (1600 + 400) / 12, about 166.7, so a mass of 3 gets a moment of 500. A result of 0
        // falls back to 1, keeping the moment positive.
        body->unitMoment_ = moment > 0.0 ? moment : 1.0;
    } else {
        double moment = 0.0;
        for (int i = 0; i < edgeCount; ++i) {
            cpVect a = cpv(corners[i].x + offset.x, corners[i].y + offset.y);
            cpVect b = cpv(corners[i + 1].x + offset.x, corners[i + 1].y + offset.y);
            native.shapes[native.shapeCount++] = cpSegmentShapeNew(native.body, a, b, thickness);
            // The unit mass is shared equally among the edges, a quarter each for an edge box,
            // whatever their lengths.
            moment += cpMomentForSegment(1.0 / edgeCount, a, b, thickness);
        }
        body->unitMoment_ = moment > 0.0 ? moment : 1.0;
    }
    for (int i = 0; i < native.shapeCount; ++i) {
        cpShape* shape = native.shapes[i];
        // All native shapes point to the same PhysicsShape, so the four segments of an edge box
        // count as one shape.
        cpShapeSetUserData(shape, &body->shape_);
        cpShapeSetElasticity(shape, material.restitution);
        cpShapeSetFriction(shape, material.friction);
    }
    // A mass too small for a float counts as none.
    body->mass_ = static_cast<float>(mass) > 0.0f ? static_cast<float>(mass) : 1.0f;
    body->applyFilter();
    return autoreleased(body);
}

// ---- motion ----

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic == dynamic_)
        return;
    dynamic_ = dynamic;
    // A world decides itself when the change may reach Chipmunk. Without a world the type changes
    // at once, unless a Chipmunk space still holds the body, as it can while a removal waits for
    // the step to end; then only the flag changes here.
    if (world_) {
        world_->updateMembership(this);
    } else if (!native_->space) {
        PhysicsWorld::applyBodyType(*this);
    }
}

void PhysicsBody::setGravityEnable(bool enabled) {
    gravityEnabled_ = enabled;
    applyVelocityRule();
}

void PhysicsBody::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // The node may have moved while the body was out: take its place again first.
    if (enabled)
        synced_ = false;
    // Must come after the flags above are set, since the world works from them. Off stage only the
    // flags change.
    if (world_)
        world_->updateMembership(this);
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    if (!isFinite(velocity)) {
        logf("physics: refused velocity (%g, %g) (not a finite number)", velocity.x, velocity.y);
        return;
    }
    // Kept in world space, whatever the body type; a non-dynamic body reports this value back from
    // getVelocity.
    velocity_ = velocity;
    if (cpBodyGetType(native_->body) == CP_BODY_TYPE_DYNAMIC) {
        // Stays in world space unless the body is placed in a world's frame, in which case both
        // numbers are replaced.
        double x = velocity.x, y = velocity.y;
        if (placedIn_)
            placedIn_->worldToFrameVector(velocity, x, y);
        cpBodySetVelocity(native_->body, cpv(x, y));
    }
}

Vec2 PhysicsBody::getVelocity() const {
    // The native velocity of a non-dynamic body may be the one that carries it with the frame, so
    // the requested value is returned instead. For a dynamic body velocity_ is out of date once
    // forces act, so Chipmunk is asked.
    if (cpBodyGetType(native_->body) != CP_BODY_TYPE_DYNAMIC)
        return velocity_;
    cpVect v = cpBodyGetVelocity(native_->body);
    if (placedIn_)
        return placedIn_->frameToWorldVector(v.x, v.y);
    return Vec2(static_cast<float>(v.x), static_cast<float>(v.y));
}

void PhysicsBody::setAngularVelocity(float radiansPerSecond) {
    if (!std::isfinite(radiansPerSecond)) {
        logf("physics: refused angular velocity %g (not a finite number)", radiansPerSecond);
        return;
    }
    // A value for a non-dynamic body, or one that may not turn, is dropped and not kept for later,
    // unlike a linear velocity.
    if (cpBodyGetType(native_->body) == CP_BODY_TYPE_DYNAMIC && rotationEnabled_) {
        cpBodySetAngularVelocity(native_->body, radiansPerSecond);
    }
}

float PhysicsBody::getAngularVelocity() const {
    return static_cast<float>(cpBodyGetAngularVelocity(native_->body));
}

void PhysicsBody::setAngularVelocityLimit(float radiansPerSecond) {
    // Infinity passes on purpose: it removes the limit. A limit of 0 holds the spin at 0.
    if (std::isnan(radiansPerSecond) || radiansPerSecond < 0.0f) {
        logf("physics: refused angular velocity limit %g (must be 0 or more)", radiansPerSecond);
        return;
    }
    angularVelocityLimit_ = radiansPerSecond;
    applyVelocityRule();
}

void PhysicsBody::setRotationEnable(bool enabled) {
    rotationEnabled_ = enabled;
    // The node takes the body's turn from now on (or no longer): its place is worked out anew.
    nodePlaced_ = false;
    // Both calls read rotationEnabled_, so the flag has to be set before them.
    applyMassAndMoment();
    applyVelocityRule();
}

void PhysicsBody::setMass(float mass) {
    // The negated comparison also catches NaN.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        logf("physics: refused mass %g (must be positive and finite)", mass);
        return;
    }
    mass_ = mass;
    applyMassAndMoment();
}

void PhysicsBody::applyMassAndMoment() {
    cpBody* native = native_->body;
    // Chipmunk aborts when a mass is set on a static or kinematic body; until the body is dynamic,
    // mass_ merely holds the value.
    if (cpBodyGetType(native) != CP_BODY_TYPE_DYNAMIC)
        return;
    cpBodySetMass(native, mass_);
    // With an infinite moment no push can change the spin, but a spin already there would go on,
    // hence the reset to 0 below.
    cpBodySetMoment(native, rotationEnabled_ ? mass_ * unitMoment_ : INFINITY);
    if (!rotationEnabled_)
        cpBodySetAngularVelocity(native, 0.0);
}

void PhysicsBody::applyVelocityRule() {
    // A dynamic body that may not turn has an infinite moment and no spin: nothing to limit.
    bool unturnable = !rotationEnabled_ && cpBodyGetType(native_->body) == CP_BODY_TYPE_DYNAMIC;
    // The result depends on the body type as well as the settings, so a change of type calls for
    // this rule to be chosen again.
    bool limited = std::isfinite(angularVelocityLimit_) && !unturnable;
    // The limit is tested first because limitedVelocity also handles gravity being off;
    // weightlessVelocity would leave the spin unclamped.
    cpBodySetVelocityUpdateFunc(native_->body, limited            ? limitedVelocity
                                               : !gravityEnabled_ ? weightlessVelocity
                                                                  : cpBodyUpdateVelocity);
    cpBodySetPositionUpdateFunc(native_->body, limited ? limitedPosition : cpBodyUpdatePosition);
}

// ---- masks ----

void PhysicsBody::setCategoryBitmask(std::uint32_t mask) {
    category_ = mask;
    applyFilter();
}

void PhysicsBody::setContactTestBitmask(std::uint32_t mask) {
    contactTest_ = mask;
    applyFilter();
}

void PhysicsBody::setCollisionBitmask(std::uint32_t mask) {
    collision_ = mask;
    applyFilter();
}

void PhysicsBody::applyFilter() {
    // Chipmunk drops a pair early when either category misses the other's mask; giving it the
    // union of both masks keeps every pair that may report or push, and the world's begin
    // callback applies the exact rules.
    cpShapeFilter filter = cpShapeFilterNew(CP_NO_GROUP, category_, contactTest_ | collision_);
    for (int i = 0; i < native_->shapeCount; ++i)
        cpShapeSetFilter(native_->shapes[i], filter);
}

// ---- place ----

Vec2 PhysicsBody::getPosition() const {
    // Chipmunk's numbers are in the frame of placedIn_ and mean world space only while that is
    // null.
    cpVect p = cpBodyGetPosition(native_->body);
    if (placedIn_)
        return placedIn_->frameToWorld(p.x, p.y);
    return Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
}

// ---- stage ----

void PhysicsBody::onNodeEnter() {
    // A body already in a world stays there, so entering twice does not add it twice.
    if (!node_ || world_)
        return;
    Node* root = node_;
    while (root->getParent())
        root = root->getParent();
    // The root need not be a scene, and a scene need not have a physics world; in both cases the
    // body stays out of any world.
    auto* scene = dynamic_cast<Scene*>(root);
    if (scene && scene->getPhysicsWorld())
        scene->getPhysicsWorld()->addBody(this);
}

void PhysicsBody::onNodeExit() {
    if (world_)
        world_->removeBody(this);
}

}  // namespace engine
