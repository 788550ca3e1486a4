#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

void RunInParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task,
                   const std::function<void()>& tick, const std::function<bool()>& stopRequested)
{
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable allDone;
    std::size_t working = std::min<std::size_t>(threads, count);

    std::vector<std::jthread> workers;
    for (std::size_t i = working; i > 0; --i) {
        workers.emplace_back([&] {
            for (std::size_t index = next++; index < count && !stopRequested(); index = next++) task(index);
            const std::lock_guard lock(mutex);
            if (--working == 0) allDone.notify_one();
        });
    }
    std::unique_lock lock(mutex);
    while (!allDone.wait_for(lock, std::chrono::milliseconds(100), [&] { return working == 0; })) {
        lock.unlock();
        tick();
        lock.lock();
    }
    lock.unlock();
    tick();
}
