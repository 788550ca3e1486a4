// Deflate in WebAssembly: the browser has no zlib to link, so the module is
// created with a deflate of its own, its setting "deflate" (pako's in
// tirvane.js, which writes zlib's bytes): deflate(onPiece) gives a stream whose push(bytes, last)
// hands each compressed piece to onPiece before it returns.
#include "Deflate.h"
#include "Failures.h"

#include <emscripten.h>

#include <vector>

namespace {

// What a failure of the deflate's JavaScript means: -1, memory that a typed
// array could not have (a RangeError); -2, a fault, such as a module made
// without its deflate.
constexpr int OutOfMemory = -1;

// The streams under way, by number; each gathers its pieces until taken.
// Returns its number, or -1 or -2.
// clang-format off
EM_JS(int, DeflateOpen, (), {
    if (!Module.tirvaneDeflateStreams) Module.tirvaneDeflateStreams = {next: 1};
    const streams = Module.tirvaneDeflateStreams;
    const id = streams.next++;
    const pieces = [];
    try {
        streams[id] = {pieces, stream: Module["deflate"]((piece) => pieces.push(piece))};
    } catch (e) {
        return e instanceof RangeError ? -1 : -2;
    }
    return id;
});

// Pushes the bytes; returns how many compressed bytes wait to be taken, or
// -1 or -2.
EM_JS(double, DeflatePush, (int id, const std::uint8_t* data, std::size_t length, bool last), {
    const held = Module.tirvaneDeflateStreams[id];
    try {
        held.stream.push(HEAPU8.subarray(data, data + length), last);
    } catch (e) {
        return e instanceof RangeError ? -1 : -2;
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

// Raises what a failed call of the deflate's JavaScript means.
void RaiseFailure(double failure)
{
    if (failure == OutOfMemory) throw EOutOfMemory();
    throw EProgramFault("the module's deflate failed: it was made without one, or its stream broke");
}

}

struct TDeflateStream::TState {
    TByteOutput* out = nullptr;
    int id = 0;  // none open
    std::vector<std::uint8_t> taken;

    void Push(std::span<const std::uint8_t> bytes, bool last)
    {
        const double waiting = DeflatePush(id, bytes.data(), bytes.size(), last);
        if (waiting < 0) RaiseFailure(waiting);
        if (waiting == 0) return;
        taken.resize(static_cast<std::size_t>(waiting));
        DeflateTake(id, taken.data());
        out->Write(taken);
    }
};

TDeflateStream::TDeflateStream() : state_(std::make_unique<TState>()) {}

TDeflateStream::~TDeflateStream()
{
    if (state_->id > 0) DeflateClose(state_->id);
}

void TDeflateStream::Begin(TByteOutput& out)
{
    if (state_->id > 0) DeflateClose(state_->id);
    state_->out = &out;
    state_->id = DeflateOpen();
    if (state_->id < 0) RaiseFailure(state_->id);
}

void TDeflateStream::Write(std::span<const std::uint8_t> bytes) { state_->Push(bytes, false); }

void TDeflateStream::Finish() { state_->Push({}, true); }
