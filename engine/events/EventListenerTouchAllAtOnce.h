#pragma once

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

// Gets every touch of one phase together (multi-touch), after the one-by-one listeners.
class EventListenerTouchAllAtOnce : public EventListener {
  public:
    static const char* const kListenerKey;
    static EventListenerTouchAllAtOnce* create();

    using Callback = std::function<void(const std::vector<Touch*>&)>;
    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;

  private:
    EventListenerTouchAllAtOnce() : EventListener(Kind::TouchAllAtOnce, kListenerKey) {}
};

}  // namespace engine
