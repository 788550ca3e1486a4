#include "FrameSource.h"

#include "FrameDecoder.h"

#include <exception>

namespace {

// Handing a frame from one thread to the other costs about as much as
// decoding ten thousand pixels: only a frame a few times larger gains from
// it, and smaller ones are decoded by the caller.
constexpr std::uint64_t LeastPixelsAhead = 32 * 1024;

// A frame whose bitmap is larger waits until the caller is done with the
// frame before, whose buffer is let go first: two such frames are never
// held at once, and a run needs one frame's bytes and a little more.
constexpr std::uint64_t MostBytesAhead = 2 << 20;

}

TFrameSource::TFrameSource(TCheckedFile& input, const TBamHeader& header, const TBamPalette& palette, bool keepIndices,
                           bool spareProcessor, unsigned firstFrame)
    : input_(input), header_(header), palette_(palette), spareProcessor_(spareProcessor), asked_(firstFrame - 1)
{
    if (keepIndices)
        for (TPixelBuffer& buffer : buffers_) buffer.KeepIndices();
}

TFrameSource::~TFrameSource()
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

TPixelBuffer& TFrameSource::Next()
{
    if (!thread_.joinable()) {
        const unsigned frame = asked_ + 1;
        const TBamFrameEntry entry = ReadFrameEntry(input_, header_, frame);
        if (!StartThread(frame, entry)) {
            asked_ = frame;
            DecodeFrame(input_, entry, palette_, buffers_[0]);
            return buffers_[0];
        }
    }
    std::unique_lock lock(mutex_);
    const unsigned frame = ++asked_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return decoded_ >= frame || failed_ == frame; });
    if (failed_ == frame) std::rethrow_exception(failure_);
    return buffers_[frame % 2];
}

// The input is read by one thread at a time: once the thread has started,
// at the first frame large enough to gain from it, it decodes every frame
// after it, small ones too.
bool TFrameSource::StartThread(unsigned frame, const TBamFrameEntry& entry)
{
    if (frame == header_.FrameCount || std::uint64_t{entry.Width} * entry.Height < LeastPixelsAhead || !spareProcessor_)
        return false;
    try {
        thread_ = std::thread(&TFrameSource::DecodeFrom, this, frame, entry);
        return true;
    } catch (const std::exception&) {
        // No thread to spare (system_error) or no memory for its start
        // (bad_alloc): the caller decodes each frame itself.
        return false;
    }
}

void TFrameSource::DecodeFrom(unsigned first, TBamFrameEntry entry)
{
    for (unsigned frame = first; frame <= header_.FrameCount; ++frame) {
        // Its buffer last held frame - 2, given back when frame - 1 was asked for.
        if (!WaitFor(frame - 1)) return;
        try {
            if (frame > first) entry = ReadFrameEntry(input_, header_, frame);
            if (TPixelBuffer::FileSizeFor(entry.Width, entry.Height) > MostBytesAhead) {
                if (!WaitFor(frame)) return;
                buffers_[(frame + 1) % 2].Release();
            }
            DecodeFrame(input_, entry, palette_, buffers_[frame % 2]);
            const std::lock_guard lock(mutex_);
            decoded_ = frame;
        } catch (...) {
            const std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            failed_ = frame;
        }
        changed_.notify_all();
        if (failure_) return;  // only this thread sets it
    }
}

bool TFrameSource::WaitFor(unsigned frameAsked)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return asked_ >= frameAsked || ending_; });
    return !ending_;
}
