/*
 * Shows the title and hands over to the main scene. init loads two layout pages, plays the first
 * and hides the second; when the first timeline reaches its last frame, HomeAniLastFrame1 swaps
 * the pages and enables the button. From then on a touch on the layer or on the button reaches
 * StartGame, which shows the loading node and schedules EnterMainScene. Both ways in check that
 * the opening has ended and that _bStarted is false, so repeated taps during the wait schedule
 * nothing more.
 */
#include "Classes/Frame/HomeScene.h"

#include <cstring>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MySceneMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Platform/MyPlatformInterface.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

namespace {

const char* const _SZ_HEAD_PAGE_1 = "HeadPage_1.csb";
const char* const _SZ_HEAD_PAGE_2 = "HeadPage_2.csb";
const int _I_VERSION_SIZE = 260;

// A page without a text widget of that name is left as it is; unlike a missing button, a missing
// version label does not make init fail.
void SetVersionText(engine::Node* poPage, const char* szVersion) {
    auto* poText =
        poPage ? dynamic_cast<engine::ui::Text*>(poPage->findDescendantByName("Version_Number"))
               : nullptr;
    if (poText)
        poText->setString(szVersion);
}

}  // namespace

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
    // init runs before autorelease, so a layer that fails is still owned here and can be deleted
    // at once; createScene then returns null as well.
    if (!poLayer->init()) {
        delete poLayer;
        return nullptr;
    }
    poLayer->autorelease();
    return poLayer;
}

bool HomeScene::IsNewPlayer() {
    return MyPlayerDataMgr::GetInstance()->_bNewPlayer;
}

engine::Scene* HomeScene::CreateMainScene() {
    return MainScene::createScene();
}

bool HomeScene::init() {
    setContentSize(engine::Director::getInstance().getVisibleSize());
    _bStarted = false;
    _poTouchListener = nullptr;

    const engine::Vec2 oTopLeft = MyScreenMgr::GetInstance()->_oTopLeft;
    char szVersion[_I_VERSION_SIZE];
    // Zeroed first so that the labels get an empty text if GetAppVersion writes nothing.
    std::memset(szVersion, 0, sizeof(szVersion));
    MyPlatformInterface::GetInstance()->GetAppVersion(szVersion, _I_VERSION_SIZE);

    engine::Node* poRoot1 = engine::LayoutReader::createNode(_SZ_HEAD_PAGE_1);
    _poTimeline1 = engine::LayoutReader::createTimeline(_SZ_HEAD_PAGE_1);
    engine::Node* poRoot2 = engine::LayoutReader::createNode(_SZ_HEAD_PAGE_2);
    _poTimeline2 = engine::LayoutReader::createTimeline(_SZ_HEAD_PAGE_2);
    // Checked before either page is added, so the code below can use the roots and timelines
    // without further tests.
    if (!poRoot1 || !_poTimeline1 || !poRoot2 || !_poTimeline2) {
        MyDebug::Log(LogType_Scene, "HomeScene::init can't load the title pages");
        return false;
    }

    addChild(poRoot1);
    poRoot1->setPosition(oTopLeft);
    _poHeadPage1 = poRoot1->getChildByName("headpage");
    SetVersionText(_poHeadPage1, szVersion);

    // The callback is set before play so that the end of the opening cannot be missed: it is what
    // reveals the second page and enables the button.
    _poTimeline1->setLastFrameCallFunc([this] { HomeAniLastFrame1(); });
    runAction(_poTimeline1);
    _poTimeline1->play("Start", false);

    MyAudioDataMgr::GetInstance()->Play(28, true);

    addChild(poRoot2);
    poRoot2->setPosition(oTopLeft);
    _poHeadPage2 = poRoot2->getChildByName("headpage2");
    SetVersionText(_poHeadPage2, szVersion);
    // With the page missing, the lookups are skipped and the members stay null for the check
    // below, which turns a missing piece into a failed init. A "Home_ButtonStart" that is not a
    // widget counts as missing too, since the cast gives null.
    if (_poHeadPage2) {
        _poLoading = _poHeadPage2->findDescendantByName("Loading");
        _poStartButton = dynamic_cast<engine::ui::Widget*>(
            _poHeadPage2->findDescendantByName("Home_ButtonStart"));
        _poHeadPage2->setVisible(false);
    }
    if (!_poHeadPage1 || !_poHeadPage2 || !_poLoading || !_poStartButton) {
        MyDebug::Log(LogType_Scene, "HomeScene::init can't find the title page widgets");
        return false;
    }
    _poStartButton->addTouchEventListener(
        [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
            TouchEvent(poSender, eType);
        });
    _poStartButton->setEnabled(false);

    // The timeline is only attached here; HomeAniLastFrame1 calls play, so the loop begins when
    // its page is first shown.
    runAction(_poTimeline2);
    return true;
}

