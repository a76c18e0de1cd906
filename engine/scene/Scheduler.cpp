/*
 * Runs the callbacks scheduled for each target once a frame: first the update callbacks by
 * priority, then the timers. The lists own the entries, while targets_ holds plain pointers to
 * them for look-up by target. Removing an entry only marks it and unlinks it from its target;
 * compact() later drops it, once no update is running. Entries scheduled during an update wait in
 * the pending lists until that same step. A target with nothing scheduled has no record in
 * targets_, so its pause is kept in pausedIdle_ instead.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// Float frame times add up with rounding error; a timer due "at" t fires on the frame that
// reaches t within this margin.
constexpr double kTimeEpsilon = 1e-6;

// remove_if keeps the survivors in order, so updates_ stays sorted for the binary search in
// insertUpdate().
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
// Ended timers kept for the next ones; more are freed.
constexpr std::size_t kMaxSpareTimers = 256;
}  // namespace

// ---- paused targets with nothing scheduled ----

std::size_t Scheduler::PausedSet::slotOf(const void* target) const {
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target));
    // The mask works as a modulo only because the table size is a power of two: grow() starts at
    // 256 and doubles. An empty table has no valid slot, so callers rule that out first.
    return static_cast<std::size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 20) &
           (slots_.size() - 1);
}

void Scheduler::PausedSet::insert(const void* target) {
    // At most half the slots are filled: 256 slots take 128 members and the 129th doubles the
    // table. The empty slots that remain are what ends every probe, here and in erase() and
    // contains().
    if ((count_ + 1) * 2 > slots_.size())
        grow();
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = slotOf(target);; i = (i + 1) & mask) {
        if (slots_[i] == target)
            return;
        if (!slots_[i]) {
            slots_[i] = target;
            ++count_;
            return;
        }
    }
}

bool Scheduler::PausedSet::erase(const void* target) {
    // Also covers a table that has never grown, where the mask below would wrap round.
    if (count_ == 0)
        return false;
    std::size_t mask = slots_.size() - 1;
    std::size_t i = slotOf(target);
    while (slots_[i] != target) {
        if (!slots_[i])
            return false;
        i = (i + 1) & mask;
    }
    // Shift later members of the run back over the hole, so no search stops early.
    for (std::size_t j = (i + 1) & mask; slots_[j]; j = (j + 1) & mask) {
        std::size_t home = slotOf(slots_[j]);
        // A member may fill the hole at i only if its home slot is not between the hole and its
        // own slot j, counted round the end of the table. With i = 5 and j = 7, home 5 moves back,
        // but home 6 stays, since a search starting at 6 would miss slot 5.
        bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (movable) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = nullptr;
    --count_;
    return true;
}

bool Scheduler::PausedSet::contains(const void* target) const {
    if (count_ == 0)
        return false;
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = slotOf(target); slots_[i]; i = (i + 1) & mask) {
        if (slots_[i] == target)
            return true;
    }
    return false;
}

void Scheduler::PausedSet::clear() {
    std::fill(slots_.begin(), slots_.end(), nullptr);
    count_ = 0;
}

void Scheduler::PausedSet::grow() {
    std::vector<const void*> old(slots_.empty() ? 256 : slots_.size() * 2, nullptr);
    old.swap(slots_);
    // insert() counts the members again as it places them by the new mask. The larger table cannot
    // fill up meanwhile, so insert() does not grow it again.
    count_ = 0;
    for (const void* target : old) {
        if (target)
            insert(target);
    }
}

// ---- targets ----

Scheduler::TargetEntries& Scheduler::targetEntries(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end())
        return it->second;
    TargetEntries* entries = nullptr;
    if (spareTargets_.empty()) {
        entries = &targets_[target];
    } else {
        // Gives a spare map node a new key and puts it back, so neither the node nor its timer
        // list has to be allocated again.
        TargetMap::node_type node = std::move(spareTargets_.back());
        spareTargets_.pop_back();
        node.key() = target;
        entries = &targets_.insert(std::move(node)).position->second;
    }
    // Moves an idle pause into the record. A target's pause is thus kept in one place at a time,
    // and whatever is scheduled next starts paused.
    entries->paused = pausedIdle_.erase(target);
    return *entries;
}

// Marks no entries as removed, so callers do that first. Afterwards the record is spare or freed,
// and references to it must not be used.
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

// May recycle the record, so callers do not touch it after this call. The pause is saved before
// forgetTarget() resets it.
void Scheduler::forgetIfIdle(const void* target, const TargetEntries& entries) {
    if (entries.update || !entries.timers.empty())
        return;
    if (entries.paused)
        pausedIdle_.insert(target);
    forgetTarget(targets_.find(target));
}

Scheduler::TimerEntry* Scheduler::findTimer(std::string_view key, const void* target) {
    TargetEntries* entries = findTarget(target);
    if (!entries)
        return nullptr;
    for (TimerEntry* timer : entries->timers) {
        if (timer->key == key)
            return timer;
    }
    return nullptr;
}

// The entry itself stays alive in its list until compact(), which lets a running timer be removed
// from inside its own callback.
void Scheduler::removeTimer(TargetEntries& entries, TimerEntry* timer) {
    timer->removed = true;
    needsCompaction_ = true;
    auto& timers = entries.timers;
    timers.erase(std::find(timers.begin(), timers.end(), timer));
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    // Lower priority values run first, and equal ones in the order they were scheduled: priority 0
    // with sequence 5 goes after priority 0 with sequence 3 and before priority 1 with sequence 2.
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
    // A target has at most one update callback, so a new one replaces the old. It gets a fresh
    // sequence number and runs behind others of its priority.
    if (entries.update) {
        entries.update->removed = true;
        needsCompaction_ = true;
    }
    auto entry = std::make_unique<UpdateEntry>(UpdateEntry{
        target, priority, nextSequence_++, std::move(callback), paused || entries.paused, false});
    if (paused)
        entries.paused = true;
    entries.update = entry.get();
    // Inserting into the sorted list while update() walks it by index would shift the entries, and
    // one could run twice. A pending entry first runs in the next update.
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
    // Cleared before forgetIfIdle(), which would otherwise take the target for busy and keep its
    // record.
    entries->update = nullptr;
    needsCompaction_ = true;
    forgetIfIdle(target, *entries);
    compact();
}

void Scheduler::schedule(const std::string& key, const void* target, float interval,
                         unsigned repeat, float delay, bool paused, SchedulerCallback callback) {
    // Scheduling a key again changes the interval alone: the running timer keeps its callback,
    // repeat count, delay and elapsed time, and the arguments given for those are ignored.
    if (TimerEntry* existing = findTimer(key, target)) {
        existing->interval = interval;
        return;
    }
    TargetEntries& entries = targetEntries(target);
    // False does not lift a pause the target already has; the new timer takes the target's state
    // below.
    if (paused)
        entries.paused = true;
    std::unique_ptr<TimerEntry> entry;
    if (spareTimers_.empty()) {
        entry = std::make_unique<TimerEntry>();
    } else {
        // A timer that ended, with its key's room: a one-shot timer scheduled again and again
        // (a crumbling brick's fall) allocates nothing once warm.
        entry = std::move(spareTimers_.back());
        spareTimers_.pop_back();
    }
    entry->key = key;
    entry->target = target;
    entry->interval = std::max(0.0f, interval);
    entry->delay = std::max(0.0f, delay);
    entry->elapsed = 0.0;
    entry->repeat = repeat;
    entry->timesFired = 0;
    entry->callback = std::move(callback);
    entry->paused = entries.paused;
    entry->removed = false;
    // The plain pointer stays valid while the owning unique_ptr moves between lists, because the
    // entry itself stays where it is.
    entries.timers.push_back(entry.get());
    (updating_ > 0 ? pendingTimers_ : timers_).push_back(std::move(entry));
}

void Scheduler::scheduleOnce(const std::string& key, const void* target, float delay,
                             SchedulerCallback callback) {
    // A repeat of 0 means one firing. With a delay of 0 the zero interval applies, so the timer
    // fires the first time it is run.
    schedule(key, target, 0.0f, 0, delay, false, std::move(callback));
}

void Scheduler::unschedule(std::string_view key, const void* target) {
    TargetEntries* entries = findTarget(target);
    TimerEntry* timer = entries ? findTimer(key, target) : nullptr;
    if (!timer)
        return;
    removeTimer(*entries, timer);
    forgetIfIdle(target, *entries);
    compact();
}

bool Scheduler::isScheduled(std::string_view key, const void* target) const {
    // findTimer() changes nothing, so the cast is harmless. Paused timers count as scheduled; a
    // timer making its last call does not, as it is unlinked beforehand.
    return const_cast<Scheduler*>(this)->findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    // Forgets a pause too: the target may be freed, and its address reused.
    pausedIdle_.erase(target);
    auto it = targets_.find(target);
    if (it == targets_.end())
        return;
    TargetEntries& entries = it->second;
    if (entries.update)
        entries.update->removed = true;
    for (TimerEntry* timer : entries.timers)
        timer->removed = true;
    // Worked out before forgetTarget(), which empties the record these tests read.
    needsCompaction_ = needsCompaction_ || entries.update || !entries.timers.empty();
    forgetTarget(it);
    compact();
}

void Scheduler::unscheduleAll() {
    // Marking the entries rather than clearing the lists lets a callback call this in the middle
    // of an update: the loops there skip what is marked.
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list)
            entry->removed = true;
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& entry : *list)
            entry->removed = true;
    }
    targets_.clear();
    pausedIdle_.clear();
    needsCompaction_ = true;
    compact();
}

void Scheduler::setTargetPaused(const void* target, bool paused) {
    TargetEntries* entries = findTarget(target);
    if (!entries) {
        if (paused)
            pausedIdle_.insert(target);
        else
            pausedIdle_.erase(target);
        return;
    }
    // The record's flag is for entries scheduled later. The copies in the entries let update()
    // test a pause without a look-up, and take effect even within the current frame.
    entries->paused = paused;
    if (entries->update)
        entries->update->paused = paused;
    for (TimerEntry* timer : entries->timers)
        timer->paused = paused;
}

void Scheduler::pauseTarget(const void* target) {
    setTargetPaused(target, true);
}

void Scheduler::resumeTarget(const void* target) {
    setTargetPaused(target, false);
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetEntries* entries = findTarget(target);
    return entries ? entries->paused : pausedIdle_.contains(target);
}

void Scheduler::runTimer(TimerEntry& timer, float dt) {
    timer.elapsed += dt;
    // Catches up after a long frame by firing several times. With delay 1, interval 0.25 and dt
    // 1.5, it fires three times, passing 1, 0.25 and 0.25, and leaves nothing over. Both flags are
    // tested again each round because the callback may change them.
    while (!timer.removed && !timer.paused) {
        double due = timer.timesFired == 0 && timer.delay > 0.0 ? timer.delay : timer.interval;
        if (timer.elapsed + kTimeEpsilon < due)
            break;
        // The margin lets a timer fire slightly early, which would leave a negative remainder;
        // that is cut to zero.
        timer.elapsed = std::max(0.0, timer.elapsed - due);
        ++timer.timesFired;
        // The first firing is not counted as a repeat: with repeat 2, the third firing is the
        // last.
        bool last = timer.repeat != kRepeatForever && timer.timesFired > timer.repeat;
        // Unlinked before the call, so that the callback can schedule the same key again and get a
        // new timer instead of changing this one's interval.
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
        // A due time of zero is always reached, so without this the loop would go on until the
        // timer ended or was paused.
        if (due <= 0.0)
            break;  // an every-frame timer fires once per frame
    }
}

void Scheduler::update(float dt) {
    // A count rather than a flag, so if a callback calls update() itself, the inner call leaves
    // the lists alone and the outermost one compacts them.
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

void Scheduler::keepRemoved(std::vector<std::unique_ptr<TimerEntry>>& timers) {
    for (auto& timer : timers) {
        if (!timer->removed || spareTimers_.size() >= kMaxSpareTimers)
            continue;
        timer->callback = nullptr;  // lets go of what it captured
        spareTimers_.push_back(std::move(timer));
    }
    // Recycled entries have left null pointers behind, so that is tested first. Removed ones
    // beyond the spare limit are freed here.
    timers.erase(
        std::remove_if(timers.begin(), timers.end(),
                       [](const std::unique_ptr<TimerEntry>& e) { return !e || e->removed; }),
        timers.end());
}

void Scheduler::compact() {
    if (updating_ > 0)
        return;
    // Removed entries go before the merge, so one scheduled and unscheduled within the same update
    // never reaches the main lists.
    if (needsCompaction_) {
        dropRemoved(updates_);
        keepRemoved(timers_);
        dropRemoved(pendingUpdates_);
        keepRemoved(pendingTimers_);
        needsCompaction_ = false;
    }
    for (auto& entry : pendingUpdates_)
        insertUpdate(std::move(entry));
    pendingUpdates_.clear();
    // Appending keeps the timers in the order they were scheduled, which is the order they run in.
    for (auto& entry : pendingTimers_)
        timers_.push_back(std::move(entry));
    pendingTimers_.clear();
}

}  // namespace engine
