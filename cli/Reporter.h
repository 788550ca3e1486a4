// What a batch says while it runs: a failure line for each failed file, in
// the order of the files, and a progress line (only on a terminal); then the
// summary's words, for the collection run to print. Workers tell it what
// happened from any thread; only the thread that made it prints.
#pragma once

#include "ExtractionRun.h"
#include "Inputs.h"
#include "Settings.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class TReporter {
public:
    // alone: one file's frames, told as the window tells them: a failure
    // with the window's message by that message alone, and a summary
    // without the count of files.
    TReporter(const std::vector<TInputFile>& files, bool showProgress, bool alone);

    // From any thread.
    void PictureWritten(std::uint64_t bytes);  // or a sheet
    void Succeeded(std::size_t index);
    // Its message, and what it means in English when it is the window's.
    void Failed(std::size_t index, const std::string& message, const std::string& meaning);
    // A file stopped part-way, or never started, is not told at all.

    // From the thread that made it.
    void Tick();  // the failure lines now due, and the progress line
    // After the last Tick: the failure lines still due, also those behind a
    // file that never ended, and the progress line cleared.
    void Finish();
    // "S of N files extracted: B bitmaps written to DIR" (or pictures, or
    // sheets); alone, "B bitmaps written to DIR"
    std::string Summary(const TSettings& settings) const;
    bool AnyFailed() const;

private:
    struct TCounts {
        std::size_t filesDone = 0;
        std::size_t succeeded = 0;
        std::uint64_t pictures = 0;
        std::uint64_t bytes = 0;
    };
    // The lines of the failed files among the next ones done, in order.
    std::vector<std::string> FailureLines(bool pastUnfinished);
    std::string ProgressLine(const TCounts& counts) const;
    void ShowProgress(const std::string& line);

    const std::vector<TInputFile>& files_;
    const bool showProgress_;
    const bool alone_;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();

    mutable std::mutex mutex_;
    std::vector<std::optional<std::string>> outcomes_;  // per file, once done: its failure line, or ""
    TCounts counts_;

    // Owned by the printing thread.
    std::size_t reported_ = 0;  // files whose failure line is out, in order
    std::size_t progressWidth_ = 0;
};
