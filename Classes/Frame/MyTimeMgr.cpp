/*
 * Turns a scheduler tick into at most one game step of the fixed length MySetUp::_TIME_SPEED. The
 * constructor subscribes to the game-state event and schedules Update; the event handler sets two
 * flags, and Update reads them. The frame time only decides whether a step happens, not how long
 * it is. Both flags start false, so the manager must exist before the state change that is to set
 * the clock going.
 */
#include "Classes/Frame/MyTimeMgr.h"

#include <cmath>

#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

MyTimeMgr* MyTimeMgr::_poInstance = nullptr;

MyTimeMgr* MyTimeMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyTimeMgr();
    return _poInstance;
}

void MyTimeMgr::Release() {
    if (!_poInstance)
        return;
    _poInstance->release();
    _poInstance = nullptr;
}

MyTimeMgr::MyTimeMgr() {
    RegistCustomEvent(_poStateListener, EVENT_GAME_STATE_CHANGE, 1,
                      [this](engine::EventCustom* poEvent) { OnEventGameStateChange(poEvent); });
    engine::Scheduler& roScheduler = engine::Director::getInstance().getScheduler();
    auto fnTick = [this](float fDelta) { Update(fDelta); };
    // At exactly 1/60 second the tick follows every engine frame; another setting uses a timer
    // with that interval.
    if (MySetUp::_TIME_SPEED == 1.0f / 60.0f) {
        roScheduler.scheduleUpdate(this, 0, false, fnTick);
    } else {
        roScheduler.schedule("MyTimeMgr::Update", this, MySetUp::_TIME_SPEED,
                             engine::Scheduler::kRepeatForever, 0.0f, false, fnTick);
    }
}

MyTimeMgr::~MyTimeMgr() {
    // The listener captures a bare this, so it must not outlive the object.
    UnregistCustomEvent(_poStateListener);
    // At exit the director may already be gone, and its scheduler with every callback.
    if (engine::Director::hasInstance()) {
        engine::Director::getInstance().getScheduler().unscheduleAllForTarget(this);
    }
}

void MyTimeMgr::Update(float fDelta) {
    // Frames under a millisecond do nothing. Written so that a frame time that is not a number
    // also does nothing instead of converting it to an integer.
    if (!(std::fabs(fDelta * 1000.0f) >= 1.0f))
        return;
    // Scrolling and the position callbacks come first, so the physics step works with positions
    // already moved for this tick. A frame of 0.1 second still advances both by a single
    // _TIME_SPEED.
    if (_bRunning)
        MySpeedMgr::GetInstance()->UpdateSpeed(MySetUp::_TIME_SPEED);
    if (_bPhysicsOn) {
        engine::Scene* poScene = engine::Director::getInstance().getRunningScene();
        // A scene without a physics world is simply not stepped.
        if (poScene && poScene->getPhysicsWorld()) {
            poScene->getPhysicsWorld()->step(MySetUp::_TIME_SPEED);
        }
    }
}

void MyTimeMgr::OnEventGameStateChange(engine::EventCustom* poEvent) {
    switch (MyGameStateMgr::GetEventGameState(poEvent)) {
        case GameState_Wait:
        case GameState_Start:
            // Bodies keep moving in these states while the shaft stands still.
            _bRunning = false;
            _bPhysicsOn = true;
            break;
        case GameState_Play:
            _bRunning = true;
            _bPhysicsOn = true;
            break;
        default:
            // The remaining states freeze scrolling and physics together, as does an event without
            // payload, which reads as GameState_None.
            _bRunning = false;
            _bPhysicsOn = false;
            break;
    }
}
