// The program's whole work: every frame of an animation file written as
// 1.bmp, 2.bmp, ... into the output directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// "C:\Windows\Desktop\WorkDir"; on a system without drive letters, drive C:
// is the user's home directory.
std::string OutputDirectory();

// Creates every missing directory on the path, the outermost first. One that
// cannot be made is not reported here: creating the first bitmap in it fails.
void EnsureOutputDirectory(const std::string& path);

// The bitmap of a frame: the directory, a delimiter, the frame number, ".bmp".
std::string BitmapFileName(const std::string& directory, unsigned frameNumber);

// Told of each bitmap once it is in place, with its size in bytes.
using TBitmapWritten = std::function<void(std::uint64_t bytes)>;

// Returns the number of bitmaps written. The first failure ends the run;
// bitmaps completed before it stay, and no bitmap is left half written.
std::size_t ExtractBamFrames(const std::string& fileName, const std::string& outputDirectory,
                             const TBitmapWritten& bitmapWritten = {});
void ExtractBamFrames(const std::string& fileName);
