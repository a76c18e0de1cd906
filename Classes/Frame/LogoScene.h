#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

// The first scene: the studio logo fades in and out, then the title scene follows.
class LogoScene : public engine::Node {
  public:
    static engine::Scene* createScene();
    static LogoScene* create();
    bool init() override;
    void onEnter() override;

  private:
    engine::Sprite* _poLogo = nullptr;
};
