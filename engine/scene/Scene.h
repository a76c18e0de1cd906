#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows. Its content size is the visible size.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

    // Per-frame systems that run after the scheduler (a physics world syncs and steps here).
    virtual void stepSystems(float) {}

  protected:
    Scene() = default;
};

}  // namespace engine
