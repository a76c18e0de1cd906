/*
 * Holds the current game state and broadcasts each change as a custom event whose payload is the
 * manager itself. The new state is stored before the send, so a listener can read it from the
 * payload or from the manager, and may itself request another change while the send is still
 * running.
 */
#include "Classes/Frame/MyGameStateMgr.h"

#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "engine/events/EventCustom.h"

MyGameStateMgr* MyGameStateMgr::_poInstance = nullptr;

MyGameStateMgr* MyGameStateMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyGameStateMgr();
    return _poInstance;
}

void MyGameStateMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

void MyGameStateMgr::ChangGameState(GameState eState) {
    // Asking for the current state sends nothing. GameState_Start is announced first, then the
    // loop comes round and announces GameState_Play.
    while (eState != _eGameState) {
        _eGameState = eState;
        if (eState < GameState_Wait || eState > GameState_Resume) {
            MyDebug::Log(LogType_Manager, "MyGameStateMgr::ChangGameState unsupport %d", eState);
        }
        NofityWorld();
        // Read after the send: a listener that changed the state decides what follows.
        if (_eGameState != GameState_Start && _eGameState != GameState_Resume)
            return;
        eState = GameState_Play;
    }
}

void MyGameStateMgr::NofityWorld() {
    SendCustomEvent(EVENT_GAME_STATE_CHANGE, this);
}

GameState MyGameStateMgr::GetEventGameState(const engine::EventCustom* poEvent) {
    const void* pvPayload = poEvent ? poEvent->getUserData() : nullptr;
    if (!pvPayload)
        return GameState_None;
    // Works for the manager because _eGameState is its first data member and the class has no
    // virtual functions; a field placed before it would be read instead.
    return static_cast<GameState>(*static_cast<const int*>(pvPayload));
}
