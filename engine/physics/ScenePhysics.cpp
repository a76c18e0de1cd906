// The members of Node and Scene that name physics types. They live with the physics so the scene
// graph sees a body only as a NodeBody and a world only as a SceneSystem, and builds without
// the simulation.

#include "engine/core/Create.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

void Node::setPhysicsBody(PhysicsBody* body) {
    attachBody(body);
}

// PhysicsBody is the one NodeBody there is.
PhysicsBody* Node::getPhysicsBody() const {
    return static_cast<PhysicsBody*>(physicsBody_);
}

Scene* Scene::createWithPhysics() {
    return initAndAutorelease(new Scene(), &Scene::initWithPhysics);
}

bool Scene::initWithPhysics() {
    if (!init())
        return false;
    // Contacts go to the director's dispatcher while there is a director; the world asks at each
    // contact, so a scene kept past the director's end does not reach a freed one.
    physicsWorld_ = std::make_unique<PhysicsWorld>(this, &Scene::directorDispatcher);
    return true;
}

PhysicsWorld* Scene::getPhysicsWorld() const {
    return static_cast<PhysicsWorld*>(physicsWorld_.get());
}

}  // namespace engine
