#pragma once

#include <functional>
#include <string>

#include "engine/events/EventListenerCustom.h"

// The Regist/Unregist pattern every listening class shares: one handle per event, registering
// twice adds nothing, unregistering clears the handle.
void RegistCustomEvent(engine::EventListenerCustom*& rpoHandle, const std::string& szEventName,
                       int iPriority, std::function<void(engine::EventCustom*)> fnHandler);
void UnregistCustomEvent(engine::EventListenerCustom*& rpoHandle);
// Sends a custom event to every listener now; the payload stays the sender's.
void SendCustomEvent(const std::string& szEventName, void* pvPayload);
