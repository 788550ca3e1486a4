// Tasks on a fixed number of threads, each taking the next until none is left.
#pragma once

#include <cstddef>
#include <functional>

// Runs task(0) ... task(count - 1), each once, on `threads` threads; once
// stopRequested says so, no further task starts. Meanwhile the calling thread
// calls tick() about ten times a second, and once more at the end; it alone
// does what tick does; when no thread can be had, it does the tasks itself.
// task must not throw.
void RunInParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task,
                   const std::function<void()>& tick, const std::function<bool()>& stopRequested);
