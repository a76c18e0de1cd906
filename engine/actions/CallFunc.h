#pragma once

#include <functional>

#include "engine/scene/Action.h"

namespace engine {

// Calls a function once, taking no time (a step inside a sequence).
class CallFunc : public Action {
  public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override { return create(function_); }
    CallFunc* reverse() const override { return create(function_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    explicit CallFunc(std::function<void()> function)
        : Action(0.0f), function_(std::move(function)) {}
    std::function<void()> function_;
    bool called_ = false;
};

}  // namespace engine
