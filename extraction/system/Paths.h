// Paths and texts are UTF-8 everywhere in the program. std::filesystem would
// read a plain string in the Windows code page, so every conversion, to a
// path or to the system's wide strings, goes through these.
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// With '/' between its names on every system, as a layout takes a path.
inline std::string GenericUtf8(const std::filesystem::path& path)
{
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}
