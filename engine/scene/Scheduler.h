#pragma once

#include <climits>
#include <functional>
#include <string>
#include <unordered_set>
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
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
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

    UpdateEntry* findUpdate(const void* target);
    TimerEntry* findTimer(const std::string& key, const void* target);
    const TimerEntry* findTimer(const std::string& key, const void* target) const;
    void insertUpdate(UpdateEntry entry);
    void runTimer(TimerEntry& timer, float dt);
    void setTargetPaused(const void* target, bool paused);
    // Calls `change(entry)` on every update and timer entry, pending ones included.
    template <typename Change>
    void forEachEntry(Change&& change);
    void compact();

    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<TimerEntry> timers_;
    std::vector<TimerEntry> pendingTimers_;
    std::unordered_set<const void*> pausedTargets_;
    unsigned long nextSequence_ = 0;
    bool updating_ = false;
    bool needsCompaction_ = false;
};

}  // namespace engine
