// A decoded frame as a PNG file: the same picture, upright, 8 bits a
// channel, lossless. Here its palette is chosen; PngWriter writes it. Its
// pixels are the frame's palette indices under a
// palette of the animation's colours, so that a pixel takes one byte before
// compression: index i is palette entry i, and index 0, which no palette
// pixel uses, is the black of runs. With transparent runs, index 0 alone is
// see-through; a palette pixel never is, even where its entry is black.
#pragma once

#include "ByteOutput.h"
#include "Palette.h"
#include "PixelBuffer.h"
#include "PngWriter.h"

#include <cstdint>

// The whole PNG file of a frame whose buffer kept its indices, written into
// `out` as it is made; returns its size. A frame of no pixels has no PNG
// form: it becomes one see-through pixel, so that the numbering stays whole.
// Each pixel is a block of scale x scale.
// The writer keeps its memory for the next frame's.
std::uint64_t WriteFramePng(const TPixelBuffer& buffer, const TRgbPalette& palette, bool transparentRuns,
                            std::uint32_t scale, TPngWriter& writer, TByteOutput& out);
