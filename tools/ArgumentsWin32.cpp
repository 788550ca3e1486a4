/*
 * Splits the process's own UTF-16 command line, leaving main's arguments unused, and answers a
 * failed split with an empty list.
 */
#include "Arguments.h"

#include <algorithm>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>

std::vector<std::filesystem::path> Arguments(int, char**)
{
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr) return {};
    // The paths copy the words, whose block is freed next.
    std::vector<std::filesystem::path> arguments(words + std::min(count, 1), words + count);
    ::LocalFree(words);
    return arguments;
}
