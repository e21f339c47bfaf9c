#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/http/HttpClient.h"

// The test's own run-on-main-thread queue: any thread posts, the test thread runs.
class MainThreadQueue {
public:
    // Must not outlive the queue.
    http::MainThreadPoster getPoster();
    void post(std::function<void()> task);

    // Waits until a task is queued, without running it. False when none came in time.
    bool waitForTask(std::chrono::milliseconds timeout);
    // Runs the tasks queued now on the calling thread; returns how many ran.
    std::size_t runPending();
    // Runs tasks as they come until done() holds. False when it does not within timeout.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

private:
    std::mutex mutex;
    std::condition_variable arrival;
    std::deque<std::function<void()>> tasks;
};
