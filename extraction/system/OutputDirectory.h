// Where the window writes, and tirvane-cli without -o.
#pragma once

#include <string>

// "C:\Windows\Desktop\WorkDir"; on a system without drive letters, drive C:
// is the user's home directory.
std::string OutputDirectory();

// Creates every missing directory on the path, the outermost first. One that
// cannot be made is not reported here: creating the first file in it fails.
void EnsureOutputDirectory(const std::string& path);
