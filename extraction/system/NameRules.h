// The names a file system takes, and the names it takes for one. Names of
// pictures' folders come from outside input, archives as often as not.
#pragma once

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

// Two names that a case-folding file system takes for one are equal here.
std::string FoldedCase(std::string_view text);
