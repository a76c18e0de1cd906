#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// A rigid body that follows its node. The node keeps one reference to its body.
class PhysicsBody : public Ref {
  public:
    Node* getNode() const { return node_; }

    // Called by the node: attachment, and entering or leaving the stage (joins or leaves the
    // running scene's world).
    virtual void onAttachedToNode(Node* node) { node_ = node; }
    virtual void onDetachedFromNode() { node_ = nullptr; }
    virtual void onNodeEnter() {}
    virtual void onNodeExit() {}

  protected:
    PhysicsBody() = default;

  private:
    Node* node_ = nullptr;
};

}  // namespace engine
