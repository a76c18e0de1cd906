/*
 * Raises the scroll layer by speed times step and then runs the registered position callbacks. Two
 * custom events drive it: entering GameState_Wait makes sure the layer exists and resets the run,
 * and a level update derives speed and follow delay from the level. The delay is written to the
 * static MySetUp::_FOLLOW_DELAY_FRAME, not to a member of this class. UpdateSpeed does not look at
 * the game state; its caller decides when the run advances.
 */
#include "Classes/Frame/MySpeedMgr.h"

#include <algorithm>

#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "engine/scene/Node.h"

MySpeedMgr* MySpeedMgr::_poInstance = nullptr;

MySpeedMgr* MySpeedMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MySpeedMgr();
    return _poInstance;
}

void MySpeedMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MySpeedMgr::MySpeedMgr() {
    RegistEventDataUpdate();
}

MySpeedMgr::~MySpeedMgr() {
    // Both listeners capture a bare this, so they are removed before the members they use are
    // destroyed.
    UnregistEventDataUpdate();
    ReleaseAllPositionUpdateCallback();
}

void MySpeedMgr::RegistEventDataUpdate() {
    RegistCustomEvent(_poStateListener, EVENT_GAME_STATE_CHANGE, 1,
                      [this](engine::EventCustom* poEvent) { OnEventGameStateChange(poEvent); });
    RegistCustomEvent(_poLevelListener, EVENT_LEVEL_UPDATE, 5,
                      [this](engine::EventCustom* poEvent) { OnEventLevelUpdate(poEvent); });
}

void MySpeedMgr::UnregistEventDataUpdate() {
    UnregistCustomEvent(_poStateListener);
    UnregistCustomEvent(_poLevelListener);
}

void MySpeedMgr::Init(engine::Node* poNode) {
    if (_bInit) {
        MyDebug::Log(LogType_Speed, "MySpeedMgr::Init already do");
        return;
    }
    _poScrollLayer = poNode;
    // A null node leaves _bInit false, so a later Init or InitCheck can still supply the layer.
    _bInit = poNode != nullptr;
}

void MySpeedMgr::InitCheck() {
    if (_bInit)
        return;
    MyScreenMgr* poScreenMgr = MyScreenMgr::GetInstance();
    // The scroll layer hangs under the work-frame root, so the root has to be made first. Without
    // a scene layer the root stays null, and this call gives up until the next attempt.
    poScreenMgr->InitCheck();
    if (!poScreenMgr->_poRoot) {
        MyDebug::Log(LogType_Speed, "MySpeedMgr::InitCheck can't find work frame root");
        return;
    }
    engine::Node* poNode = engine::Node::create();
    poScreenMgr->_poRoot->addChild(poNode);
    Init(poNode);
}

void MySpeedMgr::AddPositionUpdateCallback(const std::function<void(float)>& fnCallback) {
    if (fnCallback)
        _deqPositionUpdateCallbacks.push_back(fnCallback);
}

void MySpeedMgr::ReleaseAllPositionUpdateCallback() {
    _deqPositionUpdateCallbacks.clear();
}

void MySpeedMgr::UpdateSpeed(float fStep) {
    if (_poScrollLayer) {
        // Speed is per second: at a _usSpeed of 120, a step of 1/60 second raises the layer by 2
        // points.
        _poScrollLayer->setPositionY(_poScrollLayer->getPositionY() + _usSpeed * fStep);
    }
    // By index: a callback may add another, which then runs from the next step on.
    std::size_t uCount = _deqPositionUpdateCallbacks.size();
    // The count is taken once, so a callback must not empty the list while this loop runs.
    for (std::size_t i = 0; i < uCount; ++i)
        _deqPositionUpdateCallbacks[i](fStep);
}

void MySpeedMgr::ClearSpeed() {
    // Only speed, delay and layer height go back; the registered callbacks stay.
    _usSpeed = MySetUp::_FS_INIT_SPEED;
    MySetUp::_FOLLOW_DELAY_FRAME = MySetUp::_FOLLOW_DELAY_INIT_FRAME;
    if (_poScrollLayer)
        _poScrollLayer->setPositionY(0.0f);
}

void MySpeedMgr::OnEventGameStateChange(engine::EventCustom* poEvent) {
    // An event without payload reads as GameState_None and is ignored here.
    if (MyGameStateMgr::GetEventGameState(poEvent) != GameState_Wait)
        return;
    // The layer must exist before ClearSpeed, which otherwise resets the speed and delay but has
    // no height to put back.
    InitCheck();
    ClearSpeed();
}

void MySpeedMgr::OnEventLevelUpdate(engine::EventCustom* poEvent) {
    // The sender must pass a pointer to an int holding the level.
    int iLevel = *static_cast<int*>(poEvent->getUserData());
    _usSpeed = SpeedOfLevel(iLevel);
    MySetUp::_FOLLOW_DELAY_FRAME = FollowDelayOfLevel(iLevel);
}

unsigned short MySpeedMgr::SpeedOfLevel(int iLevel) {
    // Wide arithmetic and the cap before narrowing: levels far beyond any run would otherwise
    // overflow or wrap to a crawl instead of staying at the top speed.
    long long llLevel = iLevel;
    long long llSpeed;
    if (llLevel < MySetUp::_FS_SEPERATE_FLOOR) {
        // Dividing before multiplying makes the speed rise in steps: with an integer interval of
        // 10, levels 20 to 29 all divide to 2 and share one speed.
        llSpeed = llLevel / MySetUp::_FS_ADD_SPEED_FLOOR_NUM_1 * MySetUp::_FS_ADD_SPEED_1 +
                  MySetUp::_FS_INIT_SPEED;
    } else {
        llSpeed = MySetUp::_FS_SEPERATE_FLOOR / MySetUp::_FS_ADD_SPEED_FLOOR_NUM_1 *
                      MySetUp::_FS_ADD_SPEED_1 +
                  MySetUp::_FS_INIT_SPEED +
                  (llLevel - MySetUp::_FS_SEPERATE_FLOOR / MySetUp::_FS_ADD_SPEED_FLOOR_NUM_2) *
                      MySetUp::_FS_ADD_SPEED_2;
    }
    if (llSpeed > MySetUp::_FS_MAX_SPEED)
        llSpeed = MySetUp::_FS_MAX_SPEED;
    unsigned short usSpeed = static_cast<unsigned short>(llSpeed);
    return std::min<unsigned short>(usSpeed, MySetUp::_FS_MAX_SPEED);
}

unsigned short MySpeedMgr::FollowDelayOfLevel(int iLevel) {
    int iDelay =
        MySetUp::_FOLLOW_DELAY_INIT_FRAME - iLevel / MySetUp::_FOLLOW_DELAY_FRAME_LEVEL_INTERVAL;
    // With integer settings of 20 initial frames and an interval of 50, level 120 gives 20 - 2 =
    // 18. The minimum has to be applied before the cast, since a negative delay would turn into a
    // very large unsigned one.
    if (iDelay < MySetUp::_FOLLOW_DELAY_MIN_FRAME)
        iDelay = MySetUp::_FOLLOW_DELAY_MIN_FRAME;
    return static_cast<unsigned short>(iDelay);
}
