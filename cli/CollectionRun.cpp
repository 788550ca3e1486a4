#include "CollectionRun.h"

#include "ExtractionRun.h"
#include "Failures.h"
#include "Interruption.h"
#include "Parallel.h"
#include "Reporter.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// A run may decode ahead on a second thread only while the runs side by side
// leave a processor idle for it. Once Ctrl-C or its kin has come, no further
// frame starts.
TRunOptions Options(const TSettings& settings, std::size_t files, const TInterruption& interruption)
{
    TRunOptions options;
    options.Product = settings.product;
    options.SpareProcessor = 2 * std::min<std::size_t>(settings.jobs, files) <= settings.processors;
    options.StopRequested = [&interruption] { return interruption.Caught(); };
    return options;
}

// After the work: when it was interrupted, says what was finished and ends
// the program as the interruption would have.
void EndIfInterrupted(const TInterruption& interruption, const std::string& finished)
{
    if (!interruption.Caught()) return;
    std::fprintf(stderr, "interrupted: %s\n", finished.c_str());
    interruption.EndAsInterrupted();
}

}

// On this thread: a thread of its own would cost more than a small file.
TExitCode ExtractOne(const TSettings& settings, const TInterruption& interruption)
{
    std::uint64_t pictures = 0;
    TRunOptions options = Options(settings, 1, interruption);
    options.PictureWritten = [&](std::uint64_t) { ++pictures; };
    const std::string& input = settings.inputs.front();
    std::string failure = NotRegularFailure(input);
    try {
        if (failure.empty()) ExtractBamFrames(input, settings.outputDirectory, options);
    } catch (const std::exception& caught) {
        failure = MessageOf(caught);
    }
    if (!failure.empty() && !interruption.Caught()) std::fprintf(stderr, "%s\n", failure.c_str());
    const std::string written = Counted(pictures, settings) + " written to " + settings.outputDirectory;
    EndIfInterrupted(interruption, written);
    if (!failure.empty()) return TExitCode::Failure;
    if (!settings.quiet) std::printf("%s\n", written.c_str());
    return TExitCode::Success;
}

TExitCode ExtractAll(const TSettings& settings, const std::vector<TInputFile>& files, const TInterruption& interruption)
{
    TReporter reporter(files, settings.stderrIsTerminal && !settings.quiet);
    TRunOptions options = Options(settings, files.size(), interruption);
    options.PictureWritten = [&](std::uint64_t bytes) { reporter.PictureWritten(bytes); };
    const auto extract = [&](std::size_t i) {
        const TInputFile& file = files[i];
        if (!file.failure.empty()) return reporter.FileDone(i, file.failure);
        try {
            // A file stopped part-way is not done: it counts as neither extracted nor failed.
            if (!ExtractBam(file.path, settings.outputDirectory, file, options).Stopped) reporter.FileDone(i, {});
        } catch (const std::exception& failure) {
            if (!interruption.Caught()) reporter.FileDone(i, MessageOf(failure));
        }
    };
    RunInParallel(
        files.size(), settings.jobs, extract, [&] { reporter.Tick(); }, options.StopRequested);
    reporter.Finish();
    const std::string summary = reporter.Summary(settings);
    EndIfInterrupted(interruption, summary);
    if (!settings.quiet) std::printf("%s\n", summary.c_str());
    return reporter.AnyFailed() ? TExitCode::Failure : TExitCode::Success;
}
