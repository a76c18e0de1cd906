#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/NodeBody.h"

namespace engine {

class Node;
class PhysicsWorld;
struct ChipmunkBody;

// A rigid body that follows its node. The node keeps one reference to its body; the body joins
// the physics world of the running scene while its node is on stage.
//
// Placement: the body sits at its node's position seen in world space; a body whose node, or any
// ancestor of it, moved takes the new place before the next step, and after a step a dynamic
// body's node takes the body's place (in its parent's space). So bodies ride with the nodes that
// carry them, and what rests on a body moved by the same parent moves with it. Rotation follows
// the same way; scale does not: a shape keeps the size it was made with. The world may simulate
// in a frame node's space (PhysicsWorld::setFrameNode); places and velocities read and set here
// are in world space all the same.
//
// Masks: two bodies are reported to contact listeners when each one's category is in the other's
// contact-test mask, and they push each other when each one's category is in the other's
// collision mask.
class PhysicsBody : public NodeBody {
  public:
    static constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;

    // Autoreleased, or null (logged) for a size that is not positive or not finite, a mass
    // (density times area) beyond a float, or a negative restitution or friction. The box is
    // centred on the body's origin plus `offset`.
    static PhysicsBody* createBox(const Size& size,
                                  const PhysicsMaterial& material = kDefaultPhysicsMaterial,
                                  const Vec2& offset = Vec2());
    // Four edges around a box; each edge reaches `thickness` points to both sides of its line.
    static PhysicsBody* createEdgeBox(const Size& size,
                                      const PhysicsMaterial& material = kDefaultPhysicsMaterial,
                                      float thickness = 1.0f, const Vec2& offset = Vec2());
    // One edge from `a` to `b` (body space), reaching `thickness` points to both sides.
    static PhysicsBody* createEdgeSegment(const Vec2& a, const Vec2& b,
                                          const PhysicsMaterial& material = kDefaultPhysicsMaterial,
                                          float thickness = 1.0f);

    Node* getNode() const { return node_; }
    // The world the body is in, or null while its node is off stage or the scene has none.
    PhysicsWorld* getWorld() const { return world_; }
    PhysicsShape* getShape() { return &shape_; }
    const PhysicsShape* getShape() const { return &shape_; }
    const PhysicsMaterial& getMaterial() const { return material_; }

    // Static bodies (the default) never move by themselves; dynamic ones obey forces.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return dynamic_; }
    void setGravityEnable(bool enabled);
    bool isGravityEnabled() const { return gravityEnabled_; }
    // A disabled body takes part in nothing: no contacts, no pushing, no motion.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Points per second in world space. Non-finite values are logged and refused. A static
    // body keeps the value for when it becomes dynamic.
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    // Radians per second, counter-clockwise.
    void setAngularVelocity(float radiansPerSecond);
    float getAngularVelocity() const;
    // The largest angular speed the body may reach (no limit by default).
    void setAngularVelocityLimit(float radiansPerSecond);
    float getAngularVelocityLimit() const { return angularVelocityLimit_; }
    void setRotationEnable(bool enabled);
    bool isRotationEnabled() const { return rotationEnabled_; }
    // Mass in the density's units times square points; starts at density times area. A mass
    // that is not positive or not finite is logged and refused.
    void setMass(float mass);
    float getMass() const { return mass_; }

    void setCategoryBitmask(std::uint32_t mask);
    std::uint32_t getCategoryBitmask() const { return category_; }
    void setContactTestBitmask(std::uint32_t mask);
    std::uint32_t getContactTestBitmask() const { return contactTest_; }
    void setCollisionBitmask(std::uint32_t mask);
    std::uint32_t getCollisionBitmask() const { return collision_; }
    // Free for the game (identifies which part of an object a body belongs to).
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // The body's place in world space.
    Vec2 getPosition() const;
    // True while joining or leaving a world waits for the step in progress to end: until
    // then Chipmunk still holds the body as it was.
    bool isMembershipPending() const { return pendingIn_ != nullptr; }

    // Called by the node: attachment, and entering or leaving the stage (joins or leaves the
    // running scene's world).
    void onAttachedToNode(Node* node) override { node_ = node; }
    void onDetachedFromNode() override { node_ = nullptr; }
    void onNodeEnter() override;
    void onNodeExit() override;

  protected:
    PhysicsBody(PhysicsShape::Kind kind, const PhysicsMaterial& material);
    ~PhysicsBody() override;

  private:
    friend class PhysicsWorld;
    friend class PhysicsBodyList;

    static PhysicsBody* createWithShapes(PhysicsShape::Kind kind, const PhysicsMaterial& material,
                                         const Vec2* corners, int edgeCount, float thickness,
                                         const Vec2& offset);
    void applyMassAndMoment();
    void applyVelocityRule();
    void applyFilter();

    Node* node_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    PhysicsShape shape_;
    std::unique_ptr<ChipmunkBody> native_;
    PhysicsMaterial material_;

    bool dynamic_ = false;
    bool gravityEnabled_ = true;
    bool rotationEnabled_ = true;
    bool enabled_ = true;
    float mass_ = 1.0f;
    // Moment of inertia for a mass of 1; the moment grows linearly with mass.
    double unitMoment_ = 1.0;
    float angularVelocityLimit_;
    Vec2 velocity_;
    std::uint32_t category_ = kAllBits;
    std::uint32_t contactTest_ = 0;
    std::uint32_t collision_ = kAllBits;
    int tag_ = 0;

    // Sum of the transform versions of the node and its ancestors when the body last took or
    // gave its place; a different sum means something on the chain moved.
    std::uint64_t syncedVersion_ = 0;
    bool synced_ = false;
    bool badPlaceLogged_ = false;
    // The world whose list of bodies waiting for Chipmunk holds this one, so that asking again
    // needs no search.
    PhysicsWorld* pendingIn_ = nullptr;
    // The world in whose frame the Chipmunk body's place is kept (the place is in world space
    // while this is null).
    PhysicsWorld* placedIn_ = nullptr;
    // The world's frame motion the body last took (see PhysicsWorld::setFrameNode).
    std::uint64_t frameVersion_ = 0;
    // A non-dynamic body that moved against its world's frame since it joined: a Chipmunk
    // kinematic body from then on; one that never did is a Chipmunk static body, never reindexed.
    bool moving_ = false;
    // Moving at the velocity that carries it along with the frame's motion this step.
    bool carried_ = false;
    // Neighbours in the world's list of bodies (joining order), null at the ends.
    PhysicsBody* previousInWorld_ = nullptr;
    PhysicsBody* nextInWorld_ = nullptr;
    // Its place in the world's joining order, and the world whose dynamic list holds it.
    std::uint64_t joinOrder_ = 0;
    PhysicsWorld* listedIn_ = nullptr;
    // The last place (x, y, angle in the world's frame) a dynamic body below the frame gave its
    // node, and the chain stamp that left, so a body at rest skips working out the same place
    // again.
    // A body beside the frame: its node's place and turn in the world the last time its chain
    // moved, which stay while only the frame moves.
    bool outsideKnown_ = false;
    Vec2 outsidePlace_;
    float outsideTurn_ = 0.0f;
    bool nodePlaced_ = false;
    std::uint64_t placedVersion_ = 0;
    double placedAt_[3] = {};
};

}  // namespace engine
