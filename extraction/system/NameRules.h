// The names a file system takes, and the names it takes for one. Names of
// pictures' folders come from outside input, archives as often as not.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Which names a folder or file may have: any but "", "." and ".." on POSIX
// systems; on Windows also none that it refuses or changes (reserved device
// names, a trailing dot or space, <>:"|?*\ and control characters). The web
// module keeps to Windows', where its ZIPs are unpacked.
enum class TNameRules { Posix, Windows };
#ifdef _WIN32
constexpr TNameRules NativeNameRules = TNameRules::Windows;
#else
constexpr TNameRules NativeNameRules = TNameRules::Posix;
#endif

bool IsUsableName(std::string_view name, TNameRules rules);
// Every name of a relative path, '/' between names.
bool AllNamesUsable(std::string_view path, TNameRules rules);

// The longest name a file system takes: 255 bytes on POSIX systems, 255
// UTF-16 code units on Windows.
constexpr std::size_t MostNameLength = 255;
// The length of a name as the rules count it.
std::size_t NameLength(std::string_view name, TNameRules rules);

// Whether the text is well-formed UTF-8: every name a program writes into a
// file for others to read (an atlas naming its picture) must be.
bool IsUtf8(std::string_view text);

// Two names that a case-folding file system takes for one are equal here.
std::string FoldedCase(std::string_view text);
