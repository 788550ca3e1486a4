#include "Interruption.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<bool> caught{false};

// Called by the system on a thread of its own.
BOOL WINAPI OnControl(DWORD event)
{
    // A second one while the first is cleaned up ends the program at once.
    if (caught.exchange(true)) ::ExitProcess(STATUS_CONTROL_C_EXIT);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // A closed console, a logoff or a shutdown ends the program as soon as
    // this returns: it waits for the clean-up, which ends the program itself.
    ::Sleep(INFINITE);
    return TRUE;
}

}

TInterruption::TInterruption() { ::SetConsoleCtrlHandler(OnControl, TRUE); }

TInterruption::~TInterruption() { ::SetConsoleCtrlHandler(OnControl, FALSE); }

bool TInterruption::Caught() const { return caught; }

void TInterruption::EndAsInterrupted() const
{
    std::fflush(nullptr);
    // What the system's own handler of Ctrl-C ends a program with.
    ::ExitProcess(STATUS_CONTROL_C_EXIT);
}
