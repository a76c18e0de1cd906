#include "engine/scene/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/RefPtr.h"
#include "engine/scene/Action.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAll();
}

ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    assert(!action->managerList_ && "runAction: the action already runs; run a clone of it");
    if (action->managerList_)
        return;
    TargetActions* entry = find(target);
    if (!entry) {
        std::unique_ptr<TargetActions> made;
        if (spare_.empty()) {
            made = std::make_unique<TargetActions>();
            // Room for the few actions a node runs at once, whichever node a spare entry
            // serves next.
            made->actions.reserve(kActionsPerTarget);
        } else {
            made = std::move(spare_.back());
            spare_.pop_back();
        }
        entry = made.get();
        entry->target = target;
        entry->paused = paused;
        order_.push_back(std::move(made));
        // A node of the map kept from a target that left: no allocation once warm.
        if (spareKeys_.empty()) {
            byTarget_.emplace(target, entry);
        } else {
            Map::node_type key = std::move(spareKeys_.back());
            spareKeys_.pop_back();
            key.key() = target;
            key.mapped() = entry;
            byTarget_.insert(std::move(key));
        }
    }
    action->retain();
    action->managerList_ = entry;
    action->managerIndex_ = entry->actions.size();
    entry->actions.push_back(action);
    ++entry->running;
    action->startWithTarget(target);
}

void ActionManager::detach(TargetActions& entry, std::size_t index) {
    Action* action = entry.actions[index];
    entry.actions[index] = nullptr;
    action->managerList_ = nullptr;
    --entry.running;
    untidy_ = true;
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->managerList_)
        return;
    detach(*static_cast<TargetActions*>(action->managerList_), action->managerIndex_);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end())
        return;
    TargetActions& entry = *it->second;
    forget(it);
    entry.dropped = true;
    untidy_ = true;
    // Every slot is emptied before any action stops (a stop may add or remove actions). The
    // stopping ones wait on a stack kept between calls, so nothing is allocated once warm;
    // a stop that removes another target's actions stacks its own above these.
    const std::size_t base = stopping_.size();
    for (Action*& slot : entry.actions) {
        if (slot) {
            slot->managerList_ = nullptr;
            stopping_.push_back(slot);
            slot = nullptr;
        }
    }
    entry.running = 0;
    const std::size_t end = stopping_.size();
    for (std::size_t i = base; i < end; ++i) {
        Action* action = stopping_[i];
        action->stop();
        action->release();
    }
    stopping_.resize(base);
}

void ActionManager::forget(Map::iterator it) {
    spareKeys_.push_back(byTarget_.extract(it));
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    TargetActions* entry = find(target);
    if (!entry)
        return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            detach(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAll() {
    std::vector<const Node*> targets;
    targets.reserve(order_.size());
    for (const auto& entry : order_) {
        if (!entry->dropped)
            targets.push_back(entry->target);
    }
    for (const Node* target : targets)
        removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetActions* entry = find(target);
    if (!entry)
        return nullptr;
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag)
            return action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActions(const Node* target) const {
    const TargetActions* entry = find(target);
    return entry ? entry->running : 0;
}

void ActionManager::pauseTarget(const Node* target) {
    if (TargetActions* entry = find(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (TargetActions* entry = find(target))
        entry->paused = false;
}

void ActionManager::update(float dt) {
    // Targets and actions added while stepping sit past the counts taken here: they start on
    // the next frame. Removed ones leave empty slots, so the indices stay valid.
    ++updating_;
    const std::size_t targetCount = order_.size();
    for (std::size_t t = 0; t < targetCount; ++t) {
        TargetActions* entry = order_[t].get();
        // Paused targets (nodes off the stage, pooled ones) are most of the list: pass them by
        // without entering the loop. An action may still pause or drop its own target below.
        if (entry->dropped || entry->paused)
            continue;
        const std::size_t actionCount = entry->actions.size();
        for (std::size_t i = 0; i < actionCount; ++i) {
            if (entry->dropped || entry->paused)
                break;
            Action* action = entry->actions[i];
            if (!action)
                continue;  // stopped by an earlier action
            // Kept alive through its step: it may stop itself or free its node.
            RefPtr<Action> hold(action);
            action->step(dt);
            if (!entry->dropped && entry->actions[i] == action && action->isDone())
                detach(*entry, i);
        }
    }
    --updating_;
    tidy();
}

void ActionManager::tidy() {
    if (updating_ > 0 || !untidy_)
        return;
    untidy_ = false;
    auto kept = order_.begin();
    for (auto& owned : order_) {
        TargetActions& entry = *owned;
        if (entry.dropped || entry.running == 0) {
            if (!entry.dropped) {
                auto it = byTarget_.find(entry.target);
                if (it != byTarget_.end())
                    forget(it);
            }
            entry.actions.clear();
            entry.running = 0;
            entry.dropped = false;
            entry.target = nullptr;
            spare_.push_back(std::move(owned));
            continue;
        }
        if (entry.running != entry.actions.size()) {
            std::size_t next = 0;
            for (Action* action : entry.actions) {
                if (!action)
                    continue;
                action->managerIndex_ = next;
                entry.actions[next++] = action;
            }
            entry.actions.resize(next);
        }
        if (&*kept != &owned)
            *kept = std::move(owned);
        ++kept;
    }
    order_.erase(kept, order_.end());
}

}  // namespace engine
