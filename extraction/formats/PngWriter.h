// The one PNG writer, on every platform: an 8-bit indexed or RGBA picture
// as PNG's chunks, its rows filtered and deflated as they are made (PngImageData.h)
// and written into the output as the compressed pieces come, so that
// neither the picture's rows nor its compressed bytes are ever whole in
// memory. The same picture gives the same bytes wherever it is written.
#pragma once

#include "ByteOutput.h"
#include "Deflate.h"
#include "Palette.h"
#include "Scaling.h"

#include <cstdint>
#include <functional>
#include <vector>

// An 8-bit indexed picture.
struct TIndexedPicture {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    const std::uint8_t* Indices = nullptr;  // Width a row, the top row first
    std::vector<TRgb> Colours;              // as many as the highest index needs
    bool TransparentIndex0 = false;
    std::uint32_t Scale = 1;  // each index a block of Scale x Scale in the PNG

    std::uint32_t ScaledWidth() const { return Width * Scale; }
    std::uint32_t ScaledHeight() const { return Height * Scale; }
    // Row y of the PNG, ScaledWidth indices.
    void ScaledRow(std::uint32_t y, std::uint8_t* row) const
    {
        ScaleRow<1>(Indices + std::size_t{y / Scale} * Width, Width, Scale, row);
    }
};

// An 8-bit RGBA picture, its rows made as they are written.
struct TRgbaPicture {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::function<const std::uint8_t*(std::uint32_t y)> Row;  // Width pixels of red, green, blue and alpha
};

// Writes picture after picture, keeping its memory for the next: the rows
// waiting for deflate, a chunk's compressed data and the deflate's own.
class TPngWriter {
public:
    // The whole file into `out`; returns its size. Raises EOutOfMemory when
    // it cannot get its memory.
    std::uint64_t Write(const TIndexedPicture& picture, TByteOutput& out);
    std::uint64_t Write(const TRgbaPicture& picture, TByteOutput& out);

private:
    template <class TPutHeader, class TRow>
    std::uint64_t Write(TByteOutput& out, TPutHeader putHeader, std::size_t rowBytes, std::uint32_t height, TRow row);

    TDeflateStream deflate_;
    std::vector<std::uint8_t> rows_, data_;
};

// One picture, by a writer of its own.
std::uint64_t WritePng(const TIndexedPicture& picture, TByteOutput& out);
std::uint64_t WritePng(const TRgbaPicture& picture, TByteOutput& out);
