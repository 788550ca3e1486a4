/*
 * Hands out the indices from one shared atomic counter, so that none is taken twice, while the
 * calling thread waits and ticks. The number of threads still working tells it when to stop
 * waiting, and the last one to finish wakes it.
 */
#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void RunInParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task,
                   const std::function<void()>& tick, const std::function<bool()>& stopRequested)
{
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable allDone;
    const std::size_t wanted = std::min<std::size_t>(threads, count);
    std::size_t working = wanted;
    const auto work = [&] {
        for (std::size_t index = next++; index < count && !stopRequested(); index = next++) task(index);
        const std::lock_guard lock(mutex);
        if (--working == 0) allDone.notify_one();
    };

    std::vector<std::jthread> workers;
    for (std::size_t i = 0; i < wanted; ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            // No more threads to be had (memory for their stacks, or a limit):
            // those made do the work, or else this one does it alone.
            const std::lock_guard lock(mutex);
            // Takes off the threads never made: with 8 wanted and the third failing, i is 2 and 6
            // are taken off, which leaves the 2 made, less those already finished.
            working -= wanted - i;
            break;
        }
    }
    if (workers.empty() && wanted > 0) {
        working = 1;
        work();
    }
    std::unique_lock lock(mutex);
    // The condition is checked before the first wait, so an early finish is not missed. The lock
    // is let go during tick, so that a slow one does not hold up a worker that finishes.
    while (!allDone.wait_for(lock, std::chrono::milliseconds(100), [&] { return working == 0; })) {
        lock.unlock();
        tick();
        lock.lock();
    }
    lock.unlock();
    tick();
}
