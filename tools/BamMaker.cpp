/*
 * Turns a drawn description into the bytes of an animation file. ParseBamDescription reads the
 * text line by line into a palette and frames of indices; MakeBamFile codes each frame with
 * EncodeRuns and hands the results to WriteBamFile, which lays out the container. Frames that are
 * already coded can go straight to WriteBamFile, which does not compare their data with their
 * size.
 */
#include "BamMaker.h"

#include "formats/LittleEndian.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

constexpr std::size_t HeaderSize = 24;
constexpr std::size_t EntrySize = 12;
constexpr std::size_t PaletteSize = 1024;

// Overwrites bytes that must already be there; the vector is not grown.
void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value)
{
    TLittleEndianWriter(bytes.data() + at).Put16(value);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    TLittleEndianWriter(bytes.data() + at).Put32(value);
}

[[noreturn]] void Fail(int lineNumber, const std::string& what)
{
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + what);
}

}

std::vector<std::uint8_t> EncodeRuns(const std::vector<std::uint8_t>& indices)
{
    std::vector<std::uint8_t> data;
    for (std::size_t p = 0; p < indices.size();) {
        if (indices[p] != 0) {
            data.push_back(indices[p++]);
            continue;
        }
        // Counts this zero and those after it, up to 256, because run - 1 must fit in one byte:
        // 300 zeros become 0 255, then 0 43.
        std::size_t run = 1;
        while (run < 256 && p + run < indices.size() && indices[p + run] == 0) ++run;
        data.push_back(0);
        data.push_back(static_cast<std::uint8_t>(run - 1));
        p += run;
    }
    // An empty frame still holds one code.
    if (indices.empty()) data = {0, 0};
    return data;
}

std::vector<std::uint8_t> WriteBamFile(const std::array<std::array<std::uint8_t, 4>, 256>& palette,
                                       const std::vector<TCodedFrame>& frames)
{
    const std::size_t entriesOffset = HeaderSize;
    const std::size_t paletteOffset = entriesOffset + EntrySize * frames.size();
    // Allocated as zeros, so header and entry fields not set below stay 0. With two frames the
    // palette starts at 24 + 2 * 12 = 48 and the first frame's data at 1072.
    std::vector<std::uint8_t> bytes(paletteOffset + PaletteSize);

    Put16(bytes, 8, static_cast<std::uint16_t>(frames.size()));
    Put32(bytes, 12, static_cast<std::uint32_t>(entriesOffset));
    Put32(bytes, 16, static_cast<std::uint32_t>(paletteOffset));
    for (std::size_t i = 0; i < 256; ++i)
        std::copy(palette[i].begin(), palette[i].end(), bytes.begin() + paletteOffset + 4 * i);

    for (std::size_t n = 0; n < frames.size(); ++n) {
        const std::size_t entry = entriesOffset + EntrySize * n;
        Put16(bytes, entry, frames[n].Width);
        Put16(bytes, entry + 2, frames[n].Height);
        // The data will start at the present end, so the offset is taken before the insertion
        // moves that end.
        Put32(bytes, entry + 8, static_cast<std::uint32_t>(bytes.size()));
        bytes.insert(bytes.end(), frames[n].Data.begin(), frames[n].Data.end());
    }
    return bytes;
}

std::vector<std::uint8_t> MakeBamFile(const TBamDescription& description)
{
    std::vector<TCodedFrame> frames;
    for (const TFrameDescription& frame : description.Frames)
        frames.push_back({frame.Width, frame.Height, EncodeRuns(frame.Indices)});
    return WriteBamFile(description.Palette, frames);
}

TBamDescription ParseBamDescription(const std::string& text)
{
    TBamDescription description;
    // The map's size is also the next free index: '.' holds 0, the first colour gets 1, and at 256
    // entries the palette is full.
    std::map<char, std::uint8_t> indexOf{{'.', 0}};
    TFrameDescription* frame = nullptr;
    std::istringstream lines(text);
    std::string line;
    for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
        // The comment goes first, so that blanks in front of '#' are trimmed as trailing ones. On
        // a line of blanks alone, npos + 1 wraps to 0 and everything is erased.
        line = line.substr(0, line.find('#'));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        line.erase(0, line.find_first_not_of(" \t"));
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;
        if (keyword == "colour") {
            char letter = 0;
            int red = -1, green = -1, blue = -1;
            if (!(words >> letter >> red >> green >> blue) || std::max({red, green, blue}) > 255 ||
                std::min({red, green, blue}) < 0 || indexOf.count(letter) != 0 || indexOf.size() == 256)
                Fail(lineNumber, "expected: colour LETTER RED GREEN BLUE, a new letter, 0 to 255 each");
            // Read before the insertion below raises the size.
            const auto index = static_cast<std::uint8_t>(indexOf.size());
            indexOf[letter] = index;
            description.Palette[index] = {static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green),
                                          static_cast<std::uint8_t>(red), 0};
        } else if (keyword == "frame") {
            // Points into the vector, whose growth may move its frames; it is set anew with each
            // frame, so it stays valid.
            frame = &description.Frames.emplace_back();
        } else {
            if (frame == nullptr) Fail(lineNumber, "a row before the first frame");
            // The first row, met while Height is still 0, sets the width that later rows must
            // match.
            if (frame->Height > 0 && line.size() != frame->Width) Fail(lineNumber, "rows of a frame differ in length");
            // The whole trimmed line is the row, not just its first word. A blank inside it is
            // refused, since reading a colour's letter skips blanks and so none can be defined.
            for (const char c : line) {
                const auto found = indexOf.find(c);
                if (found == indexOf.end()) Fail(lineNumber, std::string("no colour for '") + c + "'");
                frame->Indices.push_back(found->second);
            }
            frame->Width = static_cast<std::uint16_t>(line.size());
            ++frame->Height;
        }
    }
    return description;
}
