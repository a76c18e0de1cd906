/*
 * Collects tasks under a lock and runs them in batches outside it.
 */
#include "engine/core/MainThreadQueue.h"

#include <utility>

namespace engine {

MainThreadQueue& MainThreadQueue::getInstance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    // An empty function would throw when drain called it.
    if (!task)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The swap leaves the shared list empty, so tasks posted from now on fall into the next
        // batch.
        batch.swap(tasks_);
    }
    // Run outside the lock: a task may post, and another thread may post meanwhile.
    for (std::function<void()>& task : batch)
        task();
    return batch.size();
}

std::size_t MainThreadQueue::getPendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

void MainThreadQueue::clear() {
    // Declared outside the locked block so that the tasks are destroyed after unlocking; a
    // captured object's destructor can then post without deadlocking.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(tasks_);
    }
}

}  // namespace engine
