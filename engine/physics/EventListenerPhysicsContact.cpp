#include "engine/physics/EventListenerPhysicsContact.h"

namespace engine {

const char* const EventListenerPhysicsContact::kListenerKey = "__physics_contact";

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    auto* listener = new EventListenerPhysicsContact();
    listener->autorelease();
    return listener;
}

}  // namespace engine
