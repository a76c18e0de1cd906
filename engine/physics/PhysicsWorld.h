#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/PhysicsBodyList.h"
#include "engine/physics/WorldPlaceCache.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class EventDispatcher;
class Node;
class PhysicsBody;
class PhysicsContact;
class Scene;
struct ChipmunkSpace;

// The rigid-body simulation of one scene. Bodies join it when their nodes enter the scene and
// leave when they exit; contacts reach the EventListenerPhysicsContact listeners of the
// dispatcher the world is handed.
//
// A step first moves every body whose node or any ancestor moved to the node's world place,
// then advances the simulation, then moves the nodes of dynamic bodies to the bodies' places.
// Bodies carried by one moving parent therefore keep still relative to each other.
class PhysicsWorld : public SceneSystem {
  public:
    // Asked for the dispatcher at each contact, so the world never keeps one that is gone; an
    // empty source, or a null answer, lets contacts push with nobody to hear them.
    using DispatcherSource = std::function<EventDispatcher*()>;

    explicit PhysicsWorld(Scene* scene, DispatcherSource dispatcher = {});
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    Scene* getScene() const { return scene_; }

    // Points per second squared; non-finite values are logged and refused.
    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const { return gravity_; }

    // On by default: the scene steps the world by each frame's time. Off: only step() advances it.
    void setAutoStep(bool autoStep) { autoStep_ = autoStep; }
    bool isAutoStep() const { return autoStep_; }

    // Advances the world by dt seconds (positive and finite; anything else is logged and
    // ignored). Contacts are reported during the call. A world has one stepper: stepping it by
    // hand switches automatic stepping off, so a frame never advances it twice.
    void step(float dt);
    // The scene's frame, the automatic step: by dt unless automatic stepping is off or dt is
    // not positive.
    void stepFrame(float dt) override;

    // The node in whose space the world simulates; null (the default) is the world's own space.
    // Bodies on nodes below the frame are placed by their chain below it, so the frame's own
    // motion (a scrolling layer) moves none of them: what stands on the shaft stays still in the
    // solver and is never reindexed, and what rests on it rests on something still. Bodies
    // elsewhere move against the frame as it moves: a static one (fence, walls) as a kinematic
    // body at the velocity that takes it to its new place within the step, so what touches it
    // sees the motion; a dynamic one is placed again, keeping its place on screen. A jump of the
    // frame beyond kLargestCarriedMove in a step places them again instead. Places, gravity
    // and contacts read and set through bodies and the world stay what they are without a
    // frame: places in world space, velocities in world directions and, as ever, without the
    // motion a body gets from moving parents (so the frame's motion never shows in them). The
    // frame should be unscaled: shapes keep their size in its units. Changing the frame keeps
    // every body where it is; refused (logged) inside a step. The world keeps a reference.
    void setFrameNode(Node* frame);
    Node* getFrameNode() const { return frame_; }
    // Points a static body outside the frame may be carried in one step; a bigger jump of the
    // frame (a layer set back to its start) places it again instead.
    static constexpr float kLargestCarriedMove = 64.0f;

    // Every body in the world, in the order the bodies joined it (a live view).
    PhysicsBodyList getAllBodies() const {
        return PhysicsBodyList(firstBody_, lastBody_, bodyCount_);
    }

  private:
    friend class PhysicsBody;
    friend struct ChipmunkSpace;

    // One step, by hand or automatic.
    void advance(float dt);

    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    // Brings the simulation in line with the body's enabled, dynamic and joined state, now or,
    // while Chipmunk is busy (inside a step or a contact callback), as soon as it is free.
    void updateMembership(PhysicsBody* body);
    void reconcile(PhysicsBody* body);
    void applyPendingChanges();
    static void applyBodyType(PhysicsBody& body);
    // Keeps the body in the dynamic list of the world it is in while its Chipmunk body is
    // dynamic, and in no list otherwise.
    static void listDynamic(PhysicsBody& body);

