#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

using SchedulerCallback = std::function<void(float elapsed)>;

// Per-frame updates and timers, grouped by an opaque target (usually a node or a manager).
// Changes made from inside a callback are safe: additions start on the next frame, removals
// stop the callback at once.
class Scheduler {
  public:
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;

    // Calls `callback(dt)` every frame; lower priorities first, equal ones in arrival order.
    // A target has at most one update callback; a second call replaces its priority and callback.
    void scheduleUpdate(const void* target, int priority, bool paused, SchedulerCallback callback);
    void unscheduleUpdate(const void* target);

    // Calls `callback` after `delay` seconds, then every `interval` seconds (0 means every
    // frame), `repeat` more times (kRepeatForever for no end). A key names the timer within its
    // target; scheduling an existing key again only updates its interval.
    void schedule(const std::string& key, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, SchedulerCallback callback);
    // One call after `delay` seconds.
    void scheduleOnce(const std::string& key, const void* target, float delay,
                      SchedulerCallback callback);
    // By view, so that a literal key builds no string.
    void unschedule(std::string_view key, const void* target);
    bool isScheduled(std::string_view key, const void* target) const;
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Advances every callback by dt seconds.
    void update(float dt);

  private:
    struct UpdateEntry {
        const void* target;
        int priority;
        unsigned long sequence;
        SchedulerCallback callback;
        bool paused;
        bool removed;
    };
    struct TimerEntry {
        std::string key;
        const void* target;
        double interval;
        double delay;
        double elapsed;
        unsigned repeat;
        unsigned timesFired;
        SchedulerCallback callback;
        bool paused;
        bool removed;
    };
    // What one target has scheduled (removed entries leave it at once) and whether it is paused.
    struct TargetEntries {
        UpdateEntry* update = nullptr;
        std::vector<TimerEntry*> timers;
        bool paused = false;
    };

    using TargetMap = std::unordered_map<const void*, TargetEntries>;

    // Targets paused with nothing scheduled: every node off stage is one (a node pauses as it
    // leaves), so this is touched whenever a segment is laid or ended. Open addressing in one
    // table that only grows by doubling, so pausing and resuming never allocate once warm.
    class PausedSet {
      public:
        void insert(const void* target);
        // True when the target was there.
        bool erase(const void* target);
        bool contains(const void* target) const;
        void clear();

      private:
        std::size_t slotOf(const void* target) const;
        void grow();

        std::vector<const void*> slots_;
        std::size_t count_ = 0;
    };

    // The entries of a target, made if it has none; reuses a forgotten target's map node.
    TargetEntries& targetEntries(const void* target);
    // Forgets a target, keeping its map node for the next one.
    void forgetTarget(TargetMap::iterator it);
    TargetEntries* findTarget(const void* target);
    const TargetEntries* findTarget(const void* target) const;
    // Forgets a target that has nothing scheduled and is not paused.
    void forgetIfIdle(const void* target, const TargetEntries& entries);
    TimerEntry* findTimer(std::string_view key, const void* target);
    void removeTimer(TargetEntries& entries, TimerEntry* timer);
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);
    void runTimer(TimerEntry& timer, float dt);
    void setTargetPaused(const void* target, bool paused);
    void compact();
    // Drops the removed timers, keeping them (up to a bound) for the next ones.
    void keepRemoved(std::vector<std::unique_ptr<TimerEntry>>& timers);

    // Entries live on the heap: a callback runs where it is kept, so lists may grow meanwhile.
    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
    std::vector<std::unique_ptr<TimerEntry>> timers_;
    std::vector<std::unique_ptr<TimerEntry>> pendingTimers_;
    std::vector<std::unique_ptr<TimerEntry>> spareTimers_;
    // Targets with something scheduled.
    TargetMap targets_;
    PausedSet pausedIdle_;
    // Map nodes of forgotten targets: a node that leaves the stage is paused (its target listed)
    // and forgotten again when it comes back, so listing one must not allocate every time.
    std::vector<TargetMap::node_type> spareTargets_;
    unsigned long nextSequence_ = 0;
    // Nesting depth of update(): entries are dropped only once the outermost one ends.
    int updating_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace engine
