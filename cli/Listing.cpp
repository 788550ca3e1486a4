/*
 * Reads the frame tables of the files in parallel, then prints them as text or JSON and repeats
 * the failures on stderr. A task fills only the slot of its own index in one vector, so the slots
 * need no lock and the output keeps the order of the files, whichever is read first. Printing
 * starts only when the reading is over; an interruption ends the program before it.
 */
#include "Listing.h"

#include "Interruption.h"
#include "Parallel.h"
#include "bam/FrameTable.h"
#include "formats/JsonWriter.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

TFrameTable List(const TInputFile& file, const std::function<bool()>& stopRequested)
{
    // A file that failed in the search is not read. Its failure goes into an otherwise empty
    // table, so that the printing need not tell the two kinds of failure apart.
    if (file.failure.empty()) return ReadFrameTable(file.path, stopRequested);
    TFrameTable failed;
    failed.Failure = file.failure;
    failed.Meaning = file.meaning;
    return failed;
}

void PrintText(const std::string& path, const TFrameTable& table)
{
    // The header can be missing, as for a file that failed in the search; then the path stands
    // alone.
    if (table.Header) {
        const TBamHeader& h = *table.Header;
        std::printf("%s: %u frames, frame entries at %u, palette at %u\n", path.c_str(), unsigned{h.FrameCount},
                    unsigned{h.FrameEntriesOffset}, unsigned{h.PaletteOffset});
    } else {
        std::printf("%s:\n", path.c_str());
    }
    // A failed table still shows the frames it holds, with the failure after them.
    for (const TListedFrame& frame : table.Frames)
        std::printf("  frame %u: %u x %u, data at %u\n", frame.Number, unsigned{frame.Entry.Width},
                    unsigned{frame.Entry.Height}, unsigned{frame.Entry.DataOffset});
    if (!table.Failure.empty()) std::printf("  failed: %s\n", table.Failure.c_str());
}

class TStandardOutput : public TByteOutput {
public:
    void Write(std::span<const std::uint8_t> bytes) override { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }
};

// One JSON array, an object of each file, written as it is made: a listing
// of many frames never stands whole in memory.
void PrintJson(const std::vector<TInputFile>& files, const std::vector<TFrameTable>& listings)
{
    TStandardOutput out;
    TJsonWriter json(out, TJsonWriter::TLayout::Indented);
    json.BeginArray();
    // Both vectors run in step: index i is the same file in each.
    for (std::size_t i = 0; i < files.size(); ++i) {
        json.BeginObject();
        json.Key("file").String(files[i].path);
        WriteFrameTableFields(json, listings[i]);
        json.EndObject();
    }
    json.EndArray();
    json.Finish();
}

}

TExitCode ListAll(const TSettings& settings, const std::vector<TInputFile>& files, const TInterruption& interruption)
{
    // Once Ctrl-C or its kin has come, no further file or frame is read, and
    // nothing is listed: a listing cut short would look complete.
    const std::function<bool()> stop = [&interruption] { return interruption.Caught(); };
    std::vector<TFrameTable> listings(files.size());
    const auto list = [&](std::size_t i) { listings[i] = List(files[i], stop); };
    RunInParallel(
        files.size(), settings.jobs, list, [] {}, stop);
    if (interruption.Caught()) {
        const auto listed = std::count_if(listings.begin(), listings.end(), [](const TFrameTable& t) {
            // A file never begun still has its empty table, with neither header nor failure, and
            // one broken off is marked Stopped; neither counts. A file that failed does count, as
            // it was dealt with.
            return !t.Stopped && (t.Header || !t.Failure.empty());
        });
        std::fprintf(stderr, "interrupted: %zu of %zu files listed\n", static_cast<std::size_t>(listed), files.size());
        // Does not return, so nothing is printed on standard output.
        interruption.EndAsInterrupted();
    }

    if (settings.product.Json) PrintJson(files, listings);
    bool anyFailed = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!settings.product.Json) PrintText(files[i].path, listings[i]);
        if (listings[i].Failure.empty()) continue;
        anyFailed = true;
        // Told on stderr too, so that a failure is seen when the listing itself goes into a file
        // or a pipe.
        std::fprintf(stderr, "%s: %s\n", files[i].path.c_str(), listings[i].Failure.c_str());
    }
    return anyFailed ? TExitCode::Failure : TExitCode::Success;
}
