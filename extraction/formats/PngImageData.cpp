/*
 * Gathers the deflate stream's output in the caller's buffer and passes it on as one image data
 * chunk whenever the buffer is full.
 */
#include "PngImageData.h"

#include "PngChunks.h"

#include <algorithm>

TImageDataChunks::TImageDataChunks(TBufferedOutput& out, std::vector<std::uint8_t>& data, std::uint32_t* sequence)
    : out_(out), data_(data), sequence_(sequence)
{
    data_.clear();
}

void TImageDataChunks::Write(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        // Never 0, since a full buffer is flushed at once: with 1,048,000 bytes gathered, 1,000
        // new ones split into 576 and 424.
        const std::size_t part = std::min(bytes.size(), Most - data_.size());
        data_.insert(data_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(part));
        bytes = bytes.subspan(part);
        if (data_.size() == Most) Flush();
    }
}

void TImageDataChunks::Flush()
{
    if (data_.empty()) return;
    if (sequence_ == nullptr) {
        PutChunk(out_, "IDAT", {}, data_);
    } else {
        std::vector<std::uint8_t> number;
        PutBigEndian32(number, (*sequence_)++);
        PutChunk(out_, "fdAT", number, data_);
    }
    data_.clear();
    out_.Spill();
}
