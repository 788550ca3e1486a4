// The program's whole work: every frame of an animation file as a picture,
// 1.bmp, 2.bmp, ... (or .png), or all of them in one sprite sheet, handed to
// a sink.
#pragma once

#include "PictureSink.h"
#include "Product.h"
#include "system/CheckedFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The name of frame n's picture: "1.bmp", "2.png", ...
std::string FramePictureName(unsigned frameNumber, TPictureFormat format);

// Told of each picture (or sheet) once the sink has it, with its size in bytes.
using TPictureWritten = std::function<void(std::uint64_t bytes)>;

// How a run goes.
struct TRunOptions {
    TProduct Product;  // frames or a sheet
    TPictureWritten PictureWritten;
    // A processor that would otherwise be idle: the run may decode the next
    // large frame on it while the last one is written. Runs side by side
    // keep the processors busy already.
    bool SpareProcessor = false;
    // Asked before each frame: once it says so, the run ends there, with
    // every picture before it in place and no file half written. A sheet or
    // an animation then leaves nothing.
    std::function<bool()> StopRequested;
    // Only these frames, as one picture of a file is downloaded from a page.
    unsigned FirstFrame = 1;
    unsigned LastFrame = 65535;
};

struct TRunOutcome {
    std::size_t Pictures = 0;  // handed to the sink
    bool Stopped = false;      // ended early by a requested stop
};

// Each frame's picture, decoded in full before it goes to the sink. The
// first failure ends the run; pictures handed over before it stay. Every run
// raises EOutOfMemory when memory runs out, whatever asked for it. A first
// frame after the last, or beyond the file's frames, is refused with EUsage.
TRunOutcome ExtractBamFrames(TCheckedFile& input, TPictureSink& sink, const TRunOptions& options = {});

// The animation as a sprite sheet, NAME.png, and its atlas, NAME.json, both
// handed over at once; NAME may lie in folders ('/' between names), and the
// atlas names its last part. A run that fails or is stopped hands over
// neither.
TRunOutcome ExtractBamSheet(TCheckedFile& input, const std::string& name, TPictureSink& sink,
                            const TRunOptions& options);

// The animation as one picture, NAME.gif or NAME.png (animated), in the
// product's format, rate and see-through choice; NAME may lie in folders. It
// is written as its frames are decoded. A run that fails or is stopped hands
// over nothing: a part would look complete.
TRunOutcome ExtractBamAnimation(TCheckedFile& input, const std::string& name, TPictureSink& sink,
                                const TRunOptions& options);

// The same from a file into a directory, made first, even when the file then
// turns out unreadable.
TRunOutcome ExtractBamFrames(const std::string& fileName, const std::string& outputDirectory,
                             const TRunOptions& options = {});
TRunOutcome ExtractBamSheet(const std::string& fileName, const std::string& outputDirectory, const std::string& name,
                            const TRunOptions& options);
TRunOutcome ExtractBamAnimation(const std::string& fileName, const std::string& outputDirectory,
                                const std::string& name, const TRunOptions& options);

// As the window program runs it: bitmaps into the output directory, with a
// spare processor when there are two or more.
void ExtractBamFrames(const std::string& fileName);
