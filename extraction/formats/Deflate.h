// Deflate, the seam to the library the platform already has for it: zlib
// (DeflateZlib.cpp), or in WebAssembly the deflate the module is created with
// (DeflateWeb.cpp). Raises EOutOfMemory when it cannot get its memory.
#pragma once

#include "ByteOutput.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Zlib streams, one after the other, each made as its bytes come and each
// compressed piece handed to its output at once. One object serves stream
// after stream with the same memory: had afresh for each of many small
// pictures, the system would hand it over page by page each time.
class TDeflateStream {
public:
    TDeflateStream();
    ~TDeflateStream();
    TDeflateStream(const TDeflateStream&) = delete;
    TDeflateStream& operator=(const TDeflateStream&) = delete;

    // A new stream into `out`, the last one left wherever it was.
    void Begin(TByteOutput& out);
    void Write(std::span<const std::uint8_t> bytes);
    // Ends the stream; nothing is written after it until the next Begin.
    void Finish();

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
