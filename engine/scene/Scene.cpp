#include "engine/scene/Scene.h"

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

bool Scene::init() {
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

void Scene::stepSystems(float dt) {
    if (physicsWorld_)
        physicsWorld_->stepFrame(dt);
}

}  // namespace engine
