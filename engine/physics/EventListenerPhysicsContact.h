#pragma once

#include <functional>

#include "engine/events/EventListener.h"
#include "engine/physics/PhysicsContact.h"

namespace engine {

// Hears the contacts of the running scene's physics world. Begin is called when two bodies
// whose masks ask for a report start touching; returning false from any listener cancels the
// pushing between them until they separate. Separate is called once for every reported begin,
// also when a body leaves the world while touching.
class EventListenerPhysicsContact : public EventListener {
  public:
    static const char* const kListenerKey;
    using BeginCallback = std::function<bool(PhysicsContact&)>;
    using SeparateCallback = std::function<void(PhysicsContact&)>;

    // Autoreleased; add it to the dispatcher (with a fixed priority) to keep it.
    static EventListenerPhysicsContact* create();

    BeginCallback onContactBegin;
    SeparateCallback onContactSeparate;

  private:
    EventListenerPhysicsContact() : EventListener(Kind::PhysicsContact, kListenerKey) {}
};

}  // namespace engine
