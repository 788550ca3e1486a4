// The picture a file manager shows for an animation file: its first frame
// that has pixels, the runs see-through, fitted into a square. A frame that
// fits is enlarged by the largest whole factor up to 8 that still fits,
// each pixel a block, so that pixel art stays sharp; a larger one is shrunk
// by a box filter until its longer side fills the square. Only that frame
// is decoded, and only once; memory holds a frame at most.
#pragma once

#include "Product.h"
#include "formats/ByteOutput.h"

#include <cstdint>
#include <string>

class TCheckedFile;

// The square's side in pixels: what file managers ask for (128 to 1024)
// and more, within a thumbnail's memory.
constexpr TRange ThumbnailSizes{1, 4096, 256};

// The thumbnail as PNG into `out`. A file whose frames are all empty gives
// one see-through pixel. Raises the failures of reading the file.
void WriteThumbnail(TCheckedFile& input, std::uint32_t size, TByteOutput& out);
// The same into a file: through a temporary name, replacing a file of its
// name whole; or, when that is an empty file, into it. A failure leaves the
// output as it was.
void WriteThumbnailFile(const std::string& input, std::uint32_t size, const std::string& output);
