/*
 * Replays one inner action, restarting it on the same target after each round. The counted form
 * maps its overall progress to rounds, while the endless form overrides step and lets the inner
 * action keep its own time.
 */
#include "engine/actions/Repeat.h"

#include <cmath>

#include "engine/core/Create.h"

namespace engine {

Repeat::Repeat(Action* action, unsigned times)
    : Action(action->getDuration() * static_cast<float>(times)), inner_(action), times_(times) {}

Repeat* Repeat::create(Action* action, unsigned times) {
    if (!action || action->getDuration() < 0.0f || times == 0)
        return nullptr;
    return autoreleased(new Repeat(action, times));
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    Action* reversed = inner_->reverse();
    return reversed ? create(reversed, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round update has already stopped the inner action.
    if (completed_ < times_)
        inner_->stop();
    Action::stop();
}

void Repeat::update(float t) {
    float runs = t * static_cast<float>(times_);
    // At the end the count is taken directly, so float rounding cannot lose a round.
    unsigned whole = t >= 1.0f ? times_ : static_cast<unsigned>(std::floor(runs));
    // Catches up on rounds passed since the last update. With 3 times and t = 0.5, runs is 1.5:
    // round one is finished, round two started and then updated to 0.5. A cleared target_ ends the
    // loop.
    while (completed_ < whole && target_) {
        inner_->update(1.0f);
        inner_->stop();
        ++completed_;
        if (completed_ < times_)
            inner_->startWithTarget(target_);
    }
    if (completed_ < times_ && target_)
        inner_->update(runs - static_cast<float>(completed_));
}

RepeatForever* RepeatForever::create(Action* action) {
    // An endless inner action would never finish a round, so it is refused.
    if (!action || action->getDuration() < 0.0f)
        return nullptr;
    return autoreleased(new RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    Action* reversed = inner_->reverse();
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    elapsed_ += dt;
    inner_->step(dt);
    // Carry the overshoot into the next round so the rhythm does not drift; a zero-length inner
    // action runs once per frame.
    while (inner_->isDone() && target_) {
        // Taken before the restart, while the inner action still holds the finished round's time:
        // 0.6 elapsed of 0.5 leaves 0.1.
        float overshoot = inner_->getElapsed() - inner_->getDuration();
        inner_->startWithTarget(target_);
        // Without this exit a zero-length action would be done again at once and the loop could
        // spin forever.
        if (inner_->getDuration() <= 0.0f || overshoot <= 0.0f)
            break;
        inner_->step(overshoot);
    }
}

}  // namespace engine
