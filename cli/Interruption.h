// Ctrl-C and its kin (SIGINT, SIGTERM, SIGHUP; on Windows also Ctrl-Break
// and a closed console). While a TInterruption lives, the first of them is
// only noted, so that the work can stop at its next step and clean up; a
// second ends the program at once.
#pragma once

class TInterruption {
public:
    TInterruption();   // listens from here on
    ~TInterruption();  // as before
    TInterruption(const TInterruption&) = delete;
    TInterruption& operator=(const TInterruption&) = delete;

    // From any thread.
    bool Caught() const;
    // After the clean-up: ends the program as the interruption itself would
    // have, so that a shell or a service manager sees what happened.
    [[noreturn]] void EndAsInterrupted() const;
};
