#pragma once

#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameDefine.h"

// The game-state listener the table managers share: RegistEventGameStateChange and
// UnregistEventGameStateChange bound to the manager's own OnEventGameStateChange, at the
// priority every table manager listens with. Registering twice adds nothing; destruction
// unregisters.
template <typename TMgr>
class MyGameStateListener {
  public:
    void RegistEventGameStateChange() {
        RegistCustomEvent(_poGameStateListener, EVENT_GAME_STATE_CHANGE, _GAME_STATE_PRIORITY,
                          [this](engine::EventCustom* poEvent) {
                              static_cast<TMgr*>(this)->OnEventGameStateChange(poEvent);
                          });
    }
    void UnregistEventGameStateChange() { UnregistCustomEvent(_poGameStateListener); }

  protected:
    MyGameStateListener() = default;
    ~MyGameStateListener() { UnregistEventGameStateChange(); }

  private:
    static constexpr int _GAME_STATE_PRIORITY = 1;
    engine::EventListenerCustom* _poGameStateListener = nullptr;
};
