#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Base of every listener the dispatcher holds. A listener is either ordered by a fixed priority
// (lower first, ties in registration order) or by its node's place in the scene graph (the
// top-most drawn node first).
class EventListener : public Ref {
  public:
    enum class Kind { Custom, TouchOneByOne, TouchAllAtOnce, PhysicsContact };

    Kind getKind() const { return kind_; }
    // Listeners of one key are dispatched together: the event name, or the kind's fixed key.
    const std::string& getListenerKey() const { return key_; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    int getFixedPriority() const { return fixedPriority_; }
    Node* getAssociatedNode() const { return node_; }
    // Whether the dispatcher should call it now.
    bool isActive() const { return registered_ && !pending_ && enabled_ && !paused_; }

  protected:
    EventListener(Kind kind, std::string key) : kind_(kind), key_(std::move(key)) {}

  private:
    friend class EventDispatcher;

    Kind kind_;
    std::string key_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    // Added during a dispatch and not yet in its list: first called by the next dispatch.
    bool pending_ = false;
    int fixedPriority_ = 0;
    Node* node_ = nullptr;
    unsigned long sequence_ = 0;
};

}  // namespace engine
