#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/WorldPlaceCache.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class EventDispatcher;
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

    // Every body in the world, in the order the bodies joined it.
    const std::vector<PhysicsBody*>& getAllBodies() const { return bodies_; }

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

    void placeBodiesAtNodes();
    void placeNodesAtBodies();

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

    std::vector<PhysicsBody*> bodies_;
    std::vector<SharedContact> sharedContacts_;
    // Bodies whose simulation state waits for Chipmunk to be free; each holds a reference.
    std::vector<PhysicsBody*> pending_;
    std::vector<PhysicsBody*> applying_;
    WorldPlaceCache places_;
};

}  // namespace engine
