/*
 * Extracts animations and turns the results into messages and an exit code. ExtractOne writes one
 * file's frames straight into the output directory; ExtractAll spreads many files over threads,
 * which report to one shared TReporter under the file's index. In both, a std::exception ends only
 * the extraction it came from.
 */
#include "Extraction.h"

#include "ExtractionRun.h"
#include "Failures.h"
#include "Reporter.h"
#include "WorkerPool.h"

#include <cstdio>
#include <exception>

TExitCode ExtractOne(const TSettings& settings)
{
    try {
        // There must be at least one input. The {} stands where ExtractAll passes its callback, so
        // no pictures are counted on the way.
        const std::size_t count =
            ExtractBamFrames(settings.inputs.front(), settings.outputDirectory, {}, settings.format);
        if (!settings.quiet)
            std::printf("%s written to %s\n", Counted(count, settings.format).c_str(),
                        settings.outputDirectory.c_str());
        return TExitCode::Success;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", ShownMessage(failure.what()).c_str());
        return TExitCode::Failure;
    }
}

TExitCode ExtractAll(const TSettings& settings, const std::vector<TInputFile>& files)
{
    TReporter reporter(files, settings.stderrIsTerminal && !settings.quiet);
    const TPictureWritten pictureWritten = [&](std::uint64_t bytes) { reporter.PictureWritten(bytes); };
    const auto extract = [&](std::size_t i) {
        const TInputFile& file = files[i];
        // The search has already given this file a failure, so it is reported without being
        // opened.
        if (!file.failure.empty()) return reporter.FileDone(i, file.failure);
        // Caught here because an exception must not leave a task.
        try {
            ExtractBamFrames(file.path, file.outputDirectory, pictureWritten, settings.format);
            reporter.FileDone(i, {});
        } catch (const std::exception& failure) {
            reporter.FileDone(i, ShownMessage(failure.what()));
        }
    };
    RunInParallel(files.size(), settings.jobs, extract, [&] { reporter.Tick(); });
    reporter.Finish();
    if (!settings.quiet) std::printf("%s\n", reporter.Summary(settings.outputDirectory, settings.format).c_str());
    return reporter.AnyFailed() ? TExitCode::Failure : TExitCode::Success;
}
