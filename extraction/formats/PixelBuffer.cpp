/*
 * Holds the memory behind a frame's pixels and draws one frame onto a larger canvas. Resize grows
 * the blocks only when a frame needs more than any since the last release, so a run of frames
 * reuses them. Pixel bytes stay uninitialised or stale until they are written; only the row
 * padding is cleared.
 */
#include "PixelBuffer.h"

#include "Failures.h"
#include "system/LargePages.h"

#include <cstring>
#include <new>

namespace {

constexpr std::uint64_t MostPixelBytes = 2'147'483'647;

// From this size on, a frame's page faults cost more than decoding it.
constexpr std::size_t LargeBufferBytes = 8 << 20;

// Grows a block to at least size bytes; its old bytes are not kept.
void Reserve(std::unique_ptr<std::uint8_t[]>& block, std::size_t& capacity, std::size_t size)
{
    if (size <= capacity) return;
    // The old block goes first, so that the two never take memory together. The capacity is zeroed
    // with it, so that after a failed allocation the next call does not take the missing block for
    // a large one.
    block.reset();
    capacity = 0;
    OutOfMemoryTold([&] { block.reset(new std::uint8_t[size]); });
    capacity = size;
    if (size >= LargeBufferBytes) PreferLargePages(block.get(), size);
}

}

// Rounds up to a multiple of 4: a width of 5 gives 15 + 3 = 18, cut to 16, while a width of 4
// stays at 12.
std::uint32_t RowStride(std::uint32_t width) { return (3u * width + 3u) & ~3u; }

void TPixelBuffer::RequireInRange(std::uint64_t pixelCount)
{
    if (pixelCount * sizeof(TPixel) > MostPixelBytes) throw ERangeError();
}

void RequireScaledInRange(const char* what, std::uint32_t width, std::uint32_t height, std::uint32_t scale)
{
    const std::uint64_t scaledWidth = std::uint64_t{width} * scale, scaledHeight = std::uint64_t{height} * scale;
    if (scaledWidth * scaledHeight * sizeof(TPixel) <= MostPixelBytes) return;
    throw Exception(std::string(what) + " scaled " + std::to_string(scale) + " times would be " +
                    std::to_string(scaledWidth) + " x " + std::to_string(scaledHeight) +
                    " pixels: more than 2 GB at 3 bytes a pixel");
}

void TPixelBuffer::Resize(std::uint16_t width, std::uint16_t height)
{
    const std::size_t stride = RowStride(width);
    // The extra byte is the one after the last row that may be overwritten; FileSize leaves it
    // out.
    Reserve(bytes_, capacity_, FileSizeFor(width, height) + 1);
    if (keepIndices_) Reserve(indices_, indicesCapacity_, std::size_t{width} * height);
    width_ = width;
    height_ = height;
    stride_ = stride;
    const std::size_t pixelBytes = 3u * width;
    if (stride == pixelBytes) return;
    for (std::size_t row = 0; row < height; ++row) std::memset(Row(row) + pixelBytes, 0, stride - pixelBytes);
}

void TPixelBuffer::Release()
{
    // The assignment below resets the flag too, and the next Resize would then make no indices.
    const bool keepIndices = keepIndices_;
    *this = TPixelBuffer();
    keepIndices_ = keepIndices;
}

void DrawOnCanvas(const TPixelBuffer& frame, std::uint32_t x, std::uint32_t y, TPixelBuffer& canvas)
{
    const bool indices = canvas.IndexRow(0) != nullptr;
    for (std::size_t row = 0; row < canvas.Height(); ++row) {
        std::memset(canvas.Row(row), 0, 3u * canvas.Width());
        if (indices) std::memset(canvas.IndexRow(row), 0, canvas.Width());
    }
    if (frame.Count() == 0) return;
    for (std::size_t row = 0; row < frame.Height(); ++row) {
        // Nothing is clipped: x plus the frame's width and y plus its height must stay within the
        // canvas. Rows are copied singly, as the two strides may differ.
        std::memcpy(canvas.Row(y + row) + 3u * x, frame.Row(row), 3u * frame.Width());
        if (indices && frame.IndexRow(0) != nullptr)
            std::memcpy(canvas.IndexRow(y + row) + x, frame.IndexRow(row), frame.Width());
    }
}
