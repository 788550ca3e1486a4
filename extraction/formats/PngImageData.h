// A PNG's image data: the rows of a picture filtered, deflated and
// framed as IDAT chunks (or an animated PNG's fdAT), as the rows are made.
#pragma once

#include "ByteOutput.h"
#include "Deflate.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The rows of a picture as PNG's image data takes them, each behind its
// filter byte, 0: no filter, made a row at a time into a deflate stream and
// handed over in pieces of about TBufferedOutput::Piece bytes, gathered in
// `rows`: row(y, to) writes row y's `rowBytes` bytes. Finishes the stream.
template <class TRow>
void DeflateScanlines(TDeflateStream& deflate, std::size_t rowBytes, std::uint32_t height, TRow row,
                      std::vector<std::uint8_t>& rows)
{
    const std::size_t line = rowBytes + 1;
    rows.clear();
    for (std::uint32_t y = 0; y < height; ++y) {
        rows.resize(rows.size() + line);
        std::uint8_t* scanline = rows.data() + rows.size() - line;
        scanline[0] = 0;  // no filter: indices are no intensities, and filtering them makes nothing smaller
        row(y, scanline + 1);
        if (rows.size() >= TBufferedOutput::Piece) {
            deflate.Write(rows);
            rows.clear();
        }
    }
    deflate.Write(rows);
    deflate.Finish();
}

// Compressed image data as chunks of at most Most bytes: IDAT, or with a
// sequence number (an animated PNG's frame after the first) fdAT, each
// numbered. A chunk is gathered in `data`, the caller's, so that its memory
// serves picture after picture.
class TImageDataChunks : public TByteOutput {
public:
    static constexpr std::size_t Most = 1024 * 1024;

    TImageDataChunks(TBufferedOutput& out, std::vector<std::uint8_t>& data, std::uint32_t* sequence = nullptr);
    void Write(std::span<const std::uint8_t> bytes) override;
    // The data gathered so far as one chunk; to be called once the stream is finished.
    void Flush();

private:
    TBufferedOutput& out_;
    std::vector<std::uint8_t>& data_;
    std::uint32_t* sequence_;  // null for IDAT
};
