#include "NameRules.h"

#include <algorithm>

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows opens a device for these, whatever follows a dot; also for COM0 to
// COM9 and LPT0 to LPT9, with the superscript digits too.
bool IsDeviceName(std::string_view name)
{
    std::string base(name.substr(0, name.find('.')));
    std::transform(base.begin(), base.end(), base.begin(), AsciiUpper);
    while (!base.empty() && base.back() == ' ') base.pop_back();  // ignored there as well
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    if (base.rfind("COM", 0) != 0 && base.rfind("LPT", 0) != 0) return false;
    const std::string_view number = std::string_view(base).substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\u00b9" || number == "\u00b2" ||
           number == "\u00b3";
}

bool IsWindowsName(std::string_view name)
{
    const auto refused = [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*\\").find(c) != std::string_view::npos;
    };
    return name.back() != '.' && name.back() != ' ' && std::none_of(name.begin(), name.end(), refused) &&
           !IsDeviceName(name);
}

// Of a letter below U+0800, as LowerCase gives them.
void AppendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else {
        text += static_cast<char>(0xc0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// The lower case of the letters whose case file systems fold most often:
// Latin, Greek and Cyrillic.
char32_t LowerCase(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7) || (c >= 0x391 && c <= 0x3ab && c != 0x3a2) ||
        (c >= 0x410 && c <= 0x42f))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40f) return c + 0x50;
    const bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14a && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17e);
    if ((evenUpper && c % 2 == 0) || (oddUpper && c % 2 == 1)) return c + 1;
    return c;
}

// The bytes of the UTF-8 sequence that starts with this byte; a stray
// continuation byte stands alone.
std::size_t SequenceLength(unsigned char first)
{
    if (first < 0xc0) return 1;
    if (first < 0xe0) return 2;
    return first < 0xf0 ? 3 : 4;
}

}

std::string FoldedCase(std::string_view text)
{
    std::string folded;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = SequenceLength(byte);
        if (i + length > text.size()) return folded.append(text.substr(i));  // cut short: as it is
        char32_t c = length == 1 ? byte : byte & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        const char32_t lower = LowerCase(c);
        if (lower == c)
            folded.append(text.substr(i, length));
        else
            AppendUtf8(folded, lower);
        i += length;
    }
    return folded;
}

bool IsUsableName(std::string_view name, TNameRules rules)
{
    if (name.empty() || name == "." || name == "..") return false;
    return rules == TNameRules::Posix || IsWindowsName(name);
}

bool AllNamesUsable(std::string_view path, TNameRules rules)
{
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (!IsUsableName(path.substr(start, end - start), rules)) return false;
        if (end == path.size()) return true;
        start = end + 1;
    }
}

std::size_t NameLength(std::string_view name, TNameRules rules)
{
    if (rules == TNameRules::Posix) return name.size();
    // A UTF-16 code unit for each sequence, two beyond U+FFFF.
    std::size_t units = 0;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xc0) != 0x80) ++units;
        if (byte >= 0xf0) ++units;
    }
    return units;
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = SequenceLength(byte);
        if ((length == 1 && byte >= 0x80) || byte == 0xc0 || byte == 0xc1 || byte > 0xf4 || i + length > text.size())
            return false;
        // The second byte's range rules out overlong forms, surrogates and what lies beyond U+10FFFF.
        const unsigned least = byte == 0xe0 ? 0xa0 : byte == 0xf0 ? 0x90 : 0x80;
        const unsigned most = byte == 0xed ? 0x9f : byte == 0xf4 ? 0x8f : 0xbf;
        const auto second = static_cast<unsigned char>(length > 1 ? text[i + 1] : 0);
        if (length > 1 && (second < least || second > most)) return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
        i += length;
    }
    return true;
}
