#include "Interruption.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

// Lock-free, so the handler may touch it.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction before[std::size(Signals)];

extern "C" void OnSignal(int signal)
{
    if (caught.exchange(signal) == 0) return;
    // A second one while the first is cleaned up: the default, at once.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}

TInterruption::TInterruption()
{
    struct sigaction action {};
    action.sa_handler = OnSignal;
    // No SA_RESTART: a call that waits (opening a file on a stalled mount,
    // say) ends at once, and the work stops there.
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(Signals); ++i) {
        ::sigaction(Signals[i], nullptr, &before[i]);
        // A signal ignored from the start (nohup, a background job) stays ignored.
        if (before[i].sa_handler != SIG_IGN) ::sigaction(Signals[i], &action, nullptr);
    }
}

TInterruption::~TInterruption()
{
    for (std::size_t i = 0; i < std::size(Signals); ++i) ::sigaction(Signals[i], &before[i], nullptr);
}

bool TInterruption::Caught() const { return caught != 0; }

void TInterruption::EndAsInterrupted() const
{
    const int signal = caught;
    std::fflush(nullptr);  // the signal's default ends the program without flushing
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    std::_Exit(128 + signal);  // were it blocked
}
