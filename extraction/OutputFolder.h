// The folder a run writes into, as a front end names it.
#pragma once

#include <string>

// Where the window writes, and tirvane-cli without -o:
// "C:\Windows\Desktop\WorkDir"; on a system without drive letters, drive C:
// is the user's home directory.
std::string OutputDirectory();

// A folder the user named, made absolute, so that every directory on its
// path can be created.
std::string AbsoluteFolder(const std::string& path);
