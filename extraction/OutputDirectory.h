// Where the window writes, and tirvane-cli without -o.
#pragma once

#include <string>

// "C:\Windows\Desktop\WorkDir"; on a system without drive letters, drive C:
// is the user's home directory.
std::string OutputDirectory();
