/*
 * Builds the three kinds of listener: each create() calls its class's private constructor and
 * passes the new object through autoreleased() before the caller sees it.
 */
#include "engine/events/EventListenerCustom.h"

#include "engine/core/Create.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace engine {

// Touch listeners have no event name, so each kind passes one fixed key to EventListener instead.
const char* const EventListenerTouchOneByOne::kListenerKey = "__touch_one_by_one";
const char* const EventListenerTouchAllAtOnce::kListenerKey = "__touch_all_at_once";

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    return autoreleased(new EventListenerCustom(eventName, std::move(callback)));
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return autoreleased(new EventListenerTouchAllAtOnce());
}

}  // namespace engine
