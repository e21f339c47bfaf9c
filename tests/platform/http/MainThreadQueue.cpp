/*
 * Holds posted tasks until the test thread asks for them. Posting adds a task under the mutex and
 * wakes the waiters; runUntil alternates between waiting and running until its condition holds or
 * time is up.
 */
#include "MainThreadQueue.h"

#include <utility>

http::MainThreadPoster MainThreadQueue::getPoster() {
    return [this](std::function<void()> task) { post(std::move(task)); };
}

void MainThreadQueue::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex);
        tasks.push_back(std::move(task));
    }
    arrival.notify_all();
}

bool MainThreadQueue::waitForTask(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return arrival.wait_for(lock, timeout, [this] { return !tasks.empty(); });
}

std::size_t MainThreadQueue::runPending() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex);
        // Takes the whole batch at once. Tasks posted while it runs are left for the next call, so
        // a task that reposts itself cannot keep the loop going.
        ready.swap(tasks);
    }
    // Run outside the lock: a task may post again.
    for (const std::function<void()>& task : ready) {
        task();
    }
    return ready.size();
}

bool MainThreadQueue::runUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // Rounds down, so less than 1 ms left counts as timed out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !waitForTask(left)) {
            return false;
        }
        runPending();
    }
    return true;
}
