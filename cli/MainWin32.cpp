// Windows hands over the command line in UTF-16; the program speaks UTF-8.
#include "CommandLine.h"
#include "Paths.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <io.h>

int wmain(int argc, wchar_t** argv)
{
    ::SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.push_back(Utf8(std::filesystem::path(argv[i])));
    return RunCommandLine(words, ::_isatty(::_fileno(stderr)) != 0);
}
