/*
 * Assembles the chunks of a PNG file and the headers it opens with. One form of PutChunk builds a
 * chunk wholly in a byte vector; the other sends large data through a buffered output and computes
 * the checksum over the separate parts. The header functions share the signature and IHDR and
 * differ in colour type, and the indexed one adds the palette and its transparency.
 */
#include "PngChunks.h"

#include <array>

namespace {

// CRC-32 as PNG and zlib define it, eight bytes at a time: tables of what a
// byte contributes k bytes before the end, so that a chunk of a MiB is
// checked in a fraction of its deflate's time.
std::uint32_t Crc32(std::uint32_t crc, std::span<const std::uint8_t> bytes)
{
    // Built once, at the first call, and shared by all later ones.
    static const auto tables = [] {
        std::array<std::array<std::uint32_t, 256>, 8> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        // Each table carries the one before it through one more zero byte.
        for (std::uint32_t n = 0; n < 256; ++n)
            for (std::size_t k = 1; k < 8; ++k) t[k][n] = t[0][t[k - 1][n] & 0xFF] ^ (t[k - 1][n] >> 8);
        return t;
    }();
    // Inverting here and at the end lets a result be passed back in: Crc32(Crc32(0, a), b) is the
    // checksum of a followed by b.
    crc = ~crc;
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; left -= 8, p += 8) {
        // Put together by shifts, so the machine's byte order does not matter. The running
        // checksum mixes into the first four bytes only.
        const std::uint32_t low = crc ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                         std::uint32_t{p[3]} << 24);
        // The first byte has seven more after it in the block and so takes table 7, the last takes
        // table 0.
        crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^
              tables[4][low >> 24] ^ tables[3][p[4]] ^ tables[2][p[5]] ^ tables[1][p[6]] ^ tables[0][p[7]];
    }
    // The 0 to 7 bytes left over: 20 bytes are two blocks and four single steps.
    for (; left > 0; --left, ++p) crc = tables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The type must be four characters; its length is not checked here.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data)
{
    // The length counts the data alone, without type or checksum.
    PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    // An offset and not a pointer, as the inserts may move the vector's memory. It lies after the
    // length, which the checksum leaves out.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian32(out, Crc32(0, std::span(out).subspan(start)));
}

void PutChunk(TBufferedOutput& out, std::string_view type, std::span<const std::uint8_t> prefix,
              std::span<const std::uint8_t> data)
{
    PutBigEndian32(out.Bytes(), static_cast<std::uint32_t>(prefix.size() + data.size()));
    const auto typeBytes = std::span(reinterpret_cast<const std::uint8_t*>(type.data()), type.size());
    out.Bytes().insert(out.Bytes().end(), typeBytes.begin(), typeBytes.end());
    out.Bytes().insert(out.Bytes().end(), prefix.begin(), prefix.end());
    out.Pass(data);
    // Chained over the three parts, which never lie together in memory, in the order they were
    // written.
    PutBigEndian32(out.Bytes(), Crc32(Crc32(Crc32(0, typeBytes), prefix), data));
}

namespace {

enum class TColourType : std::uint8_t { Indexed = 3, Rgba = 6 };

void PutSignatureAndHeader(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height, TColourType type)
{
    out.insert(out.end(), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    std::vector<std::uint8_t> header;
    PutBigEndian32(header, width);
    PutBigEndian32(header, height);
    // 8 bits a sample, deflate, no filter choice, no interlace
    header.insert(header.end(), {8, static_cast<std::uint8_t>(type), 0, 0, 0});
    PutChunk(out, "IHDR", header);
}

}

void PutPngHeader(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height,
                  const std::vector<TRgb>& colours, bool transparentIndex0)
{
    PutSignatureAndHeader(out, width, height, TColourType::Indexed);
    std::vector<std::uint8_t> entries;
    for (const auto& colour : colours) entries.insert(entries.end(), colour.begin(), colour.end());
    PutChunk(out, "PLTE", entries);
    const std::uint8_t seeThrough[] = {0};  // index 0 alone; the entries after it stay opaque
    // PNG wants tRNS after PLTE and before the image data.
    if (transparentIndex0) PutChunk(out, "tRNS", seeThrough);
}

void PutRgbaPngHeader(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height)
{
    PutSignatureAndHeader(out, width, height, TColourType::Rgba);
}
