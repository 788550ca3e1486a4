// Makes animation files from frames described pixel by pixel: the samples,
// the tests' fixtures and the benchmark's inputs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TFrameDescription {
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    // Palette indices in decoding order, the top row first; 0 is black.
    std::vector<std::uint8_t> Indices;
};

struct TBamDescription {
    // Blue, green, red and an unused byte, as the file stores them.
    std::array<std::array<std::uint8_t, 4>, 256> Palette{};
    std::vector<TFrameDescription> Frames;
};

// Index 0 becomes runs of at most 256, every other index one byte.
std::vector<std::uint8_t> EncodeRuns(const std::vector<std::uint8_t>& indices);

// A frame as it stands in the file: its size and its coded data, which
// need not match (a fixture may cut it short or pad it).
struct TCodedFrame {
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::vector<std::uint8_t> Data;
};

// The one writer of the container: header, frame entries, palette, then
// each frame's data, in that order.
std::vector<std::uint8_t> WriteBamFile(const std::array<std::array<std::uint8_t, 4>, 256>& palette,
                                       const std::vector<TCodedFrame>& frames);

// The description's frames run-length coded, written as above.
std::vector<std::uint8_t> MakeBamFile(const TBamDescription& description);

// Reads the text form that tirvane-makebam takes:
//   colour o 220 40 40      a letter and its red, green and blue
//   frame                   starts a frame; each following line is a row
//   ..ooo..                 '.' is black, a letter its colour
// '#' starts a comment. Throws std::runtime_error naming the faulty line.
TBamDescription ParseBamDescription(const std::string& text);
