#include "Classes/Frame/HomeScene.h"

#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MySceneMgr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

engine::Scene* HomeScene::createScene() {
    engine::Scene* poScene = engine::Scene::create();
    HomeScene* poLayer = HomeScene::create();
    if (!poScene || !poLayer)
        return nullptr;
    poScene->addChild(poLayer);
    MySceneMgr::GetInstance()->ChangScene(SceneType_Home, poLayer);
    return poScene;
}

HomeScene* HomeScene::create() {
    auto* poLayer = new HomeScene();
    if (!poLayer->init()) {
        delete poLayer;
        return nullptr;
    }
    poLayer->autorelease();
    return poLayer;
}

bool HomeScene::init() {
    setContentSize(engine::Director::getInstance().getVisibleSize());
    MyDebug::Log(LogType_Scene, "HomeScene: title scene entered");
    return true;
}
