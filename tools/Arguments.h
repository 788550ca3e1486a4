// The command line's arguments as paths, whole on every system: Windows
// hands narrow programs its arguments in the code page, which cannot hold
// every name, so there they are read in UTF-16.
#pragma once

#include <filesystem>
#include <vector>

// The arguments after the program's name.
std::vector<std::filesystem::path> Arguments(int argc, char** argv);
