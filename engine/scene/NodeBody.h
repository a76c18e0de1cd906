#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// The side of a physics body the scene graph sees: it is told when it is put on a node or taken
// off, and when that node enters or leaves the stage. PhysicsBody is its one implementation, so
// nodes carry bodies while the scene graph builds without the simulation.
class NodeBody : public Ref {
  public:
    virtual void onAttachedToNode(Node* node) = 0;
    virtual void onDetachedFromNode() = 0;
    virtual void onNodeEnter() = 0;
    virtual void onNodeExit() = 0;
};

}  // namespace engine
