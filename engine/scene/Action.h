#pragma once

#include <cstddef>

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. Actions are run through Node::runAction; a running
// action belongs to the action manager and runs on one node at a time (run a clone on another).
// `create` and `clone` return autoreleased objects.
class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy that can run on another node; autoreleased.
    virtual Action* clone() const = 0;
    // The action that undoes this one, autoreleased; null when there is none.
    virtual Action* reverse() const = 0;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies the action at progress t in [0, 1].
    virtual void update(float t);
    virtual bool isDone() const;
    // Seconds from start to end; infinite actions return a negative value.
    float getDuration() const { return duration_; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    float getElapsed() const { return elapsed_; }

  protected:
    explicit Action(float duration) : duration_(duration) {}

    Node* target_ = nullptr;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    bool started_ = false;

  private:
    friend class ActionManager;

    int tag_ = kInvalidTag;
    // Where the action manager keeps the action while it runs (null when it does not run), so
    // that stopping it needs no search.
    void* managerList_ = nullptr;
    std::size_t managerIndex_ = 0;
};

}  // namespace engine
