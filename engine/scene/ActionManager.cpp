#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/scene/Action.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAll();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) {
        it->second.paused = paused;
        updateOrder_.push_back(target);
    }
    action->retain();
    it->second.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::detach(TargetActions& entry, std::size_t index) {
    Action* action = entry.actions[index];
    entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    for (auto& [target, entry] : targets_) {
        auto it = std::find(entry.actions.begin(), entry.actions.end(), action);
        if (it != entry.actions.end()) {
            detach(entry, static_cast<std::size_t>(it - entry.actions.begin()));
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end())
        return;
    std::vector<Action*> actions;
    actions.swap(it->second.actions);
    targets_.erase(it);
    updateOrder_.erase(std::remove(updateOrder_.begin(), updateOrder_.end(), target),
                       updateOrder_.end());
    for (Action* action : actions) {
        action->stop();
        action->release();
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end())
        return;
    auto& actions = it->second.actions;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]->getTag() == tag) {
            detach(it->second, i);
            return;
        }
    }
}

void ActionManager::removeAll() {
    std::vector<const Node*> targets = updateOrder_;
    for (const Node* target : targets)
        removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end())
        return nullptr;
    for (Action* action : it->second.actions) {
        if (action->getTag() == tag)
            return action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActions(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.actions.size();
}

void ActionManager::pauseTarget(const Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end())
        it->second.paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end())
        it->second.paused = false;
}

void ActionManager::update(float dt) {
    // Work on a copy of the order: actions may start, stop or delete nodes while they step.
    orderScratch_.assign(updateOrder_.begin(), updateOrder_.end());
    for (const Node* target : orderScratch_) {
        auto it = targets_.find(target);
        if (it == targets_.end() || it->second.paused)
            continue;
        stepping_.assign(it->second.actions.begin(), it->second.actions.end());
        for (Action* action : stepping_)
            action->retain();
        for (Action* action : stepping_) {
            auto current = targets_.find(target);
            if (current == targets_.end() || current->second.paused)
                break;
            auto& actions = current->second.actions;
            auto position = std::find(actions.begin(), actions.end(), action);
            if (position == actions.end())
                continue;  // stopped by an earlier action
            action->step(dt);
            current = targets_.find(target);
            if (current == targets_.end())
                break;
            auto& after = current->second.actions;
            position = std::find(after.begin(), after.end(), action);
            if (position != after.end() && action->isDone()) {
                detach(current->second, static_cast<std::size_t>(position - after.begin()));
            }
        }
        for (Action* action : stepping_)
            action->release();
        stepping_.clear();
    }
    // Drop targets that ran out of actions.
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.actions.empty()) {
            updateOrder_.erase(std::remove(updateOrder_.begin(), updateOrder_.end(), it->first),
                               updateOrder_.end());
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
