#include "engine/scene/Action.h"

#include <algorithm>

namespace engine {
namespace {

constexpr float kTimeEpsilon = 1e-5f;

}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    elapsed_ = 0.0f;
    started_ = true;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float dt) {
    elapsed_ += dt;
    // Frame times are floats: sixty steps of 1/60 s must end a one-second action.
    if (duration_ >= 0.0f && elapsed_ > duration_ - kTimeEpsilon && elapsed_ < duration_) {
        elapsed_ = duration_;
    }
    float progress = duration_ > 0.0f ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    update(progress);
}

void Action::update(float) {}

bool Action::isDone() const {
    return started_ && elapsed_ >= duration_;
}

}  // namespace engine
