#include "Listing.h"

#include "BamFile.h"
#include "CheckedFile.h"
#include "Failures.h"
#include "Parallel.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>

namespace {

struct TListedFrame {
    unsigned number;
    TBamFrameEntry entry;
};

struct TListing {
    std::optional<TBamHeader> header;
    std::vector<TListedFrame> frames;  // those that decoded
    std::string failure;               // the shown message
};

void Decode(const std::string& path, TListing& listing)
{
    TCheckedFile input = TCheckedFile::OpenForReading(path);
    listing.header = ReadHeaderRecord(input);
    const TBamPalette palette = ReadPalette(input, *listing.header);
    TPixelBuffer pixels;
    for (unsigned number = 1; number <= listing.header->FrameCount; ++number) {
        const TBamFrameEntry entry = ReadFrameEntry(input, *listing.header, number);
        DecodeFrame(input, entry, palette, pixels);
        listing.frames.push_back({number, entry});
    }
    input.Close();
}

TListing List(const TInputFile& file)
{
    TListing listing;
    listing.failure = file.failure;
    if (!listing.failure.empty()) return listing;
    try {
        Decode(file.path, listing);
    } catch (const std::exception& failure) {
        listing.failure = ShownMessage(failure.what());
    }
    return listing;
}

void PrintText(const std::string& path, const TListing& listing)
{
    if (listing.header) {
        const TBamHeader& h = *listing.header;
        std::printf("%s: %u frames, frame entries at %u, palette at %u\n", path.c_str(), unsigned{h.FrameCount},
                    unsigned{h.FrameEntriesOffset}, unsigned{h.PaletteOffset});
    } else {
        std::printf("%s:\n", path.c_str());
    }
    for (const TListedFrame& frame : listing.frames)
        std::printf("  frame %u: %u x %u, data at %u\n", frame.number, unsigned{frame.entry.Width},
                    unsigned{frame.entry.Height}, unsigned{frame.entry.DataOffset});
    if (!listing.failure.empty()) std::printf("  failed: %s\n", listing.failure.c_str());
}

nlohmann::ordered_json Json(const std::string& path, const TListing& listing)
{
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    for (const TListedFrame& frame : listing.frames)
        frames.push_back({{"number", frame.number},
                          {"width", frame.entry.Width},
                          {"height", frame.entry.Height},
                          {"dataOffset", frame.entry.DataOffset}});
    const std::optional<TBamHeader>& header = listing.header;
    return {
        {"file", path},
        {"frameCount", header ? nlohmann::ordered_json(header->FrameCount) : nullptr},
        {"paletteOffset", header ? nlohmann::ordered_json(header->PaletteOffset) : nullptr},
        {"frameEntriesOffset", header ? nlohmann::ordered_json(header->FrameEntriesOffset) : nullptr},
        {"frames", frames},
        {"error", listing.failure.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(listing.failure)}};
}

}

TExitCode ListAll(const TSettings& settings, const std::vector<TInputFile>& files)
{
    std::vector<TListing> listings(files.size());
    const auto list = [&](std::size_t i) { listings[i] = List(files[i]); };
    RunInParallel(
        files.size(), settings.jobs, list, [] {}, [] { return false; });

    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    bool anyFailed = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (settings.json)
            all.push_back(Json(files[i].path, listings[i]));
        else
            PrintText(files[i].path, listings[i]);
        if (listings[i].failure.empty()) continue;
        anyFailed = true;
        std::fprintf(stderr, "%s: %s\n", files[i].path.c_str(), listings[i].failure.c_str());
    }
    if (settings.json)
        std::printf("%s\n", all.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    return anyFailed ? TExitCode::Failure : TExitCode::Success;
}
