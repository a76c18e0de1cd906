#pragma once

#include <deque>
#include <functional>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Node;
}  // namespace engine

// Owns the scroll layer that carries the whole shaft: raises it by the scroll speed at every game
// step, then calls the position-update callbacks in the order they were added. Derives the
// scroll speed and the followers' delay from the level reached.
class MySpeedMgr {
  public:
    static MySpeedMgr* GetInstance();
    static void Release();

    // Takes the node as scroll layer, once.
    void Init(engine::Node* poNode);
    // Makes sure a scroll layer exists, under the work-frame root.
    void InitCheck();
    void AddPositionUpdateCallback(const std::function<void(float)>& fnCallback);
    void ReleaseAllPositionUpdateCallback();
    // One scroll step of fStep seconds.
    void UpdateSpeed(float fStep);
    // Back to the start of a run: initial speed and delay, scroll layer at height 0.
    void ClearSpeed();

    void RegistEventDataUpdate();
    void UnregistEventDataUpdate();
    void OnEventGameStateChange(engine::EventCustom* poEvent);
    void OnEventLevelUpdate(engine::EventCustom* poEvent);

    // The scroll speed and the follow delay in frames for a level.
    static unsigned short SpeedOfLevel(int iLevel);
    static unsigned short FollowDelayOfLevel(int iLevel);

    bool _bInit = false;
    engine::Node* _poScrollLayer = nullptr;  // not owned; a child of the work-frame root
    // Points per second.
    unsigned short _usSpeed = 0;

  private:
    MySpeedMgr();
    ~MySpeedMgr();

    engine::EventListenerCustom* _poStateListener = nullptr;
    engine::EventListenerCustom* _poLevelListener = nullptr;
    // A deque: adding a callback from inside one never moves the one that is running.
    std::deque<std::function<void(float)>> _deqPositionUpdateCallbacks;
    static MySpeedMgr* _poInstance;
};
