#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from any thread. The director runs what was posted at the
// start of its next frame, in posting order; the only class of the engine that locks.
class MainThreadQueue {
  public:
    static MainThreadQueue& getInstance();

    // Safe from any thread.
    void post(std::function<void()> task);
    // Runs the tasks posted before the call (main thread). A task that posts again waits for
    // the next drain, so a chain of answers moves one frame at a time. Returns how many ran.
    std::size_t drain();
    std::size_t getPendingCount() const;
    // Drops every pending task without running it (program exit, test tear-down).
    void clear();

  private:
    MainThreadQueue() = default;

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
