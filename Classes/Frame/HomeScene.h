#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Scene;
}

// The title scene: two title pages, then the main scene on a tap.
class HomeScene : public engine::Node {
  public:
    static engine::Scene* createScene();
    static HomeScene* create();
    bool init() override;
};
