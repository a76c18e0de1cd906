#include "engine/scene/Scene.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"

namespace engine {

Scene::Scene() = default;

// The world goes before the nodes: it lets go of the bodies they own.
Scene::~Scene() {
    physicsWorld_.reset();
}

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

Scene* Scene::createWithPhysics() {
    auto* scene = new Scene();
    if (!scene->initWithPhysics()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

bool Scene::initWithPhysics() {
    if (!init())
        return false;
    physicsWorld_ = std::make_unique<PhysicsWorld>(this);
    return true;
}

void Scene::stepSystems(float dt) {
    if (physicsWorld_ && physicsWorld_->isAutoStep() && dt > 0.0f)
        physicsWorld_->advance(dt);
}

}  // namespace engine
