#pragma once

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

class Node;

// Two bodies that start or stop touching, as contact listeners see them. Valid only during the
// call; the order of A and B carries no meaning.
class PhysicsContact {
  public:
    enum class EventCode { Begin, Separate };

    PhysicsContact(EventCode code, PhysicsShape* a, PhysicsShape* b)
        : code_(code), shapeA_(a), shapeB_(b) {}

    EventCode getEventCode() const { return code_; }
    PhysicsShape* getShapeA() const { return shapeA_; }
    PhysicsShape* getShapeB() const { return shapeB_; }
    PhysicsBody* getBodyA() const { return shapeA_->getBody(); }
    PhysicsBody* getBodyB() const { return shapeB_->getBody(); }
    // Null when a body's node is already gone (a separation reported while it is destroyed).
    Node* getNodeA() const { return getBodyA()->getNode(); }
    Node* getNodeB() const { return getBodyB()->getNode(); }

  private:
    EventCode code_;
    PhysicsShape* shapeA_;
    PhysicsShape* shapeB_;
};

}  // namespace engine
