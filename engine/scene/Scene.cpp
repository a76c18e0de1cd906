#include "engine/scene/Scene.h"

#include "engine/core/Create.h"
#include "engine/scene/Director.h"

namespace engine {

Scene::Scene() = default;

// The world goes before the nodes: it lets go of the bodies they own.
Scene::~Scene() {
    physicsWorld_.reset();
}

Scene* Scene::create() {
    return initAndAutorelease(new Scene(), &Scene::init);
}

bool Scene::init() {
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

EventDispatcher* Scene::directorDispatcher() {
    return Director::hasInstance() ? &Director::getInstance().getEventDispatcher() : nullptr;
}

void Scene::stepSystems(float dt) {
    if (physicsWorld_)
        physicsWorld_->stepFrame(dt);
}

}  // namespace engine
