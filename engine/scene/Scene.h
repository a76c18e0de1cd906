#pragma once

#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class EventDispatcher;
class PhysicsWorld;

// The root the director shows. Its content size is the visible size.
class Scene : public Node {
  public:
    static Scene* create();
    // A scene whose bodies live in its own physics world. The members that name the physics
    // world are defined with the physics (engine/physics/ScenePhysics.cpp); the scene itself
    // sees the world as a SceneSystem.
    static Scene* createWithPhysics();
    bool init() override;
    bool initWithPhysics();

    // Null for a scene made without physics.
    PhysicsWorld* getPhysicsWorld() const;

    // Per-frame systems that run after the scheduler: the physics world steps here by the
    // frame's time unless its automatic stepping is off.
    virtual void stepSystems(float dt);

  protected:
    Scene();
    ~Scene() override;

  private:
    // The director's event dispatcher while there is a director, else null: what a scene hands
    // the systems it owns, so they never reach the director themselves.
    static EventDispatcher* directorDispatcher();

    std::unique_ptr<SceneSystem> physicsWorld_;
};

}  // namespace engine
