#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Action.h"

namespace engine {

// Runs its actions one after the other. Zero-length steps (calls) run exactly once, in order.
class Sequence : public Action {
  public:
    // Null entries are skipped; returns null when no action is left or one is infinite.
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    explicit Sequence(float duration) : Action(duration) {}
    std::vector<RefPtr<Action>> actions_;
    std::vector<float> startTimes_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
