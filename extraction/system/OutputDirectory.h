// The output directory made, its name given by OutputFolder.h's
// OutputDirectory() on each platform.
#pragma once

#include <string>

// Creates every missing directory on the path, the outermost first. One that
// cannot be made is not reported here: creating the first file in it fails.
void EnsureOutputDirectory(const std::string& path);
