// The program's whole work: every frame of an animation file as a picture,
// 1.bmp, 2.bmp, ... (or .png), or all of them in one sprite sheet or one
// animation, handed to a sink.
#pragma once

#include "OutputNames.h"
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
    TProduct Product;  // frames, a sheet or an animation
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
    unsigned FirstFrame = FrameNumbers.Least;
    unsigned LastFrame = FrameNumbers.Most;
};

struct TRunOutcome {
    std::size_t Pictures = 0;  // handed to the sink
    bool Stopped = false;      // ended early by a requested stop
};

// Whichever product the options ask for, of one animation file named as
// NameOutputs named it: its frames into the entry's folder, or its sheet
// (PICTURE.png with its atlas PICTURE.json) or its animation (PICTURE.gif or
// PICTURE.png) at the entry's picture path. Every name the sink is given is
// relative to the output folder. Every run raises EOutOfMemory when memory
// runs out, whatever asked for it.
//
// Frames: each decoded in full before it goes to the sink. The first
// failure ends the run; pictures handed over before it stay. The folder is
// made before the file is read. A first frame after the last, or beyond the
// file's frames, is refused with EUsage.
// A sheet is handed over with its atlas at once, an animation is written
// as its frames are decoded; a run that fails or is stopped hands over
// neither: a part would look complete.
TRunOutcome ExtractBam(TCheckedFile& input, const TInputFile& entry, TPictureSink& sink, const TRunOptions& options);

// The file's palette in one format, NAME and its extension, into the sink:
// what a product's palettes are, beside the pictures, the file read no
// further than its colours.
void ExtractPalette(TCheckedFile& input, TPaletteFormat format, const std::string& name, TPictureSink& sink);

// The same from a file into the output folder, made first, even when the
// file then turns out unreadable: the window's order of steps. (A front end
// that would rather make no folder for a file it cannot open checks it
// first, as tirvane-cli does.)
TRunOutcome ExtractBam(const std::string& fileName, const std::string& outputFolder, const TInputFile& entry,
                       const TRunOptions& options);
