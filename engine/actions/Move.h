#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Action.h"

namespace engine {

// Moves the node by a fixed offset over its duration.
class MoveBy : public Action {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveBy(float duration, const Vec2& delta) : Action(duration), delta_(delta) {}
    Vec2 delta_;
    Vec2 start_;
};

// Moves the node to a fixed position over its duration.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    // Moving back needs the start point, which only exists while running: no reverse.
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

  private:
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, Vec2()), end_(position) {}
    Vec2 end_;
};

}  // namespace engine
