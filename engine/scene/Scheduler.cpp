#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {

// Float frame times add up with rounding error; a timer due "at" t fires on the frame that
// reaches t within this margin.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

Scheduler::UpdateEntry* Scheduler::findUpdate(const void* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& entry : *list) {
            if (entry.target == target && !entry.removed)
                return &entry;
        }
    }
    return nullptr;
}

Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, const void* target) {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (TimerEntry& entry : *list) {
            if (entry.target == target && !entry.removed && entry.key == key)
                return &entry;
        }
    }
    return nullptr;
}

const Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key,
                                                  const void* target) const {
    return const_cast<Scheduler*>(this)->findTimer(key, target);
}

void Scheduler::insertUpdate(UpdateEntry entry) {
    auto position = std::upper_bound(updates_.begin(), updates_.end(), entry,
                                     [](const UpdateEntry& a, const UpdateEntry& b) {
                                         if (a.priority != b.priority)
                                             return a.priority < b.priority;
                                         return a.sequence < b.sequence;
                                     });
    updates_.insert(position, std::move(entry));
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused,
                               SchedulerCallback callback) {
    if (UpdateEntry* existing = findUpdate(target)) {
        existing->removed = true;
        needsCompaction_ = true;
    }
    UpdateEntry entry{target,
                      priority,
                      nextSequence_++,
                      std::move(callback),
                      paused || pausedTargets_.count(target) > 0,
                      false};
    if (paused)
        pausedTargets_.insert(target);
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        compact();
        insertUpdate(std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    if (UpdateEntry* entry = findUpdate(target)) {
        entry->removed = true;
        needsCompaction_ = true;
        if (!updating_)
            compact();
    }
}

void Scheduler::schedule(const std::string& key, const void* target, float interval,
                         unsigned repeat, float delay, bool paused, SchedulerCallback callback) {
    if (TimerEntry* existing = findTimer(key, target)) {
        existing->interval = interval;
        return;
    }
    if (paused)
        pausedTargets_.insert(target);
    TimerEntry entry{key,
                     target,
                     std::max(0.0f, interval),
                     std::max(0.0f, delay),
                     0.0,
                     repeat,
                     0,
                     std::move(callback),
                     paused || pausedTargets_.count(target) > 0,
                     false};
    (updating_ ? pendingTimers_ : timers_).push_back(std::move(entry));
}

void Scheduler::scheduleOnce(const std::string& key, const void* target, float delay,
                             SchedulerCallback callback) {
    schedule(key, target, 0.0f, 0, delay, false, std::move(callback));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (TimerEntry* entry = findTimer(key, target)) {
        entry->removed = true;
        needsCompaction_ = true;
        if (!updating_)
            compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

template <typename Change>
void Scheduler::forEachEntry(Change&& change) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& entry : *list)
            change(entry);
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (TimerEntry& entry : *list)
            change(entry);
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    forEachEntry([target](auto& entry) {
        if (entry.target == target)
            entry.removed = true;
    });
    pausedTargets_.erase(target);
    needsCompaction_ = true;
    if (!updating_)
        compact();
}

void Scheduler::unscheduleAll() {
    forEachEntry([](auto& entry) { entry.removed = true; });
    pausedTargets_.clear();
    needsCompaction_ = true;
    if (!updating_)
        compact();
}

void Scheduler::setTargetPaused(const void* target, bool paused) {
    if (paused) {
        pausedTargets_.insert(target);
    } else {
        pausedTargets_.erase(target);
    }
    forEachEntry([target, paused](auto& entry) {
        if (entry.target == target)
            entry.paused = paused;
    });
}

void Scheduler::pauseTarget(const void* target) {
    setTargetPaused(target, true);
}

void Scheduler::resumeTarget(const void* target) {
    setTargetPaused(target, false);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return pausedTargets_.count(target) > 0;
}

void Scheduler::runTimer(TimerEntry& timer, float dt) {
    timer.elapsed += dt;
    // Index access: a callback may schedule more timers, which go to the pending list.
    while (!timer.removed && !timer.paused) {
        double due = timer.timesFired == 0 && timer.delay > 0.0 ? timer.delay : timer.interval;
        if (timer.elapsed + kTimeEpsilon < due)
            break;
        timer.elapsed = std::max(0.0, timer.elapsed - due);
        ++timer.timesFired;
        bool last = timer.repeat != kRepeatForever && timer.timesFired > timer.repeat;
        if (last) {
            timer.removed = true;
            needsCompaction_ = true;
        }
        // Copy: the callback may unschedule its own timer and we must not destroy it mid-call.
        SchedulerCallback callback = timer.callback;
        callback(due > 0.0 ? static_cast<float>(due) : dt);
        if (due <= 0.0)
            break;  // an every-frame timer fires once per frame
    }
}

void Scheduler::update(float dt) {
    updating_ = true;
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].removed || updates_[i].paused)
            continue;
        updates_[i].callback(dt);
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].removed || timers_[i].paused)
            continue;
        runTimer(timers_[i], dt);
    }
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    if (needsCompaction_) {
        updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                      [](const UpdateEntry& e) { return e.removed; }),
                       updates_.end());
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                     [](const TimerEntry& e) { return e.removed; }),
                      timers_.end());
        needsCompaction_ = false;
    }
    for (UpdateEntry& entry : pendingUpdates_) {
        if (!entry.removed)
            insertUpdate(std::move(entry));
    }
    pendingUpdates_.clear();
    for (TimerEntry& entry : pendingTimers_) {
        if (!entry.removed)
            timers_.push_back(std::move(entry));
    }
    pendingTimers_.clear();
}

}  // namespace engine
