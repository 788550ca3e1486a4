/*
 * Reads the files' frame tables on several threads and hands them to WriteListingJson or
 * WriteListingText, with TStandardOutput as the target. Path, table and file share one index,
 * which keeps the output in the order of the files. The reading is over before the first table is
 * written, and an interruption ends the program between the two.
 */
#include "ListingRun.h"

#include "Interruption.h"
#include "Listing.h"
#include "Parallel.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

TFrameTable List(const TInputFile& file, const std::function<bool()>& stopRequested)
{
    // A failure known from the search takes the place of the reading and goes on as a table.
    if (file.failure.empty()) return ReadFrameTable(file.path, stopRequested);
    TFrameTable failed;
    failed.Failure = file.failure;
    failed.Meaning = file.meaning;
    return failed;
}

class TStandardOutput : public TByteOutput {
public:
    void Write(std::span<const std::uint8_t> bytes) override { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }
};

}

TExitCode ListAll(const TSettings& settings, const TListing& listing, const std::vector<TInputFile>& files,
                  const TInterruption& interruption)
{
    // Once Ctrl-C or its kin has come, no further file or frame is read, and
    // nothing is listed: a listing cut short would look complete.
    const std::function<bool()> stop = [&interruption] { return interruption.Caught(); };
    // Has its full size before the threads start and does not grow, so each task can write its own
    // element without a lock.
    std::vector<TFrameTable> listings(files.size());
    const auto list = [&](std::size_t i) { listings[i] = List(files[i], stop); };
    RunInParallel(
        files.size(), settings.jobs, list, [] {}, stop);
    if (interruption.Caught()) {
        // With 5 files, 2 read, 1 broken off and 2 never begun, this gives 2: the tables of the
        // last two are still empty.
        const auto listed = std::count_if(listings.begin(), listings.end(), [](const TFrameTable& t) {
            return !t.Stopped && (t.Header || !t.Failure.empty());
        });
        std::fprintf(stderr, "interrupted: %zu of %zu files listed\n", static_cast<std::size_t>(listed), files.size());
        interruption.EndAsInterrupted();
    }

    TStandardOutput out;
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const TInputFile& file : files) paths.push_back(file.path);
    // The JSON is one array over all files and so takes one call; the text is written file by file
    // in the loop below.
    if (listing.Json) WriteListingJson(paths, listings, out);
    bool anyFailed = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!listing.Json) WriteListingText(files[i].path, listings[i], out);
        if (listings[i].Failure.empty()) continue;
        anyFailed = true;
        std::fprintf(stderr, "%s: %s\n", files[i].path.c_str(), listings[i].Failure.c_str());
    }
    return anyFailed ? TExitCode::Failure : TExitCode::Success;
}
