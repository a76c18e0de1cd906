#pragma once

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

// Gets each touch on its own. A listener that returns true from onTouchBegan claims the touch
// and receives its moves and end; with swallowing on, listeners after it never see that touch.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static const char* const kListenerKey;
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

  private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne, kListenerKey) {}
    bool swallowTouches_ = false;
    std::vector<const Touch*> claimedTouches_;
};

}  // namespace engine
