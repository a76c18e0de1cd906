#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Action.h"

namespace engine {

// Helpers for actions made of other actions (sequence, spawn).

// The non-null actions, or an empty list when one of them never ends.
std::vector<Action*> keepFiniteActions(const std::vector<Action*>& actions);
// Autoreleased clones, in the same order.
std::vector<Action*> cloneActions(const std::vector<RefPtr<Action>>& actions);
// Autoreleased reverses, in the same order; empty when one has no reverse.
std::vector<Action*> reverseActions(const std::vector<RefPtr<Action>>& actions);

}  // namespace engine
