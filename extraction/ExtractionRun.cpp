#include "ExtractionRun.h"

#include "AnimatedPngWriter.h"
#include "BamFile.h"
#include "BitmapWriter.h"
#include "FrameSource.h"
#include "GifWriter.h"
#include "OutputDirectory.h"
#include "PngWriter.h"
#include "SpriteSheet.h"

#include <algorithm>
#include <span>
#include <thread>
#include <vector>

namespace {

// The picture's whole file: for a bitmap the frame's own buffer, for a PNG
// file `png`.
std::span<const std::uint8_t> EncodePicture(TPixelBuffer& pixels, const TBamPalette& palette, const TProduct& product,
                                            std::vector<std::uint8_t>& png)
{
    if (product.Format == TPictureFormat::Bitmap) return EncodeBitmap(pixels);
    png = EncodeFramePng(pixels, palette, product.TransparentRuns);
    return png;
}

// The last part of a name with folders.
std::string LastPart(const std::string& name) { return name.substr(name.rfind('/') + 1); }

}

std::string FramePictureName(unsigned frameNumber, TPictureFormat format)
{
    return std::to_string(frameNumber) + (format == TPictureFormat::Bitmap ? ".bmp" : ".png");
}

TRunOutcome ExtractBamFrames(TCheckedFile& input, TPictureSink& sink, const TRunOptions& options)
{
    TBamHeader header;
    TBamPalette palette;
    ReadBamHeader(input, header, palette);

    const TProduct& product = options.Product;
    TRunOutcome outcome;
    TFrameSource frames(input, header, palette, product.Format != TPictureFormat::Bitmap, options.SpareProcessor,
                        options.FirstFrame);
    std::vector<std::uint8_t> png;
    const unsigned last = std::min<unsigned>(options.LastFrame, header.FrameCount);
    for (unsigned frameNumber = options.FirstFrame; frameNumber <= last; ++frameNumber) {
        if (options.StopRequested && options.StopRequested()) {
            outcome.Stopped = true;
            break;
        }
        const auto bytes = EncodePicture(frames.Next(), palette, product, png);
        sink.Put({{FramePictureName(frameNumber, product.Format), bytes}});
        ++outcome.Pictures;
        if (options.PictureWritten) options.PictureWritten(bytes.size());
    }
    return outcome;
}

void ExtractBamSheet(TCheckedFile& input, const std::string& name, TPictureSink& sink, const TRunOptions& options)
{
    const TSpriteSheet sheet = MakeSpriteSheet(input, LastPart(name), options.Product);
    const std::span atlas(reinterpret_cast<const std::uint8_t*>(sheet.Atlas.data()), sheet.Atlas.size());
    sink.Put({{name + ".png", sheet.Png}, {name + ".json", atlas}});
    if (options.PictureWritten) options.PictureWritten(sheet.Png.size() + sheet.Atlas.size());
}

void ExtractBamAnimation(TCheckedFile& input, const std::string& name, TPictureSink& sink, const TRunOptions& options)
{
    const TProduct& product = options.Product;
    TAnimationFrames frames(input);
    std::vector<std::uint8_t> bytes;
    if (product.Format == TPictureFormat::Gif) {
        TGifWriter gif(frames.Width(), frames.Height(), frames.Palette(), product.TransparentRuns);
        for (unsigned n = 1; n <= frames.Count(); ++n) gif.Add(frames.Canvas(n), GifDelay(n - 1, product.Fps));
        bytes = gif.Finish();
    } else {
        TAnimatedPngWriter png(frames.Width(), frames.Height(), frames.Count(), frames.Palette(),
                               product.TransparentRuns, product.Fps);
        for (unsigned n = 1; n <= frames.Count(); ++n) png.Add(frames.Canvas(n));
        bytes = png.Finish();
    }
    sink.Put({{name + (product.Format == TPictureFormat::Gif ? ".gif" : ".png"), bytes}});
    if (options.PictureWritten) options.PictureWritten(bytes.size());
}

TRunOutcome ExtractBamFrames(const std::string& fileName, const std::string& outputDirectory,
                             const TRunOptions& options)
{
    TFileSink sink(outputDirectory);
    TCheckedFile input = TCheckedFile::OpenForReading(fileName);
    const TRunOutcome outcome = ExtractBamFrames(input, sink, options);
    input.Close();
    return outcome;
}

void ExtractBamSheet(const std::string& fileName, const std::string& outputDirectory, const std::string& name,
                     const TRunOptions& options)
{
    TFileSink sink(outputDirectory);
    TCheckedFile input = TCheckedFile::OpenForReading(fileName);
    ExtractBamSheet(input, name, sink, options);
    input.Close();
}

void ExtractBamAnimation(const std::string& fileName, const std::string& outputDirectory, const std::string& name,
                         const TRunOptions& options)
{
    TFileSink sink(outputDirectory);
    TCheckedFile input = TCheckedFile::OpenForReading(fileName);
    ExtractBamAnimation(input, name, sink, options);
    input.Close();
}

void ExtractBamFrames(const std::string& fileName)
{
    TRunOptions options;
    options.Product = CheckedProduct({});
    options.SpareProcessor = std::thread::hardware_concurrency() > 1;
    ExtractBamFrames(fileName, OutputDirectory(), options);
}