void HomeScene::onEnter() {
    engine::Node::onEnter();
    MyDebug::Log(LogType_Scene, "HomeScene: title scene entered");
    scheduleUpdate();
    // onExit removes the listener and clears the pointer, so entering again makes a new one, while
    // a listener still in place is not doubled.
    if (!_poTouchListener) {
        _poTouchListener = engine::EventListenerTouchOneByOne::create();
        _poTouchListener->setSwallowTouches(true);
        _poTouchListener->onTouchBegan = [this](engine::Touch* poTouch) {
            return onTouchBegan(poTouch);
        };
        _poTouchListener->onTouchMoved = [this](engine::Touch* poTouch) { onTouchMoved(poTouch); };
        _poTouchListener->onTouchEnded = [this](engine::Touch* poTouch) { onTouchEnded(poTouch); };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            _poTouchListener, this);
    }
}

void HomeScene::onExit() {
    if (_poTouchListener) {
        engine::Director::getInstance().getEventDispatcher().removeEventListener(_poTouchListener);
        _poTouchListener = nullptr;
    }
    unscheduleUpdate();
    engine::Node::onExit();
}

void HomeScene::update(float) {}

void HomeScene::HomeAniLastFrame1() {
    _poHeadPage1->setVisible(false);
    _poHeadPage2->setVisible(true);
    _poStartButton->setEnabled(true);
    _poTimeline2->play("Start", true);
}

// _bStarted is set before the wait, which shuts out further taps. The switch is put off by 0.01 s,
// less than one frame at 60 per second (about 0.0167 s), so the touch callback returns before the
// preload and the scene change begin, and the loading node gets a chance to be drawn.
void HomeScene::StartGame(bool bShowAd) {
    _poLoading->setVisible(true);
    if (bShowAd)
        MyPlatformInterface::GetInstance()->ShowOClikInterstitialAd();
    _bStarted = true;
    scheduleOnce([this](float fDelta) { EnterMainScene(fDelta); }, 0.01f, "EnterMainScene");
}

bool HomeScene::onTouchBegan(engine::Touch*) {
    if (!_poTimeline1->isPlaying() && !_bStarted)
        StartGame(true);
    // The touch is claimed during the opening as well, when it starts nothing.
    return true;
}

void HomeScene::onTouchMoved(engine::Touch*) {}

void HomeScene::onTouchEnded(engine::Touch*) {}

void HomeScene::TouchEvent(engine::Ref*, engine::ui::TouchEventType eType) {
    if (eType != engine::ui::TouchEventType::Ended)
        return;
    // A new player who starts with the button gets no ad, because bShowAd is then false.
    if (!_poTimeline1->isPlaying() && !_bStarted)
        StartGame(!IsNewPlayer());
}

void HomeScene::EnterMainScene(float) {
    MyAudioDataMgr::GetInstance()->Preload();
    engine::Director::getInstance().replaceScene(CreateMainScene());
    _bStarted = false;
}
