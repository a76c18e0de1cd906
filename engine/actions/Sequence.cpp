/*
 * Plays actions one after another by mapping overall progress to a time and comparing it with
 * start times summed at creation. current_ and currentStarted_ track the running step, so that
 * each is started before its first update and stopped after its last.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/actions/internal/ActionList.h"
#include "engine/core/Create.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    std::vector<Action*> kept = keepFiniteActions(actions);
    if (kept.empty())
        return nullptr;
    float total = 0.0f;
    auto* sequence = new Sequence(0.0f);
    for (Action* action : kept) {
        // Lengths 1, 0 and 2 give start times 0, 1 and 1 and a total of 3.
        sequence->startTimes_.push_back(total);
        sequence->actions_.emplace_back(action);
        total += action->getDuration();
    }
    sequence->duration_ = total;
    return autoreleased(sequence);
}

Sequence* Sequence::clone() const {
    return create(cloneActions(actions_));
}

Sequence* Sequence::reverse() const {
    std::vector<Action*> reversed = reverseActions(actions_);
    std::reverse(reversed.begin(), reversed.end());
    // If a step has no reverse the list is empty, and create returns null.
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Steps not yet started or already finished need no stop.
    if (current_ < actions_.size() && currentStarted_)
        actions_[current_]->stop();
    Action::stop();
}

void Sequence::update(float t) {
    float now = t * duration_;
    // A step may stop this sequence (a call that removes the node): target_ is then cleared.
    while (current_ < actions_.size() && target_) {
        Action* action = actions_[current_].get();
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        float length = action->getDuration();
        float end = startTimes_[current_] + length;
        // One update may finish several steps: with lengths 1, 0 and 2 and now = 2, the first two
        // complete and the third gets (2 - 1) / 2 = 0.5. Testing t as well finishes every step at
        // the end despite rounding.
        if (now >= end || t >= 1.0f) {
            action->update(1.0f);
            action->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        action->update(length > 0.0f ? (now - startTimes_[current_]) / length : 1.0f);
        break;
    }
}

}  // namespace engine
