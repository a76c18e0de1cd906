/*
 * Turns touches into a left, right or no-direction control and announces changes with
 * EVENT_CONTROL_UPDATE. Game state events drive it: start and resume attach the touch listener,
 * pause and end detach it, and wait resets the control. The touch callbacks keep _vecTouches in
 * order of arrival, and RecomputeControl derives the direction from its newest entry.
 */
#include "Classes/Team/MyControlMgr.h"

#include <algorithm>

#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

MyControlMgr* MyControlMgr::_poInstance = nullptr;

MyControlMgr* MyControlMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyControlMgr();
    return _poInstance;
}

void MyControlMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MyControlMgr::MyControlMgr() {
    _vecTouches.reserve(_MAX_TRACKED_TOUCHES);
    engine::Director& roDirector = engine::Director::getInstance();
    // Computed once, so the director's visible area has to be set before the first GetInstance. An
    // origin of 0 and a width of 640 give 320.
    _fMiddle = roDirector.getVisibleOrigin().x + roDirector.getVisibleSize().width / 2.0f;
    RegistEventGameStateChange();
}

MyControlMgr::~MyControlMgr() {
    UnregistEventGameStateChange();
    UnregistEventTouches();
}

void MyControlMgr::RegistEventGameStateChange() {
    RegistCustomEvent(_poStateListener, EVENT_GAME_STATE_CHANGE, 1,
                      [this](engine::EventCustom* poEvent) { OnEventGameStateChange(poEvent); });
}

void MyControlMgr::UnregistEventGameStateChange() {
    UnregistCustomEvent(_poStateListener);
}

void MyControlMgr::UpdateControl(ControlType eControlType) {
    // A finger that moves within its own half ends here, so listeners are not sent the same
    // direction again.
    if (eControlType == _eControlType)
        return;
    _eControlType = eControlType;
    // The event carries a pointer to the member, so the new value has to be stored before sending.
    SendCustomEvent(EVENT_CONTROL_UPDATE, &_eControlType);
}

// Leaves _eControlType as it is; a caller that wants the direction dropped has to set it as well.
void MyControlMgr::ClearControl() {
    _vecTouches.clear();
}

void MyControlMgr::RegistEventTouches() {
    // Start and resume both come here; a second listener would handle each touch twice.
    if (_poTouchListener)
        return;
    _poTouchListener = engine::EventListenerTouchAllAtOnce::create();
    _poTouchListener->onTouchesBegan = [this](const std::vector<engine::Touch*>& roTouches) {
        onTouchesBegan(roTouches);
    };
    _poTouchListener->onTouchesMoved = [this](const std::vector<engine::Touch*>& roTouches) {
        onTouchesMoved(roTouches);
    };
    _poTouchListener->onTouchesEnded = [this](const std::vector<engine::Touch*>& roTouches) {
        onTouchesEnded(roTouches);
    };
    // A cancelled touch is removed like an ended one; left in the list, it could go on steering.
    _poTouchListener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& roTouches) {
        onTouchesEnded(roTouches);
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
        _poTouchListener, 1);
}

void MyControlMgr::UnregistEventTouches() {
    if (!_poTouchListener)
        return;
    // At exit the director may already be gone, and its dispatcher with every listener.
    if (engine::Director::hasInstance())
        engine::Director::getInstance().getEventDispatcher().removeEventListener(_poTouchListener);
    _poTouchListener = nullptr;
}

void MyControlMgr::onTouchesBegan(const std::vector<engine::Touch*>& roTouches) {
    for (const engine::Touch* poTouch : roTouches) {
        // A touch beyond the limit is not tracked, so its later moves and end match no entry.
        if (!poTouch || _vecTouches.size() >= _MAX_TRACKED_TOUCHES)
            continue;
        _vecTouches.push_back({poTouch->getId(), poTouch->getStartLocation(),
                               poTouch->getPreviousLocation(), poTouch->getLocation()});
    }
    RecomputeControl();
}

void MyControlMgr::onTouchesMoved(const std::vector<engine::Touch*>& roTouches) {
    for (const engine::Touch* poTouch : roTouches) {
        if (!poTouch)
            continue;
        for (TrackedTouch& roTracked : _vecTouches) {
            if (roTracked.iID != poTouch->getId())
                continue;
            roTracked.oPrevious = poTouch->getPreviousLocation();
            roTracked.oLocation = poTouch->getLocation();
        }
    }
    RecomputeControl();
}

void MyControlMgr::onTouchesEnded(const std::vector<engine::Touch*>& roTouches) {
    for (const engine::Touch* poTouch : roTouches) {
        if (!poTouch)
            continue;
        int iID = poTouch->getId();
        // remove_if keeps the order of the rest, so back() is still the newest finger down. With a
        // left touch followed by a right one, lifting the right finger turns the control back to
        // left.
        _vecTouches.erase(
            std::remove_if(_vecTouches.begin(), _vecTouches.end(),
                           [iID](const TrackedTouch& roTracked) { return roTracked.iID == iID; }),
            _vecTouches.end());
    }
    RecomputeControl();
}

void MyControlMgr::RecomputeControl() {
    if (_vecTouches.empty()) {
        UpdateControl(ControlType_None);
        return;
    }
    float fX = _vecTouches.back().oLocation.x;
    // The exact middle counts as left: with _fMiddle at 320, x 320 is left and 321 is right.
    UpdateControl(fX <= _fMiddle ? ControlType_Left : ControlType_Right);
}

void MyControlMgr::OnEventGameStateChange(engine::EventCustom* poEvent) {
    switch (MyGameStateMgr::GetEventGameState(poEvent)) {
        case GameState_Wait:
            // Set directly, not through UpdateControl, so no event is sent.
            _eControlType = ControlType_None;
            ClearControl();
            break;
        case GameState_Start:
        case GameState_Resume:
            RegistEventTouches();
            break;
        case GameState_End:
            UnregistEventTouches();
            break;
        case GameState_Pause:
            // Lifts during the pause are not heard here, so the list is emptied now. A finger held
            // through the pause steers again only after a new touch, because moves update tracked
            // ids only.
            ClearControl();
            UpdateControl(ControlType_None);
            UnregistEventTouches();
            break;
        default:
            break;
    }
}
