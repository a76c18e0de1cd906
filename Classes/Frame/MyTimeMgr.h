#pragma once

#include "engine/core/Ref.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// The game's clock: turns every engine frame into one fixed game step (scrolling and position
// callbacks through MySpeedMgr, then the physics world of the running scene stepped by hand).
// A slow device therefore plays slower instead of taking larger steps.
class MyTimeMgr : public engine::Ref {
  public:
    static MyTimeMgr* GetInstance();
    static void Release();

    // The frame tick, called by the scheduler with the frame time in seconds.
    void Update(float fDelta);
    void OnEventGameStateChange(engine::EventCustom* poEvent);

    // The run advances: scrolling and position callbacks happen.
    bool _bRunning = false;
    // The physics world is stepped.
    bool _bPhysicsOn = false;

  private:
    MyTimeMgr();
    ~MyTimeMgr() override;

    engine::EventListenerCustom* _poStateListener = nullptr;
    static MyTimeMgr* _poInstance;
};
