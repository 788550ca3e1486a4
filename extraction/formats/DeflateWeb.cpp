// Deflate in WebAssembly: the browser has no zlib to link, so the module is
// created with a deflate of its own, its setting "deflate" (fflate's in
// tirvane.js): deflate(onPiece) gives a stream whose push(bytes, last)
// hands each compressed piece to onPiece before it returns.
#include "Deflate.h"
#include "Failures.h"

#include <emscripten.h>

#include <vector>

namespace {

// The streams under way, by number; each gathers its pieces until taken.
// clang-format off
EM_JS(int, DeflateOpen, (), {
    if (!Module.tirvaneDeflateStreams) Module.tirvaneDeflateStreams = {next: 1};
    const streams = Module.tirvaneDeflateStreams;
    const id = streams.next++;
    const pieces = [];
    try {
        streams[id] = {pieces, stream: Module["deflate"]((piece) => pieces.push(piece))};
    } catch (e) {
        return 0;
    }
    return id;
});

// Pushes the bytes; returns how many compressed bytes wait to be taken, or
// -1 when memory ran out.
EM_JS(double, DeflatePush, (int id, const std::uint8_t* data, std::size_t length, bool last), {
    const held = Module.tirvaneDeflateStreams[id];
    try {
        held.stream.push(HEAPU8.subarray(data, data + length), last);
    } catch (e) {
        return -1;
    }
    return held.pieces.reduce((sum, piece) => sum + piece.length, 0);
});

EM_JS(void, DeflateTake, (int id, std::uint8_t* to), {
    const held = Module.tirvaneDeflateStreams[id];
    for (const piece of held.pieces) {
        HEAPU8.set(piece, to);
        to += piece.length;
    }
    held.pieces.length = 0;
});

EM_JS(void, DeflateClose, (int id), {
    delete Module.tirvaneDeflateStreams[id];
});
// clang-format on

}

struct TDeflateStream::TState {
    TByteOutput* out;
    int id;
    std::vector<std::uint8_t> taken;

    void Push(std::span<const std::uint8_t> bytes, bool last)
    {
        const double waiting = DeflatePush(id, bytes.data(), bytes.size(), last);
        if (waiting < 0) throw EOutOfMemory();
        if (waiting == 0) return;
        taken.resize(static_cast<std::size_t>(waiting));
        DeflateTake(id, taken.data());
        out->Write(taken);
    }
};

TDeflateStream::TDeflateStream(TByteOutput& out) : state_(new TState{&out, DeflateOpen(), {}})
{
    if (state_->id == 0) throw EOutOfMemory();
}

TDeflateStream::~TDeflateStream() { DeflateClose(state_->id); }

void TDeflateStream::Write(std::span<const std::uint8_t> bytes) { state_->Push(bytes, false); }

void TDeflateStream::Finish() { state_->Push({}, true); }
