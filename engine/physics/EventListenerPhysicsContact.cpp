/*
 * Defines the key that contact listeners hand to their base, and the factory that makes them
 * autoreleased.
 */
#include "engine/physics/EventListenerPhysicsContact.h"

#include "engine/core/Create.h"

namespace engine {

const char* const EventListenerPhysicsContact::kListenerKey = "__physics_contact";

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    return autoreleased(new EventListenerPhysicsContact());
}

}  // namespace engine
