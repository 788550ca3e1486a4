// Deflate, the seam to the library the platform already has for it: zlib
// (DeflateZlib.cpp), or in WebAssembly the deflate the module is created with
// (DeflateWeb.cpp). Raises EOutOfMemory when it cannot get its memory.
#pragma once

#include "ByteOutput.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A zlib stream made as its bytes come, each compressed piece handed to
// `out` at once.
class TDeflateStream {
public:
    explicit TDeflateStream(TByteOutput& out);
    ~TDeflateStream();
    TDeflateStream(const TDeflateStream&) = delete;
    TDeflateStream& operator=(const TDeflateStream&) = delete;

    void Write(std::span<const std::uint8_t> bytes);
    // Ends the stream; nothing is written after it.
    void Finish();

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
