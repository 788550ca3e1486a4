/*
 * Shrinks one frame to RGBA by picking pixels, not by averaging them. The header and palette are
 * read first, then the frame's entry, and the decoder hands its rows to a callback that drops or
 * copies each one.
 */
#include "Preview.h"

#include "Failures.h"
#include "bam/FrameDecoder.h"

#include <algorithm>

TFramePreview PreviewFrame(TCheckedFile& input, unsigned frameNumber, std::uint32_t step)
{
    TBamHeader header;
    TBamPalette palette;
    ReadBamHeader(input, header, palette);
    if (frameNumber > header.FrameCount)
        throw EUsage("frame " + std::to_string(frameNumber) + " is past the file's " +
                     std::to_string(header.FrameCount) + " frames");
    const TBamFrameEntry entry = ReadFrameEntry(input, header, frameNumber);
    TFramePreview preview;
    // Rounded up, since column 0 is taken too: width 5 at step 2 gives (5 + 1) / 2 = 3, for
    // columns 0, 2 and 4. The step divides here, so it must be at least 1.
    preview.Width = std::max<std::uint32_t>(1, (entry.Width + step - 1) / step);
    preview.Height = std::max<std::uint32_t>(1, (entry.Height + step - 1) / step);
    // Zeros are see-through black, which is what the one pixel of an empty frame keeps.
    preview.Rgba.assign(std::size_t{4} * preview.Width * preview.Height, 0);
    DecodeFrameByRows(input, entry, palette,
                      [&](std::uint32_t y, const std::uint8_t* pixels, const std::uint8_t* indices) {
                          if (y % step != 0) return;
                          std::uint8_t* out = preview.Rgba.data() + std::size_t{4} * preview.Width * (y / step);
                          for (std::uint32_t x = 0; x < entry.Width; x += step, out += 4) {
                              const std::uint8_t* pixel = pixels + 3u * x;  // blue, green, red
                              out[0] = pixel[2];
                              out[1] = pixel[1];
                              out[2] = pixel[0];
                              out[3] = indices[x] == 0 ? 0 : 255;
                          }
                      });
    return preview;
}
