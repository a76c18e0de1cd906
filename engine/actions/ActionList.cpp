/*
 * Prepares child lists for composite actions; an empty result means the list cannot be used, and
 * Sequence::create turns it into null.
 */
#include "engine/actions/internal/ActionList.h"

namespace engine {

std::vector<Action*> keepFiniteActions(const std::vector<Action*>& actions) {
    std::vector<Action*> kept;
    for (Action* action : actions) {
        if (!action)
            continue;
        // A negative length marks an endless action, such as RepeatForever, and one of them
        // rejects the whole list.
        if (action->getDuration() < 0.0f)
            return {};
        kept.push_back(action);
    }
    return kept;
}

std::vector<Action*> cloneActions(const std::vector<RefPtr<Action>>& actions) {
    std::vector<Action*> copies;
    for (const auto& action : actions)
        copies.push_back(action->clone());
    return copies;
}

std::vector<Action*> reverseActions(const std::vector<RefPtr<Action>>& actions) {
    std::vector<Action*> reversed;
    for (const auto& action : actions) {
        Action* step = action->reverse();
        // One irreversible step rejects all; the order stays as given.
        if (!step)
            return {};
        reversed.push_back(step);
    }
    return reversed;
}

}  // namespace engine
