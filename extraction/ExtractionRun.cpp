#include "ExtractionRun.h"

#include "Failures.h"
#include "SpriteSheet.h"
#include "bam/AnimationFrames.h"
#include "bam/BamFile.h"
#include "bam/FrameSource.h"
#include "formats/AnimatedPngWriter.h"
#include "formats/BitmapWriter.h"
#include "formats/GifWriter.h"
#include "formats/PngWriter.h"
#include "system/OutputDirectory.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>
#include <thread>
#include <vector>

namespace {

// The picture's whole file: for a bitmap the frame's own buffer, for a PNG
// file `png`.
std::span<const std::uint8_t> EncodePicture(TPixelBuffer& pixels, const TRgbPalette& palette, const TProduct& product,
                                            std::vector<std::uint8_t>& png)
{
    if (product.Format == TPictureFormat::Bitmap) return EncodeBitmap(pixels);
    png = EncodeFramePng(pixels, palette, product.TransparentRuns);
    return png;
}

// The last part of a name with folders.
std::string LastPart(const std::string& name) { return name.substr(name.rfind('/') + 1); }

bool StopRequested(const TRunOptions& options) { return options.StopRequested && options.StopRequested(); }

// Whatever asked for the memory, its failure is the program's own message.
template <class TWork>
TRunOutcome OutOfMemoryTold(TWork work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

std::unique_ptr<TAnimationWriter> AnimationWriter(TPictureFormat format, const TAnimationCanvas& canvas,
                                                  TByteOutput& out)
{
    if (format == TPictureFormat::Gif) return std::make_unique<TGifWriter>(canvas, out);
    return std::make_unique<TAnimatedPngWriter>(canvas, out);
}

// Every frame, each 1/fps s, into the writer of the product's format; false
// when a stop came first.
bool WriteAnimation(TAnimationFrames& frames, const TRunOptions& options, TByteOutput& out)
{
    TAnimationCanvas canvas = frames.Canvas();
    canvas.TransparentIndex0 = options.Product.TransparentRuns;
    canvas.TicksPerSecond = options.Product.Fps;
    const std::unique_ptr<TAnimationWriter> writer = AnimationWriter(options.Product.Format, canvas, out);
    for (unsigned n = 1; n <= frames.Count(); ++n) {
        if (StopRequested(options)) return false;
        writer->Add(frames.Frame(n), 1);
    }
    writer->Finish();
    return true;
}

TRunOutcome ExtractFrames(TCheckedFile& input, const TBamHeader& header, const TBamPalette& palette, TPictureSink& sink,
                          const TRunOptions& options)
{
    const TProduct& product = options.Product;
    TRunOutcome outcome;
    TFrameSource frames(input, header, palette, product.Format != TPictureFormat::Bitmap, options.SpareProcessor,
                        options.FirstFrame);
    const TRgbPalette colours = RgbPalette(palette);
    std::vector<std::uint8_t> png;
    const unsigned last = std::min<unsigned>(options.LastFrame, header.FrameCount);
    for (unsigned frameNumber = options.FirstFrame; frameNumber <= last; ++frameNumber) {
        if (StopRequested(options)) {
            outcome.Stopped = true;
            break;
        }
        const auto bytes = EncodePicture(frames.Next(), colours, product, png);
        sink.Put({{FramePictureName(frameNumber, product.Format), bytes}});
        ++outcome.Pictures;
        if (options.PictureWritten) options.PictureWritten(bytes.size());
    }
    return outcome;
}

}

std::string FramePictureName(unsigned frameNumber, TPictureFormat format)
{
    return std::to_string(frameNumber) + FormatInfo(format).Extension;
}

TRunOutcome ExtractBamFrames(TCheckedFile& input, TPictureSink& sink, const TRunOptions& options)
{
    return OutOfMemoryTold([&] {
        if (options.FirstFrame > options.LastFrame) throw EUsage("first is after last");
        TBamHeader header;
        TBamPalette palette;
        ReadBamHeader(input, header, palette);
        if (options.FirstFrame > std::max(1u, unsigned{header.FrameCount}))
            throw EUsage("first is " + std::to_string(options.FirstFrame) + ", beyond the file's " +
                         std::to_string(header.FrameCount) + " frames");
        return ExtractFrames(input, header, palette, sink, options);
    });
}

TRunOutcome ExtractBamSheet(TCheckedFile& input, const std::string& name, TPictureSink& sink,
                            const TRunOptions& options)
{
    return OutOfMemoryTold([&] {
        const std::optional<TSpriteSheet> sheet =
            MakeSpriteSheet(input, LastPart(name), options.Product, [&] { return StopRequested(options); });
        if (!sheet) return TRunOutcome{0, true};
        const std::span atlas(reinterpret_cast<const std::uint8_t*>(sheet->Atlas.data()), sheet->Atlas.size());
        sink.Put({{name + ".png", sheet->Png}, {name + ".json", atlas}});
        if (options.PictureWritten) options.PictureWritten(sheet->Png.size() + sheet->Atlas.size());
        return TRunOutcome{1, false};
    });
}

TRunOutcome ExtractBamAnimation(TCheckedFile& input, const std::string& name, TPictureSink& sink,
                                const TRunOptions& options)
{
    return OutOfMemoryTold([&] {
        TAnimationFrames frames(input);
        const char* extension = FormatInfo(options.Product.Format).Extension;
        const std::optional<std::uint64_t> written =
            sink.Stream(name + extension, [&](TByteOutput& out) { return WriteAnimation(frames, options, out); });
        if (!written) return TRunOutcome{0, true};
        if (options.PictureWritten) options.PictureWritten(*written);
        return TRunOutcome{1, false};
    });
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

TRunOutcome ExtractBamSheet(const std::string& fileName, const std::string& outputDirectory, const std::string& name,
                            const TRunOptions& options)
{
    TFileSink sink(outputDirectory);
    TCheckedFile input = TCheckedFile::OpenForReading(fileName);
    const TRunOutcome outcome = ExtractBamSheet(input, name, sink, options);
    input.Close();
    return outcome;
}

TRunOutcome ExtractBamAnimation(const std::string& fileName, const std::string& outputDirectory,
                                const std::string& name, const TRunOptions& options)
{
    TFileSink sink(outputDirectory);
    TCheckedFile input = TCheckedFile::OpenForReading(fileName);
    const TRunOutcome outcome = ExtractBamAnimation(input, name, sink, options);
    input.Close();
    return outcome;
}

void ExtractBamFrames(const std::string& fileName)
{
    TRunOptions options;
    options.Product = CheckedProduct({});
    options.SpareProcessor = std::thread::hardware_concurrency() > 1;
    ExtractBamFrames(fileName, OutputDirectory(), options);
}
