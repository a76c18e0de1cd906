#pragma once

#include "engine/scene/Action.h"

namespace engine {

// Turns the node by an angle in degrees (positive is clockwise) over its duration.
class RotateBy : public Action {
  public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    RotateBy(float duration, float degrees) : Action(duration), degrees_(degrees) {}
    float degrees_;
    float start_ = 0.0f;
};

// Turns the node to an absolute angle in degrees.
class RotateTo : public Action {
  public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    RotateTo(float duration, float degrees) : Action(duration), end_(degrees) {}
    float end_;
    float start_ = 0.0f;
};

}  // namespace engine
