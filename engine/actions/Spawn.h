#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Action.h"

namespace engine {

// Runs its actions together; it lasts as long as the longest one.
class Spawn : public Action {
  public:
    static Spawn* create(std::initializer_list<Action*> actions);
    static Spawn* create(const std::vector<Action*>& actions);
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    explicit Spawn(float duration) : Action(duration) {}
    std::vector<RefPtr<Action>> actions_;
    std::vector<bool> finished_;
};

}  // namespace engine
