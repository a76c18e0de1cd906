#pragma once

#include "engine/scene/Action.h"

namespace engine {

// Does nothing for its duration (a pause inside a sequence).
class DelayTime : public Action {
  public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override { return create(duration_); }
    DelayTime* reverse() const override { return create(duration_); }

  private:
    explicit DelayTime(float duration) : Action(duration) {}
};

}  // namespace engine
