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

TExitCode ExtractAll(const TSettings& settings, const TNamedInputs& named, const TInterruption& interruption)
{
    const std::vector<TInputFile>& files = named.files;
    const bool toldAlone = named.alone && settings.product.Kind == TProductKind::Frames;
    TReporter reporter(files, settings.stderrIsTerminal && !settings.quiet, toldAlone);
    TRunOptions options = Options(settings, files.size(), interruption);
    options.PictureWritten = [&](std::uint64_t bytes) { reporter.PictureWritten(bytes); };
    const auto extract = [&](std::size_t i) {
        const TInputFile& file = files[i];
        if (!file.failure.empty()) return reporter.Failed(i, file.failure, file.meaning);
        try {
            // A file stopped part-way is not done: it counts as neither extracted nor failed.
            if (!ExtractBam(file.path, settings.outputDirectory, file, options).Stopped) reporter.Succeeded(i);
        } catch (const std::exception& failure) {
            if (!interruption.Caught()) reporter.Failed(i, MessageOf(failure), MeaningOf(failure));
        }
    };
    RunInParallel(
        files.size(), settings.jobs, extract, [&] { reporter.Tick(); }, options.StopRequested);
    reporter.Finish();
    const std::string summary = reporter.Summary(settings);
    EndIfInterrupted(interruption, summary);
    const bool failed = reporter.AnyFailed();
    if (!settings.quiet && !(toldAlone && failed)) std::printf("%s\n", summary.c_str());
    return failed ? TExitCode::Failure : TExitCode::Success;
}
