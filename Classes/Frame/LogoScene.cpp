/*
 * Shows the logo for about three seconds at launch, then replaces the scene with the title.
 * createScene makes a scene with a physics world, adds the layer and reports it to MySceneMgr;
 * init places the picture, and onEnter starts the timing. onEnter also requests the interstitial
 * ad, ahead of the title's StartGame, which shows it.
 */
#include "Classes/Frame/LogoScene.h"

#include "Classes/Frame/HomeScene.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MySceneMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Platform/MyPlatformInterface.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Fade.h"
#include "engine/actions/Sequence.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

engine::Scene* LogoScene::createScene() {
    engine::Scene* poScene = engine::Scene::createWithPhysics();
    LogoScene* poLayer = LogoScene::create();
    if (!poScene || !poLayer)
        return nullptr;
    poScene->addChild(poLayer);
    MySceneMgr::GetInstance()->ChangScene(SceneType_Logo, poLayer);
    return poScene;
}

LogoScene* LogoScene::create() {
    auto* poLayer = new LogoScene();
    if (!poLayer->init()) {
        delete poLayer;
        return nullptr;
    }
    poLayer->autorelease();
    return poLayer;
}

bool LogoScene::init() {
    setContentSize(engine::Director::getInstance().getVisibleSize());
    _poLogo = engine::Sprite::create("Logo.png");
    // Without its picture the logo still takes its time, so the title comes as usual.
    if (!_poLogo)
        _poLogo = engine::Sprite::create();
    _poLogo->setPosition(MyScreenMgr::GetInstance()->_oCenter);
    addChild(_poLogo, 0);
    return true;
}

void LogoScene::onEnter() {
    engine::Node::onEnter();
    // Physics advances only through the game's clock (MyTimeMgr), never by the frame loop too.
    auto* poScene = dynamic_cast<engine::Scene*>(getParent());
    // The cast finds the scene because createScene adds the layer directly to it; under another
    // kind of parent it gives null and the stepping mode is left alone.
    if (poScene && poScene->getPhysicsWorld())
        poScene->getPhysicsWorld()->setAutoStep(false);
    MyDebug::Log(LogType_Scene, "LogoScene: logo scene entered");
    MyPlatformInterface::GetInstance()->RequestOClikInterstitialAd();
    // Transparent from the start, so the picture does not flash at full strength before the fade.
    _poLogo->setOpacity(0);
    engine::FadeIn* poFadeIn = engine::FadeIn::create(1.0f);
    // One second in, one second held and one second out make 3 s. The title is built inside the
    // callback and not beforehand, because HomeScene::init already starts its opening and its
    // sound.
    _poLogo->runAction(engine::Sequence::create({poFadeIn, engine::DelayTime::create(1.0f),
                                                 poFadeIn->reverse(), engine::CallFunc::create([] {
                                                     engine::Director::getInstance().replaceScene(
                                                         HomeScene::createScene());
                                                 })}));
}
