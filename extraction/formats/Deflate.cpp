/*
 * Compresses a whole span in memory as a single zlib stream, its pieces gathered in a growing
 * vector that is complete only once Finish has run.
 */
#include "Deflate.h"

#include "Failures.h"

#include <new>

namespace {

class TGrowingOutput : public TByteOutput {
public:
    void Write(std::span<const std::uint8_t> bytes) override { Bytes.insert(Bytes.end(), bytes.begin(), bytes.end()); }
    std::vector<std::uint8_t> Bytes;
};

}

std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes)
{
    return OutOfMemoryTold([&] {
        TGrowingOutput out;
        TDeflateStream stream(out);
        stream.Write(bytes);
        stream.Finish();
        return std::move(out.Bytes);
    });
}
