#pragma once

#include <vector>

#include "Classes/Frame/MyGameDefine.h"
#include "engine/math/Vec2.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class EventListenerTouchAllAtOnce;
class Touch;
}  // namespace engine

// Turns multi-touch input into one steering value: a finger on the left half of the screen
// (the middle included) steers left, on the right half right, no finger stops. Every change is
// broadcast as "eControlUpdate" with a pointer to the stored value; the newest held finger
// decides, at most two are tracked.
class MyControlMgr {
  public:
    static MyControlMgr* GetInstance();
    static void Release();

    // A held finger, copied from the engine's touch: the engine may drop its touch object once
    // the finger is gone.
    struct TrackedTouch {
        int iID;
        engine::Vec2 oStart;
        engine::Vec2 oPrevious;
        engine::Vec2 oLocation;
    };
    static constexpr std::size_t _MAX_TRACKED_TOUCHES = 2;

    // Stores and broadcasts the value when it differs from the current one.
    void UpdateControl(ControlType eControlType);
    // Forgets every held finger; sends nothing.
    void ClearControl();
    // Adds or removes the touch listener; adding twice does nothing.
    void RegistEventTouches();
    void UnregistEventTouches();
    void RegistEventGameStateChange();
    void UnregistEventGameStateChange();

    void onTouchesBegan(const std::vector<engine::Touch*>& roTouches);
    void onTouchesMoved(const std::vector<engine::Touch*>& roTouches);
    // A cancelled touch (a call, a system gesture) ends like a lifted finger.
    void onTouchesEnded(const std::vector<engine::Touch*>& roTouches);
    void OnEventGameStateChange(engine::EventCustom* poEvent);

    const std::vector<TrackedTouch>& GetTrackedTouches() const { return _vecTouches; }
    bool IsListeningTouches() const { return _poTouchListener != nullptr; }

    // The last value broadcast; read by the team controller for each new leader.
    ControlType _eControlType = ControlType_None;
    // Half of the visible width, in design points: x at or left of it steers left.
    float _fMiddle = 0.0f;

  private:
    MyControlMgr();
    ~MyControlMgr();
    // The newest held finger decides.
    void RecomputeControl();

    engine::EventListenerCustom* _poStateListener = nullptr;
    engine::EventListenerTouchAllAtOnce* _poTouchListener = nullptr;
    // Oldest first.
    std::vector<TrackedTouch> _vecTouches;
    static MyControlMgr* _poInstance;
};
