// The listing (--list): what a file holds, read and decoded as an
// extraction would, nothing written and a row of pixels held at a time: its
// header, its frames up to where it failed, and the failure; and the listing
// as text or JSON, written as it is made.
#pragma once

#include "Product.h"
#include "bam/BamFile.h"
#include "formats/ByteOutput.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TListedFrame {
    unsigned Number = 0;
    TBamFrameEntry Entry;
};

struct TFrameTable {
    std::optional<TBamHeader> Header;
    std::vector<TListedFrame> Frames;  // those that decoded
    std::string Failure;               // the shown message, or empty
    std::string Meaning;               // the failure's meaning in English, or empty
    bool Stopped = false;              // a stop came before the last frame
};

// `stopRequested` is asked before each frame.
TFrameTable ReadFrameTable(const std::string& fileName, const std::function<bool()>& stopRequested);
// Only frames first to last are decoded and listed: a reader may go through
// a long file a part at a time.
TFrameTable ReadFrameTable(
    TCheckedFile& input, unsigned first = FrameNumbers.Least, unsigned last = FrameNumbers.Most,
    const std::function<bool()>& stopRequested = [] { return false; });

// "walk.bam: 8 frames, frame entries at 24, palette at 120", a line of each
// frame and one of the failure.
void WriteListingText(const std::string& path, const TFrameTable& table, TByteOutput& out);

// One JSON array, an object of each file: file (its path), frameCount,
// paletteOffset, frameEntriesOffset (null without a header), frames, error
// and meaning (null without a failure, and meaning without one).
void WriteListingJson(const std::vector<std::string>& paths, const std::vector<TFrameTable>& tables, TByteOutput& out);
// The object of one file, compact and without its path.
std::string ListingJson(const TFrameTable& table);
