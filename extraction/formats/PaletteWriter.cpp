/*
 * Turns the same 256 colours into four palette formats, three of them text and one binary. Each
 * writer gathers its whole content in memory and hands it to the output in a single write. Entries
 * keep their order, so a colour's position is its index.
 */
#include "PaletteWriter.h"

namespace {

// A number right-aligned in three places, as GIMP writes its columns.
std::string Padded(unsigned value)
{
    const std::string digits = std::to_string(value);
    // The value must be below 1000, or the count of spaces would wrap round; colour bytes reach
    // 255 at most. 7 gets two spaces before it, 42 one.
    return std::string(3 - digits.size(), ' ') + digits;
}

std::string Hex(unsigned value)
{
    static constexpr char Digits[] = "0123456789abcdef";
    // High digit first, for values up to 255: 200 is 12 and 8, so "c8".
    return {Digits[value >> 4], Digits[value & 15]};
}

void WriteText(const std::string& text, TByteOutput& out)
{
    out.Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}

void WriteGimpPalette(const TRgbPalette& colours, const std::string& name, TByteOutput& out)
{
    // A line break in a name would start a line of colours of its own.
    std::string oneLine = name;
    // The cast keeps the bytes of UTF-8 letters, which a signed char would make negative and so
    // less than 0x20.
    for (char& c : oneLine)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    std::string text = "GIMP Palette\nName: " + oneLine + "\nColumns: 16\n#\n";
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const TRgb& c = colours[i];
        text += Padded(c[0]) + " " + Padded(c[1]) + " " + Padded(c[2]) + "\tIndex " + std::to_string(i) + "\n";
    }
    WriteText(text, out);
}

void WriteActPalette(const TRgbPalette& colours, TByteOutput& out)
{
    std::vector<std::uint8_t> bytes;
    // 256 colours of 3 bytes are 768, and the two 16-bit numbers add 4.
    bytes.reserve(772);
    for (const TRgb& colour : colours) bytes.insert(bytes.end(), colour.begin(), colour.end());
    const std::uint8_t count[] = {0x01, 0x00}, transparent[] = {0x00, 0x00};  // 256, and index 0
    bytes.insert(bytes.end(), std::begin(count), std::end(count));
    bytes.insert(bytes.end(), std::begin(transparent), std::end(transparent));
    out.Write(bytes);
}

void WriteJascPalette(const TRgbPalette& colours, TByteOutput& out)
{
    std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
    for (const TRgb& c : colours)
        text += std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + "\r\n";
    WriteText(text, out);
}

void WriteHexPalette(const TRgbPalette& colours, TByteOutput& out)
{
    std::string text;
    // Red, green and blue of 200, 0, 15 give the line "c8000f".
    for (const TRgb& c : colours) text += Hex(c[0]) + Hex(c[1]) + Hex(c[2]) + "\n";
    WriteText(text, out);
}
