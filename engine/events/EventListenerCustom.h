#pragma once

#include <functional>

#include "engine/events/EventCustom.h"
#include "engine/events/EventListener.h"

namespace engine {

// Listens to the custom event of one name.
class EventListenerCustom : public EventListener {
  public:
    using Callback = std::function<void(EventCustom*)>;

    // Autoreleased; add it to the dispatcher to keep it.
    static EventListenerCustom* create(const std::string& eventName, Callback callback);
    void invoke(EventCustom* event) const {
        if (callback_)
            callback_(event);
    }

  private:
    EventListenerCustom(const std::string& eventName, Callback callback)
        : EventListener(Kind::Custom, eventName), callback_(std::move(callback)) {}
    Callback callback_;
};

}  // namespace engine
