// What a run makes. Every front end (the window, tirvane-cli, the web module)
// turns its user's choices into a TRequest and has it checked here, so that
// one combination is refused everywhere with one sentence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The choices as the user made them, unchecked; a choice not made is empty.
struct TRequest {
    bool Sheet = false;
    bool Listing = false;
    std::string Format;  // "bmp", "png", "gif" or "apng"
    bool Transparent = false;
    std::optional<double> Padding;
    std::optional<double> Fps;
};

enum class TProductKind { Frames, Sheet, Listing, Animation };
enum class TPictureFormat { Bitmap, Png, Gif, AnimatedPng };

// The choices checked, with the defaults filled in.
struct TProduct {
    TProductKind Kind = TProductKind::Frames;
    TPictureFormat Format = TPictureFormat::Bitmap;  // of each frame, or of the animation; a sheet is a PNG
    bool TransparentRuns = false;                    // index 0, the black of runs, see-through
    std::uint32_t Padding = 1;  // of a sheet: pixels between frames, so that filtering does not bleed
    std::uint32_t Fps = 10;     // of an animation: frames a second
};

// Raises EUsage, in tirvane-cli's words, for a combination that cannot be made.
TProduct CheckedProduct(const TRequest& request);
