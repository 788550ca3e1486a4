/*
 * Reads an animation file's header and frames into a TFrameTable and writes that table as text or
 * JSON. Both ReadFrameTable overloads lead to Decode, which fills a table the caller owns, so what
 * was read before a failure is still listed. Failures end up as texts in the table instead of
 * leaving as exceptions. The writers work from the table alone, and neither mentions Stopped: a
 * caller that can stop a reading must look at that itself.
 */
#include "Listing.h"

#include "Failures.h"
#include "bam/FrameDecoder.h"
#include "formats/JsonWriter.h"
#include "system/CheckedFile.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

// Throws at the first thing that cannot be read or decoded; the header and the earlier frames are
// by then in the table.
void Decode(TCheckedFile& input, TFrameTable& table, unsigned first, unsigned last,
            const std::function<bool()>& stopRequested)
{
    table.Header = ReadHeaderRecord(input);
    const TBamPalette palette = ReadPalette(input, *table.Header);
    // The header's count caps the range: of 8 frames, 3 to 20 gives 3 to 8, and 9 to 20 gives a
    // header with no frames.
    for (unsigned number = first; number <= std::min<unsigned>(last, table.Header->FrameCount); ++number) {
        if (stopRequested()) {
            table.Stopped = true;
            return;
        }
        const TBamFrameEntry entry = ReadFrameEntry(input, *table.Header, number);
        // The decoding is done for its failures: a frame that throws here never reaches push_back,
        // so Frames holds only frames that decoded.
        DecodeFrameByRows(input, entry, palette, {});
        table.Frames.push_back({number, entry});
    }
}

}

// Decoding failures come back inside the table from the other overload. The catch here is for
// opening and closing the file, and its table has a failure but neither header nor frames.
TFrameTable ReadFrameTable(const std::string& fileName, const std::function<bool()>& stopRequested)
{
    try {
        TCheckedFile input = TCheckedFile::OpenForReading(fileName);
        TFrameTable table = ReadFrameTable(input, FrameNumbers.Least, FrameNumbers.Most, stopRequested);
        input.Close();
        return table;
    } catch (const std::exception& failure) {
        TFrameTable table;
        table.Failure = MessageOf(failure);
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
    } catch (const std::exception& failure) {  // memory that could not be had too
        table.Failure = MessageOf(failure);
        table.Meaning = MeaningOf(failure);
    }
    return table;
}

namespace {

// Into an open JSON object, every field but the file's.
void WriteFrameTableFields(TJsonWriter& json, const TFrameTable& table)
{
    const auto numberOrNull = [&](const char* key, std::uint32_t value) {
        json.Key(key);
        if (table.Header)
            json.Number(value);
        else
            json.Null();
    };
    // Without a header these are default values that only give the calls below something to read;
    // numberOrNull then writes null in their place.
    const TBamHeader header = table.Header.value_or(TBamHeader{});
    numberOrNull("frameCount", header.FrameCount);
    numberOrNull("paletteOffset", header.PaletteOffset);
    numberOrNull("frameEntriesOffset", header.FrameEntriesOffset);
    json.Key("frames").BeginArray();
    for (const TListedFrame& frame : table.Frames) {
        json.BeginObject();
        json.Key("number").Number(frame.Number);
        json.Key("width").Number(frame.Entry.Width);
        json.Key("height").Number(frame.Entry.Height);
        json.Key("dataOffset").Number(frame.Entry.DataOffset);
        json.EndObject();
    }
    json.EndArray();
    const auto textOrNull = [&](const char* key, const std::string& text) {
        json.Key(key);
        if (text.empty())
            json.Null();
        else
            json.String(text);
    };
    textOrNull("error", table.Failure);
    textOrNull("meaning", table.Meaning);
}

std::string Line(const char* format, auto... values)
{
    // snprintf cuts a longer line at 159 characters. The two formats used here fit even with
    // ten-digit numbers, and the path, which may be of any length, is joined outside this
    // function.
    char line[160];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

}

void WriteListingText(const std::string& path, const TFrameTable& table, TByteOutput& out)
{
    TBufferedOutput text(out);
    if (table.Header) {
        const TBamHeader& h = *table.Header;
        text.Append(path + Line(": %u frames, frame entries at %u, palette at %u\n", unsigned{h.FrameCount},
                                unsigned{h.FrameEntriesOffset}, unsigned{h.PaletteOffset}));
    } else {
        text.Append(path + ":\n");
    }
    for (const TListedFrame& frame : table.Frames)
        text.Append(Line("  frame %u: %u x %u, data at %u\n", frame.Number, unsigned{frame.Entry.Width},
                         unsigned{frame.Entry.Height}, unsigned{frame.Entry.DataOffset}));
    if (!table.Failure.empty()) text.Append("  failed: " + table.Failure + "\n");
    // Must follow the last Append, so that nothing is left behind in the buffer.
    text.Flush();
}

// The two vectors run in parallel: tables[i] belongs to paths[i], so tables must be at least as
// long as paths.
void WriteListingJson(const std::vector<std::string>& paths, const std::vector<TFrameTable>& tables, TByteOutput& out)
{
    TJsonWriter json(out, TJsonWriter::TStyle::Indented);
    json.BeginArray();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        json.BeginObject();
        json.Key("file").String(paths[i]);
        WriteFrameTableFields(json, tables[i]);
        json.EndObject();
    }
    json.EndArray();
    json.Finish();
}

std::string ListingJson(const TFrameTable& table)
{
    std::string text;
    TStringOutput out(text);
    TJsonWriter json(out, TJsonWriter::TStyle::Compact);
    json.BeginObject();
    WriteFrameTableFields(json, table);
    json.EndObject();
    // The document is finished before text is returned, since the writer puts its output into that
    // string.
    json.Finish();
    return text;
}
