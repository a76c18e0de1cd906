#pragma once

#include "engine/scene/Action.h"

namespace engine {

// Scales the node to fixed x and y factors over its duration.
class ScaleTo : public Action {
  public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    ScaleTo(float duration, float x, float y) : Action(duration), endX_(x), endY_(y) {}
    float endX_, endY_;
    float startX_ = 1.0f, startY_ = 1.0f;
};

}  // namespace engine
