/*
 * Ties a custom event listener to a handle owned by the listening class. A set handle means
 * registered, so Regist leaves it alone and Unregist must clear it before the same handle can be
 * registered again.
 */
#include "Classes/Frame/MyEventHelper.h"

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Director.h"

void RegistCustomEvent(engine::EventListenerCustom*& rpoHandle, const std::string& szEventName,
                       int iPriority, std::function<void(engine::EventCustom*)> fnHandler) {
    if (rpoHandle)
        return;
    rpoHandle = engine::EventListenerCustom::create(szEventName, std::move(fnHandler));
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
        rpoHandle, iPriority);
}

void UnregistCustomEvent(engine::EventListenerCustom*& rpoHandle) {
    if (!rpoHandle)
        return;
    // At exit the director may already be gone, and its dispatcher with every listener.
    if (engine::Director::hasInstance()) {
        engine::Director::getInstance().getEventDispatcher().removeEventListener(rpoHandle);
    }
    // Cleared even when the director is gone, so a second call, such as a destructor after onExit,
    // returns at once.
    rpoHandle = nullptr;
}

void SendCustomEvent(const std::string& szEventName, void* pvPayload) {
    engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(szEventName,
                                                                             pvPayload);
}
