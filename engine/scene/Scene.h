#pragma once

#include <memory>

#include "engine/scene/Node.h"

namespace engine {

class PhysicsWorld;

// The root the director shows. Its content size is the visible size.
class Scene : public Node {
  public:
    static Scene* create();
    // A scene whose bodies live in its own physics world.
    static Scene* createWithPhysics();
    bool init() override;
    bool initWithPhysics();

    // Null for a scene made without physics.
    PhysicsWorld* getPhysicsWorld() const { return physicsWorld_.get(); }

    // Per-frame systems that run after the scheduler: the physics world steps here by the
    // frame's time unless its automatic stepping is off.
    virtual void stepSystems(float dt);

  protected:
    Scene();
    ~Scene() override;

  private:
    std::unique_ptr<PhysicsWorld> physicsWorld_;
};

}  // namespace engine
