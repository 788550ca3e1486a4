// Paths and texts are UTF-8 everywhere in the program. std::filesystem would
// read a plain string in the Windows code page, so every conversion, to a
// path or to the system's wide strings, goes through these. And the one
// check that a picture's path, made of names from outside input, lies in
// its output folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

// The output folder joined with a relative path of an input's names ('/'
// between them), proven to lie inside it by the names alone; a path that
// does not is a fault of the program (EProgramFault), raised before
// anything is written there.
std::string PathInside(const std::string& outputFolder, std::string_view relative);
