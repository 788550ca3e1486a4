// The pieces of a PNG file that the encoders of our own write: chunks with
// their lengths and checksums, and the rows of their image data.
#pragma once

#include "ByteOutput.h"
#include "Deflate.h"
#include "Palette.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value);

// Length, type, data and the CRC-32 of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data);

// The rows of an indexed picture as PNG's image data takes them, each behind
// its filter byte, 0: no filter, made a row at a time into a deflate stream
// and handed over in pieces of about TBufferedOutput::Piece bytes, gathered
// in `rows`: row(y, to) writes row y's `width` indices. Finishes the stream.
template <class TRow>
void DeflateScanlines(TDeflateStream& deflate, std::uint32_t width, std::uint32_t height, TRow row,
                      std::vector<std::uint8_t>& rows)
{
    const std::size_t line = std::size_t{width} + 1;
    rows.clear();
    for (std::uint32_t y = 0; y < height; ++y) {
        rows.resize(rows.size() + line);
        std::uint8_t* scanline = rows.data() + rows.size() - line;
        scanline[0] = 0;  // no filter: filtering indices makes nothing smaller
        row(y, scanline + 1);
        if (rows.size() >= TBufferedOutput::Piece) {
            deflate.Write(rows);
            rows.clear();
        }
    }
    deflate.Write(rows);
    deflate.Finish();
}

// The signature, IHDR of an 8-bit indexed picture, PLTE and, when index 0 is
// see-through, tRNS: what a still and an animated PNG begin with.
void PutPngHeader(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height,
                  const std::vector<TRgb>& colours, bool transparentIndex0);