    // The frame's rigid place in the world, and the frame's own place in its space (not the
    // identity only when the frame is scaled).
    struct Frame {
        double originX = 0.0, originY = 0.0;
        double cosine = 1.0, sine = 0.0;
        // Sum of the clockwise rotations along the frame's chain, in degrees.
        float rotation = 0.0f;
        WorldPlaceCache::Place shape;
        std::uint64_t stamp = 0;
        // Grows whenever the frame moved; its shape's own count whenever the shape changed.
        std::uint64_t version = 1;
        std::uint64_t shapeVersion = 0;
        bool known = false;
        bool badPlaceLogged = false;
    };
    // Takes the frame's place now; true when it moved since the last time.
    bool updateFrame();
    void applyGravity();
    // Between world space and the frame's (positions in double, as Chipmunk keeps them).
    Vec2 frameToWorld(double x, double y) const;
    void worldToFrame(const Vec2& world, double& x, double& y) const;
    Vec2 frameToWorldVector(double x, double y) const;
    void worldToFrameVector(const Vec2& world, double& x, double& y) const;
    // The chain stamp of a node's place in the frame; `inFrame` tells whether the frame is an
    // ancestor (always, without a frame).
    std::uint64_t frameStamp(const Node* node, bool& inFrame) const;
    // The frame place and angle (radians, counter-clockwise) of a body's node; false when not
    // a number.
    bool framePlaceOf(const Node* node, double& x, double& y, double& angle, bool& inFrame);
    // The node's place and turn (degrees, clockwise) in the frame's space when the frame is an
    // ancestor, else in the world's; then that place in the frame, false when not a number.
    void chainPlaceOf(const Node* node, Vec2& place, float& rotation, bool& inFrame);
    bool toFrame(const Vec2& place, float rotation, bool inFrame, double& x, double& y,
                 double& angle) const;

    void placeBodiesAtNodes(float dt);
    void placeNodesAtBodies();
    void linkBody(PhysicsBody* body);
    void unlinkBody(PhysicsBody* body);

    // Contacts with a many-edged body: true when the pair already touches through another edge.
    bool joinSharedContact(PhysicsBody* a, PhysicsBody* b, bool& allowed);
    void recordSharedContact(PhysicsBody* a, PhysicsBody* b, bool allowed);
    // True while the pair still touches through another edge.
    bool leaveSharedContact(PhysicsBody* a, PhysicsBody* b);
    EventDispatcher* currentDispatcher() const;
    bool dispatchBegin(PhysicsContact& contact);
    void dispatchSeparate(PhysicsContact& contact);

    Scene* scene_;
    DispatcherSource dispatcher_;
    std::unique_ptr<ChipmunkSpace> native_;
    Vec2 gravity_;
    bool autoStep_ = true;
    bool stepping_ = false;
    bool tearingDown_ = false;
    struct SharedContact {
        PhysicsBody* a;
        PhysicsBody* b;
        int touching;
        bool allowed;
        // The same two bodies, in either order.
        bool isPair(const PhysicsBody* x, const PhysicsBody* y) const {
            return (a == x && b == y) || (a == y && b == x);
        }
    };

    // The bodies in joining order, linked through the bodies themselves.
    PhysicsBody* firstBody_ = nullptr;
    PhysicsBody* lastBody_ = nullptr;
    std::size_t bodyCount_ = 0;
    std::uint64_t joinCount_ = 0;
    // The bodies whose Chipmunk body is dynamic, in joining order: the ones whose nodes follow
    // them after a step.
    std::vector<PhysicsBody*> dynamicBodies_;
    std::vector<SharedContact> sharedContacts_;
    // Bodies whose simulation state waits for Chipmunk to be free; each holds a reference.
    std::vector<PhysicsBody*> pending_;
    std::vector<PhysicsBody*> applying_;
    WorldPlaceCache places_;
    Node* frame_ = nullptr;
    Frame frameState_;
};

}  // namespace engine
