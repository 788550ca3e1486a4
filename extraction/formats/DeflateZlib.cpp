// Deflate from zlib: libspng's own on Linux, Debian's mingw-w64 build on Windows.
#include "Deflate.h"
#include "Failures.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace {

// Fast, as the frames' PNG files are made: most of the size is gained at level 1.
constexpr int Level = 1;

}

struct TDeflateStream::TState {
    ~TState()
    {
        if (open) deflateEnd(&stream);
    }
    // Compresses what zlib holds, handing on each full piece.
    void Run(int flush)
    {
        int result = Z_OK;
        do {
            stream.next_out = piece.data();
            stream.avail_out = static_cast<uInt>(piece.size());
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) throw EProgramFault("zlib's deflate refused its stream");
            const std::size_t made = piece.size() - stream.avail_out;
            if (made > 0) out->Write(std::span(piece.data(), made));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }

    TByteOutput* out = nullptr;
    z_stream stream{};
    bool open = false;  // deflateInit'ed
    std::array<std::uint8_t, 64 * 1024> piece{};
};

TDeflateStream::TDeflateStream() : state_(std::make_unique<TState>()) {}

TDeflateStream::~TDeflateStream() = default;

void TDeflateStream::Begin(TByteOutput& out)
{
    state_->out = &out;
    if (state_->open) {
        if (deflateReset(&state_->stream) != Z_OK) throw EProgramFault("zlib would not reset its stream");
        return;
    }
    if (deflateInit(&state_->stream, Level) != Z_OK) throw EOutOfMemory();
    state_->open = true;
}

void TDeflateStream::Write(std::span<const std::uint8_t> bytes)
{
    // zlib counts in 32 bits: a larger span goes in parts.
    constexpr std::size_t Most = std::size_t{1} << 30;
    while (!bytes.empty()) {
        const std::size_t part = std::min(bytes.size(), Most);
        state_->stream.next_in = const_cast<Bytef*>(bytes.data());  // zlib's type, never written through
        state_->stream.avail_in = static_cast<uInt>(part);
        state_->Run(Z_NO_FLUSH);
        bytes = bytes.subspan(part);
    }
}

void TDeflateStream::Finish() { state_->Run(Z_FINISH); }
