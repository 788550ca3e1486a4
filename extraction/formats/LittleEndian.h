// Numbers in the animation file and in the bitmap are little-endian, whatever
// the machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::uint16_t LittleEndian16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint32_t LittleEndian32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Puts numbers one after another into a fixed block of bytes.
class TLittleEndianWriter {
public:
    explicit TLittleEndianWriter(std::uint8_t* bytes) : next_(bytes) {}

    void Put16(std::uint16_t value)
    {
        *next_++ = static_cast<std::uint8_t>(value);
        *next_++ = static_cast<std::uint8_t>(value >> 8);
    }
    void Put32(std::uint32_t value)
    {
        Put16(static_cast<std::uint16_t>(value));
        Put16(static_cast<std::uint16_t>(value >> 16));
    }

private:
    std::uint8_t* next_;
};

// Appends numbers to growing bytes.
inline void PutLittleEndian16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    PutLittleEndian16(out, value & 0xFFFF);
    PutLittleEndian16(out, value >> 16);
}
