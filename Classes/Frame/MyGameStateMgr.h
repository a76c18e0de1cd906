#pragma once

#include "Classes/Frame/MyGameDefine.h"

namespace engine {
class EventCustom;
}

// The game state machine. Its address is the payload of "eGameStateChange": a listener reads
// the new state as the first 32-bit field.
class MyGameStateMgr {
  public:
    static MyGameStateMgr* GetInstance();
    static void Release();

    // The only way to change the state; states 2 and 7 pass straight on to 3.
    void ChangGameState(GameState eState);
    // Sends "eGameStateChange" with this manager as payload.
    void NofityWorld();
    GameState GetGameState() const { return _eGameState; }
    // The state an "eGameStateChange" event carries: its payload's first 32-bit field, so a
    // bare int serves as well as the manager. GameState_None when the event has no payload.
    static GameState GetEventGameState(const engine::EventCustom* poEvent);

    GameState _eGameState = GameState_None;

  private:
    MyGameStateMgr() = default;
    static MyGameStateMgr* _poInstance;
};
