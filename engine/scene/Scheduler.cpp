#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {

// Float frame times add up with rounding error; a timer due "at" t fires on the frame that
// reaches t within this margin.
constexpr double kTimeEpsilon = 1e-6;

template <typename Entry>
void dropRemoved(std::vector<std::unique_ptr<Entry>>& entries) {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const std::unique_ptr<Entry>& e) { return e->removed; }),
                  entries.end());
}

}  // namespace

namespace {
// Enough for every node of a busy scene leaving the stage at once; more are freed.
constexpr std::size_t kMaxSpareTargets = 1024;
}  // namespace

Scheduler::TargetEntries& Scheduler::targetEntries(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end())
        return it->second;
    if (spareTargets_.empty())
        return targets_[target];
    TargetMap::node_type node = std::move(spareTargets_.back());
    spareTargets_.pop_back();
    node.key() = target;
    return targets_.insert(std::move(node)).position->second;
}

void Scheduler::forgetTarget(TargetMap::iterator it) {
    TargetMap::node_type node = targets_.extract(it);
    if (spareTargets_.size() >= kMaxSpareTargets)
        return;
    TargetEntries& entries = node.mapped();
    entries.update = nullptr;
    entries.timers.clear();  // keeps its room for the next target
    entries.paused = false;
    spareTargets_.push_back(std::move(node));
}

Scheduler::TargetEntries* Scheduler::findTarget(const void* target) {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

const Scheduler::TargetEntries* Scheduler::findTarget(const void* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

void Scheduler::forgetIfIdle(const void* target, const TargetEntries& entries) {
    if (!entries.update && entries.timers.empty() && !entries.paused)
        forgetTarget(targets_.find(target));
}

Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, const void* target) {
    TargetEntries* entries = findTarget(target);
    if (!entries)
        return nullptr;
    for (TimerEntry* timer : entries->timers) {
        if (timer->key == key)
            return timer;
    }
    return nullptr;
}

void Scheduler::removeTimer(TargetEntries& entries, TimerEntry* timer) {
    timer->removed = true;
    needsCompaction_ = true;
    auto& timers = entries.timers;
    timers.erase(std::find(timers.begin(), timers.end(), timer));
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    auto position = std::upper_bound(
        updates_.begin(), updates_.end(), entry,
        [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
            if (a->priority != b->priority)
                return a->priority < b->priority;
            return a->sequence < b->sequence;
        });
    updates_.insert(position, std::move(entry));
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused,
                               SchedulerCallback callback) {
    TargetEntries& entries = targetEntries(target);
    if (entries.update) {
        entries.update->removed = true;
        needsCompaction_ = true;
    }
    auto entry = std::make_unique<UpdateEntry>(UpdateEntry{
        target, priority, nextSequence_++, std::move(callback), paused || entries.paused, false});
    if (paused)
        entries.paused = true;
    entries.update = entry.get();
    if (updating_ > 0) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        compact();
        insertUpdate(std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    TargetEntries* entries = findTarget(target);
    if (!entries || !entries->update)
        return;
    entries->update->removed = true;
    entries->update = nullptr;
    needsCompaction_ = true;
    forgetIfIdle(target, *entries);
    compact();
}

void Scheduler::schedule(const std::string& key, const void* target, float interval,
                         unsigned repeat, float delay, bool paused, SchedulerCallback callback) {
    if (TimerEntry* existing = findTimer(key, target)) {
        existing->interval = interval;
        return;
    }
    TargetEntries& entries = targetEntries(target);
    if (paused)
        entries.paused = true;
    auto entry = std::make_unique<TimerEntry>(
        TimerEntry{key, target, std::max(0.0f, interval), std::max(0.0f, delay), 0.0, repeat, 0,
                   std::move(callback), entries.paused, false});
    entries.timers.push_back(entry.get());
    (updating_ > 0 ? pendingTimers_ : timers_).push_back(std::move(entry));
}

void Scheduler::scheduleOnce(const std::string& key, const void* target, float delay,
                             SchedulerCallback callback) {
    schedule(key, target, 0.0f, 0, delay, false, std::move(callback));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    TargetEntries* entries = findTarget(target);
    TimerEntry* timer = entries ? findTimer(key, target) : nullptr;
    if (!timer)
        return;
    removeTimer(*entries, timer);
    forgetIfIdle(target, *entries);
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return const_cast<Scheduler*>(this)->findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end())
        return;
    TargetEntries& entries = it->second;
    if (entries.update)
        entries.update->removed = true;
    for (TimerEntry* timer : entries.timers)
        timer->removed = true;
    needsCompaction_ = needsCompaction_ || entries.update || !entries.timers.empty();
    forgetTarget(it);
    compact();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list)
            entry->removed = true;
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& entry : *list)
            entry->removed = true;
    }
    targets_.clear();
    needsCompaction_ = true;
    compact();
}

void Scheduler::setTargetPaused(const void* target, bool paused) {
    TargetEntries* entries = paused ? &targetEntries(target) : findTarget(target);
    if (!entries)
        return;
    entries->paused = paused;
    if (entries->update)
        entries->update->paused = paused;
    for (TimerEntry* timer : entries->timers)
        timer->paused = paused;
    if (!paused)
        forgetIfIdle(target, *entries);
}

void Scheduler::pauseTarget(const void* target) {
    setTargetPaused(target, true);
}

void Scheduler::resumeTarget(const void* target) {
    setTargetPaused(target, false);
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetEntries* entries = findTarget(target);
    return entries && entries->paused;
}

void Scheduler::runTimer(TimerEntry& timer, float dt) {
    timer.elapsed += dt;
    while (!timer.removed && !timer.paused) {
        double due = timer.timesFired == 0 && timer.delay > 0.0 ? timer.delay : timer.interval;
        if (timer.elapsed + kTimeEpsilon < due)
            break;
        timer.elapsed = std::max(0.0, timer.elapsed - due);
        ++timer.timesFired;
        bool last = timer.repeat != kRepeatForever && timer.timesFired > timer.repeat;
        if (last) {
            // A timer that has not been removed is always listed under its target.
            if (TargetEntries* entries = findTarget(timer.target)) {
                removeTimer(*entries, &timer);
                forgetIfIdle(timer.target, *entries);
            }
        }
        // Called where it is kept: the entry outlives the call even when the callback
        // unschedules it, since removed entries are dropped only after the update.
        timer.callback(due > 0.0 ? static_cast<float>(due) : dt);
        if (due <= 0.0)
            break;  // an every-frame timer fires once per frame
    }
}

void Scheduler::update(float dt) {
    ++updating_;
    // By index: callbacks may schedule more, which go to the pending lists.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& entry = *updates_[i];
        if (entry.removed || entry.paused)
            continue;
        entry.callback(dt);
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        TimerEntry& timer = *timers_[i];
        if (timer.removed || timer.paused)
            continue;
        runTimer(timer, dt);
    }
    --updating_;
    compact();
}

void Scheduler::compact() {
    if (updating_ > 0)
        return;
    if (needsCompaction_) {
        dropRemoved(updates_);
        dropRemoved(timers_);
        dropRemoved(pendingUpdates_);
        dropRemoved(pendingTimers_);
        needsCompaction_ = false;
    }
    for (auto& entry : pendingUpdates_)
        insertUpdate(std::move(entry));
    pendingUpdates_.clear();
    for (auto& entry : pendingTimers_)
        timers_.push_back(std::move(entry));
    pendingTimers_.clear();
}

}  // namespace engine
