/*
 * Reads a file's header, palette and frame entries in number order and decodes each frame in full
 * before listing it, so a listed frame is one that decoded. The pixels are not kept, only the
 * entries. A failure while reading ends the pass and becomes text in the table, next to whatever
 * was read before it. The JSON is then made from the table alone, without going back to the file.
 */
#include "FrameTable.h"

#include "Failures.h"
#include "system/CheckedFile.h"

#include <algorithm>
#include <new>

namespace {

// Fills the caller's table in place rather than returning one, so that the header and the frames
// listed before an exception survive it.
void Decode(TCheckedFile& input, TFrameTable& table, unsigned first, unsigned last,
            const std::function<bool()>& stopRequested)
{
    table.Header = ReadHeaderRecord(input);
    const TBamPalette palette = ReadPalette(input, *table.Header);
    // A range past the end is cut to the frames there are: 1 to 65535 in a file of 12 frames reads
    // 1 to 12, and a first of 13 reads none.
    for (unsigned number = first; number <= std::min<unsigned>(last, table.Header->FrameCount); ++number) {
        if (stopRequested()) {
            table.Stopped = true;
            return;
        }
        const TBamFrameEntry entry = ReadFrameEntry(input, *table.Header, number);
        DecodeFrameByRows(input, entry, palette, {});
        // Comes after the decoding: if frame 5 fails, the table ends with frame 4.
        table.Frames.push_back({number, entry});
    }
}

}

TFrameTable ReadFrameTable(const std::string& fileName, const std::function<bool()>& stopRequested)
{
    try {
        TCheckedFile input = TCheckedFile::OpenForReading(fileName);
        TFrameTable table = ReadFrameTable(input, 1, 65535, stopRequested);
        input.Close();
        return table;
    } catch (const std::exception& failure) {
        // Reading failures are already in the table that the other overload returns, so this is
        // for opening and closing. The result then has neither header nor frames.
        TFrameTable table;
        table.Failure = ShownMessage(failure.what());
        table.Meaning = MeaningOf(failure);
        return table;
    }
}

TFrameTable ReadFrameTable(TCheckedFile& input, unsigned first, unsigned last,
                           const std::function<bool()>& stopRequested)
{
    TFrameTable table;
    try {
        Decode(input, table, first, last, stopRequested);
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so it has to be caught first to get this message
        // instead of the library's own.
        const EOutOfMemory outOfMemory;
        table.Failure = ShownMessage(outOfMemory.what());
        table.Meaning = outOfMemory.Meaning();
    } catch (const std::exception& failure) {
        table.Failure = ShownMessage(failure.what());
        table.Meaning = MeaningOf(failure);
    }
    return table;
}

nlohmann::ordered_json FrameTableJson(const TFrameTable& table)
{
    using nlohmann::ordered_json;
    ordered_json frames = ordered_json::array();
    for (const TListedFrame& frame : table.Frames)
        frames.push_back({{"number", frame.Number},
                          {"width", frame.Entry.Width},
                          {"height", frame.Entry.Height},
                          {"dataOffset", frame.Entry.DataOffset}});
    const std::optional<TBamHeader>& header = table.Header;
    // Null marks a header that was never read, as distinct from a count or offset of 0.
    return {{"frameCount", header ? ordered_json(header->FrameCount) : nullptr},
            {"paletteOffset", header ? ordered_json(header->PaletteOffset) : nullptr},
            {"frameEntriesOffset", header ? ordered_json(header->FrameEntriesOffset) : nullptr},
            {"frames", frames},
            {"error", table.Failure.empty() ? ordered_json(nullptr) : ordered_json(table.Failure)}};
}
