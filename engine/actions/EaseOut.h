#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Action.h"

namespace engine {

// Runs an action fast first and slow at the end: progress t becomes t^(1/rate).
class EaseOut : public Action {
  public:
    static EaseOut* create(Action* action, float rate);
    EaseOut* clone() const override;
    EaseOut* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    EaseOut(Action* action, float rate)
        : Action(action->getDuration()), inner_(action), rate_(rate) {}
    RefPtr<Action> inner_;
    float rate_;
};

}  // namespace engine
