// A frame as a screen shows it: RGBA with the runs see-through, and scaled
// down by a whole step, decoded a row at a time, so that showing a frame of
// any size takes the memory of what is shown.
#pragma once

#include "system/CheckedFile.h"

#include <cstdint>
#include <vector>

struct TFramePreview {
    std::uint32_t Width = 1;   // ceil(frame width / Step), at least 1
    std::uint32_t Height = 1;  // ceil(frame height / Step), at least 1
    std::vector<std::uint8_t> Rgba;
};

// Every step-th pixel of every step-th row of frame n of the open animation
// file, from the first; a frame of no pixels is one see-through pixel.
// Raises the failures of decoding the frame, and EUsage for a frame past the
// file's last.
TFramePreview PreviewFrame(TCheckedFile& input, unsigned frameNumber, std::uint32_t step);
