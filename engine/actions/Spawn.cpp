/*
 * Plays several finite actions side by side on one target, turning its own progress into elapsed
 * time and then into progress for each child. Clones and reverses are rebuilt through the factory,
 * which works out the duration again. startWithTarget must come before update or stop, because it
 * sizes the flags that both read.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/internal/ActionList.h"
#include "engine/core/Create.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}

Spawn* Spawn::create(const std::vector<Action*>& actions) {
    std::vector<Action*> kept = keepFiniteActions(actions);
    if (kept.empty())
        return nullptr;
    float longest = 0.0f;
    for (Action* action : kept)
        longest = std::max(longest, action->getDuration());
    auto* spawn = new Spawn(longest);
    for (Action* action : kept)
        spawn->actions_.emplace_back(action);
    return autoreleased(spawn);
}

Spawn* Spawn::clone() const {
    return create(cloneActions(actions_));
}

Spawn* Spawn::reverse() const {
    return create(reverseActions(actions_));
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (const auto& action : actions_)
        action->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // A finished child was already stopped by update, so it is not stopped a second time.
        if (!finished_[i])
            actions_[i]->stop();
    }
    Action::stop();
}

void Spawn::update(float t) {
    float now = t * duration_;
    // The target is tested before each child, so the loop ends as soon as it becomes null, even
    // midway through a step.
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i])
            continue;
        Action* action = actions_[i].get();
        float length = action->getDuration();
        // With lengths 1 and 4, t = 0.5 gives now = 2: the first child gets 1 and finishes, the
        // second gets 0.5. A zero-length child goes straight to 1, which avoids dividing by zero.
        float progress = length > 0.0f ? std::min(1.0f, now / length) : 1.0f;
        action->update(progress);
        if (progress >= 1.0f) {
            action->stop();
            finished_[i] = true;
        }
    }
}

}  // namespace engine
