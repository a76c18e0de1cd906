/*
 * Wraps another action and bends the progress passed to it, while start and stop go through to
 * both.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

#include "engine/core/Create.h"

namespace engine {

EaseOut* EaseOut::create(Action* action, float rate) {
    // The rate is a divisor, so zero is refused.
    if (!action || action->getDuration() < 0.0f || rate <= 0.0f)
        return nullptr;
    return autoreleased(new EaseOut(action, rate));
}

EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}

EaseOut* EaseOut::reverse() const {
    Action* reversed = inner_->reverse();
    // Rate 2 becomes 0.5, turning t^(1/2) into t^2: a slow start and a fast end.
    return reversed ? create(reversed, 1.0f / rate_) : nullptr;
}

void EaseOut::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseOut::stop() {
    inner_->stop();
    Action::stop();
}

void EaseOut::update(float t) {
    inner_->update(std::pow(t, 1.0f / rate_));
}

}  // namespace engine
