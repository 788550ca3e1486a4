// The program's whole work: every frame of an animation file written as
// 1.bmp, 2.bmp, ... into the output directory.
#pragma once

#include "SpriteSheet.h"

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

// What each frame becomes: a 24-bit bitmap, or a PNG file whose runs may be
// see-through.
enum class TPictureFormat { Bitmap, Png, PngWithTransparentRuns };

// The picture of a frame: the directory, a delimiter, the frame number, and
// ".bmp" or ".png", proven to lie in the directory.
std::string PictureFileName(const std::string& directory, unsigned frameNumber,
                            TPictureFormat format = TPictureFormat::Bitmap);

// Told of each picture once it is in place, with its size in bytes.
using TPictureWritten = std::function<void(std::uint64_t bytes)>;

// How a run goes.
struct TRunOptions {
    TPictureFormat Format = TPictureFormat::Bitmap;
    TPictureWritten PictureWritten;
    // A processor that would otherwise be idle: the run may decode the next
    // large frame on it while the last one is written. Runs side by side
    // keep the processors busy already.
    bool SpareProcessor = false;
    // Asked before each frame: once it says so, the run ends there, with
    // every picture before it in place and no file half written.
    std::function<bool()> StopRequested;
};

struct TRunOutcome {
    std::size_t Pictures = 0;  // written and in place
    bool Stopped = false;      // ended early by a requested stop
};

// The first failure ends the run; pictures completed before it stay, and
// none is left half written. Each picture is written under a name of its own
// and renamed once complete, so runs into one directory never meet in a file.
TRunOutcome ExtractBamFrames(const std::string& fileName, const std::string& outputDirectory,
                             const TRunOptions& options = {});
// The animation as a sprite sheet, NAME.png, and its atlas, NAME.json, where
// NAME is sheetName; each written whole under a temporary name, the picture
// put in place first. A run that fails writes neither, and an earlier sheet
// of that name stays whole. Returns the bytes written.
std::uint64_t ExtractBamSheet(const std::string& fileName, const std::string& sheetName, const TSheetOptions& options);

// As the window program runs it: into the output directory, with a spare
// processor when there are two or more.
void ExtractBamFrames(const std::string& fileName);
