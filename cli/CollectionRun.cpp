#include "CollectionRun.h"

#include "ExtractionRun.h"
#include "Failures.h"
#include "Interruption.h"
#include "Parallel.h"
#include "Reporter.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stop_token>

namespace {

// A run may decode ahead on a second thread only while the runs side by side
// leave a processor idle for it.
TRunOptions Options(const TSettings& settings, std::size_t files, std::stop_token stop)
{
    TRunOptions options;
    options.Format = settings.format;
    options.SpareProcessor = 2 * std::min<std::size_t>(settings.jobs, files) <= settings.processors;
    options.Stop = std::move(stop);
    return options;
}

// The work on worker threads while this thread watches for Ctrl-C and its
// kin: once one comes, no further file or frame starts, and what is under
// way ends with its picture whole or removed.
class TStoppableWork {
public:
    std::stop_token Token() const { return stop_.get_token(); }

    void Run(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& task,
             const std::function<void()>& tick)
    {
        const auto watch = [&] {
            if (interruption_.Caught()) stop_.request_stop();
            tick();
        };
        RunInParallel(count, jobs, task, watch, stop_.get_token());
    }

    // After the work: when it was interrupted, says what was finished and
    // ends the program as the interruption would have.
    void EndIfInterrupted(const std::string& finished) const
    {
        if (!stop_.stop_requested()) return;
        std::fprintf(stderr, "interrupted: %s\n", finished.c_str());
        interruption_.EndAsInterrupted();
    }

private:
    TInterruption interruption_;
    std::stop_source stop_;
};

}

TExitCode ExtractOne(const TSettings& settings)
{
    TStoppableWork work;
    std::uint64_t pictures = 0;
    TRunOptions options = Options(settings, 1, work.Token());
    options.PictureWritten = [&](std::uint64_t) { ++pictures; };
    std::string failure;
    const auto extract = [&](std::size_t) {
        try {
            ExtractBamFrames(settings.inputs.front(), settings.outputDirectory, options);
        } catch (const std::exception& caught) {
            failure = ShownMessage(caught.what());
        }
    };
    work.Run(1, 1, extract, [] {});
    if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
    const std::string written = Counted(pictures, settings.format) + " written to " + settings.outputDirectory;
    work.EndIfInterrupted(written);
    if (!failure.empty()) return TExitCode::Failure;
    if (!settings.quiet) std::printf("%s\n", written.c_str());
    return TExitCode::Success;
}

TExitCode ExtractAll(const TSettings& settings, const std::vector<TInputFile>& files)
{
    TStoppableWork work;
    TReporter reporter(files, settings.stderrIsTerminal && !settings.quiet);
    TRunOptions options = Options(settings, files.size(), work.Token());
    options.PictureWritten = [&](std::uint64_t bytes) { reporter.PictureWritten(bytes); };
    const auto extract = [&](std::size_t i) {
        const TInputFile& file = files[i];
        if (!file.failure.empty()) return reporter.FileDone(i, file.failure);
        try {
            if (!ExtractBamFrames(file.path, file.outputDirectory, options).Stopped) reporter.FileDone(i, {});
        } catch (const std::exception& failure) {
            reporter.FileDone(i, ShownMessage(failure.what()));
        }
    };
    work.Run(files.size(), settings.jobs, extract, [&] { reporter.Tick(); });
    reporter.Finish();
    const std::string summary = reporter.Summary(settings.outputDirectory, settings.format);
    work.EndIfInterrupted(summary);
    if (!settings.quiet) std::printf("%s\n", summary.c_str());
    return reporter.AnyFailed() ? TExitCode::Failure : TExitCode::Success;
}
