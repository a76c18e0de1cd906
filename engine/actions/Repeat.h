#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Action.h"

namespace engine {

// Runs an action a fixed number of times in a row.
class Repeat : public Action {
  public:
    static Repeat* create(Action* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    Repeat(Action* action, unsigned times);
    RefPtr<Action> inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

// Runs an action again and again until stopped; never done.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(Action* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    Action* getInnerAction() const { return inner_.get(); }

  private:
    explicit RepeatForever(Action* action) : Action(-1.0f), inner_(action) {}
    RefPtr<Action> inner_;
};

}  // namespace engine
