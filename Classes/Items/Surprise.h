#pragma once

#include "Classes/Items/MyItem.h"
#include "Classes/Items/MyItemZOrder.h"

namespace engine {
class PhysicsBody;
}
class Role;

// Base of every trap and pickup: a pooled item that reacts when a role's body touches one of
// its bodies. The contact dispatcher (MyContactMgr) calls the two hit handlers; each kind
// overrides the ones it needs.
class Surprise : public MyItem {
  public:
    // A role touched the surprise's own body.
    virtual void OnRoleHit(Role* poRole) { (void)poRole; }
    // A role touched poBody, a body carried by a part two levels below the surprise node
    // (body tag 2).
    virtual void OnRoleHit(engine::PhysicsBody* poBody, Role* poRole) {
        (void)poBody;
        (void)poRole;
    }

  protected:
    Surprise() { setLocalZOrder(ITEM_Z_ORDER); }
};
