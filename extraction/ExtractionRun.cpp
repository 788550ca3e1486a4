#include "ExtractionRun.h"

#include "Failures.h"
#include "bam/AnimationFrames.h"
#include "bam/BamFile.h"
#include "bam/FrameSource.h"
#include "formats/AnimatedPngWriter.h"
#include "formats/AsepriteWriter.h"
#include "formats/BitmapWriter.h"
#include "formats/FramePng.h"
#include "formats/GifWriter.h"
#include "formats/PaletteWriter.h"
#include "sheet/SpriteSheet.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>
#include <vector>

namespace {

// The picture's whole file: for a bitmap the frame's own buffer, or its
// rows scaled as they are written; a PNG file written as it is made.
TPicture EncodePicture(std::string name, TPixelBuffer& pixels, const TRgbPalette& palette, const TProduct& product,
                       TPngWriter& png)
{
    switch (product.Format) {
    case TPictureFormat::Bitmap:
        if (product.Scale == 1) return {std::move(name), EncodeBitmap(pixels)};
        return {std::move(name), [&pixels, &product](TByteOutput& out) {
                    WriteScaledBitmap(pixels, product.Scale, out);
                    return true;
                }};
    case TPictureFormat::Png:
        return {std::move(name), [&pixels, &palette, &product, &png](TByteOutput& out) {
                    WriteFramePng(pixels, palette, product.TransparentRuns, product.Scale, png, out);
                    return true;
                }};
    case TPictureFormat::Gif:
    case TPictureFormat::AnimatedPng:
    case TPictureFormat::Aseprite: break;
    }
    throw EProgramFault("frames of an animated format");
}

// The last part of a name with folders.
std::string LastPart(const std::string& name) { return name.substr(name.rfind('/') + 1); }

void WritePalette(TPaletteFormat format, const TRgbPalette& colours, const std::string& name, TByteOutput& out)
{
    switch (format) {
    case TPaletteFormat::Gpl: return WriteGimpPalette(colours, name, out);
    case TPaletteFormat::Act: return WriteActPalette(colours, out);
    case TPaletteFormat::Pal: return WriteJascPalette(colours, out);
    case TPaletteFormat::Hex: return WriteHexPalette(colours, out);
    }
}

// The palettes the product asks for, PATH.gpl and so on, named after the
// last part of PATH: they go in place with the pictures beside them.
std::vector<TPicture> PalettePictures(const TRgbPalette& colours, const std::string& path, const TProduct& product)
{
    std::vector<TPicture> pictures;
    for (const TPaletteFormat format : product.Palettes)
        pictures.emplace_back(path + PaletteInfo(format).Extension,
                              [colours, format, name = LastPart(path)](TByteOutput& out) {
                                  WritePalette(format, colours, name, out);
                                  return true;
                              });
    return pictures;
}

// The sheets, each drawn as it is written, its size kept in `sizes`, then
// their atlases: NAME.png and NAME.json, or as the atlas's format names it;
// of several sheets, NAME-0.png, ... (the entry's dash before the number)
// and the atlas of each (NAME-0.json, ...) or of all (NAME.tres, NAME.atlas).
std::vector<TPicture> SheetPictures(TSpriteSheet& sheet, const TInputFile& entry, const TProduct& product,
                                    std::vector<std::size_t>& sizes)
{
    const std::size_t count = sheet.Count();
    const TAtlasInfo& atlas = AtlasInfo(product.Atlas);
    std::vector<TPicture> pictures;
    pictures.reserve(2 * count);
    for (std::size_t k = 0; k < count; ++k) {
        pictures.emplace_back(SheetName(entry.picture, k, count, entry.sheetDash) +
                                  FormatInfo(product.Format).Extension,
                              [&sheet, &sizes, k](TByteOutput& out) {
                                  const std::optional<std::size_t> size = sheet.WritePng(k, out);
                                  if (size) sizes[k] = *size;
                                  return size.has_value();
                              });
    }
    const auto write = [&sheet, format = product.Atlas](std::size_t k) {
        return [&sheet, format, k](TByteOutput& out) {
            WriteAtlas(format, sheet.Atlas(), out, k);
            return true;
        };
    };
    switch (atlas.Sheets) {
    case TSheetsInAtlas::OneASheet:
        for (std::size_t k = 0; k < count; ++k)
            pictures.emplace_back(SheetName(entry.picture, k, count, entry.sheetDash) + atlas.Extension, write(k));
        break;
    case TSheetsInAtlas::All:
    case TSheetsInAtlas::One: pictures.emplace_back(entry.picture + atlas.Extension, write(0)); break;
    }
    for (TPicture& palette : PalettePictures(sheet.Colours(), entry.picture, product))
        pictures.push_back(std::move(palette));
    return pictures;
}

bool StopRequested(const TRunOptions& options) { return options.StopRequested && options.StopRequested(); }

// A run from the file into the directory, which is made first, so that it
// is there even when the file turns out unreadable.
template <class TRun>
TRunOutcome OnFile(const std::string& fileName, const std::string& directory, TRun run)
{
    TFileSink sink(directory);
    TCheckedFile input = TCheckedFile::OpenForReading(fileName);
    const TRunOutcome outcome = run(input, sink);
    input.Close();
    return outcome;
}

// `name`, the animation's, is the Aseprite file's tag's.
std::unique_ptr<TAnimationWriter> AnimationWriter(TPictureFormat format, const TAnimationCanvas& canvas,
                                                  const std::string& name, TByteOutput& out)
{
    switch (format) {
    case TPictureFormat::Gif: return std::make_unique<TGifWriter>(canvas, out);
    case TPictureFormat::AnimatedPng: return std::make_unique<TAnimatedPngWriter>(canvas, out);
    case TPictureFormat::Aseprite: return std::make_unique<TAsepriteWriter>(canvas, name, out);
    case TPictureFormat::Bitmap:
    case TPictureFormat::Png: break;
    }
    throw EProgramFault("an animation of a still format");
}

// Every frame, each 1/fps s, into the writer of the product's format; false
// when a stop came first. `name` is the animation's, as its picture's.
bool WriteAnimation(TAnimationFrames& frames, const std::string& name, const TRunOptions& options, TByteOutput& out)
{
    TAnimationCanvas canvas = frames.Canvas();
    canvas.TransparentIndex0 = options.Product.TransparentRuns;
    canvas.TicksPerSecond = options.Product.Fps;
    canvas.Scale = options.Product.Scale;
    RequireScaledInRange("the animation's canvas", canvas.Width, canvas.Height, canvas.Scale);
    const std::unique_ptr<TAnimationWriter> writer = AnimationWriter(options.Product.Format, canvas, name, out);
    for (unsigned n = 1; n <= frames.Count(); ++n) {
        if (StopRequested(options)) return false;
        writer->Add(frames.Frame(n), 1);
    }
    writer->Finish();
    return true;
}

// A picture's name in its folder, '/' between them.
std::string InFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

// Each frame, or each frame drawn where the animation shows it on a canvas
// of its own; the frame's own buffer stays as decoded.
class TFramePictures {
public:
    TFramePictures(TCheckedFile& input, const TBamHeader& header, const TBamPalette& palette, const TProduct& product)
        : product_(product), colours_(RgbPalette(palette))
    {
        if (!product.Canvas) return;
        canvas_ = CanvasOf(input, header);
        RequireScaledInRange("the animation's canvas", canvas_.Width, canvas_.Height, product.Scale);
        if (product.Format != TPictureFormat::Bitmap) canvasBuffer_.KeepIndices();
        canvasBuffer_.Resize(static_cast<std::uint16_t>(canvas_.Width), static_cast<std::uint16_t>(canvas_.Height));
    }

    // The picture of a frame, valid until the next.
    TPicture Encode(std::string name, TPixelBuffer& frame)
    {
        if (!product_.Canvas) {
            RequireScaledInRange("a frame", frame.Width(), frame.Height(), product_.Scale);
            return EncodePicture(std::move(name), frame, colours_, product_, png_);
        }
        const TRectangle place = PlaceOnCanvas(canvas_, frame.Width(), frame.Height());
        DrawOnCanvas(frame, place.X, place.Y, canvasBuffer_);
        return EncodePicture(std::move(name), canvasBuffer_, colours_, product_, png_);
    }

private:
    const TProduct& product_;
    const TRgbPalette colours_;
    TAnimationCanvas canvas_;
    TPixelBuffer canvasBuffer_;
    TPngWriter png_;
};

TRunOutcome WriteFrames(TCheckedFile& input, const TBamHeader& header, const TBamPalette& palette,
                        const std::string& folder, TPictureSink& sink, const TRunOptions& options)
{
    const TProduct& product = options.Product;
    TRunOutcome outcome;
    TFramePictures pictures(input, header, palette, product);
    TFrameSource frames(input, header, palette, product.Format != TPictureFormat::Bitmap, options.SpareProcessor,
                        options.FirstFrame);
    const unsigned last = std::min<unsigned>(options.LastFrame, header.FrameCount);
    for (unsigned frameNumber = options.FirstFrame; frameNumber <= last; ++frameNumber) {
        if (StopRequested(options)) {
            outcome.Stopped = true;
            break;
        }
        // A frame's picture is written whole once begun.
        const std::uint64_t size =
            sink.Put({pictures.Encode(InFolder(folder, FramePictureName(frameNumber, product.Format)), frames.Next())})
                .value();
        ++outcome.Pictures;
        if (options.PictureWritten) options.PictureWritten(size);
    }
    return outcome;
}

// The frames into the entry's folder, and the palettes after the last of
// them, named after the entry's picture.
TRunOutcome ExtractFrames(TCheckedFile& input, const TInputFile& entry, TPictureSink& sink, const TRunOptions& options)
{
    const std::string& folder = entry.folder;
    if (options.FirstFrame > options.LastFrame) throw EUsage("first is after last");
    sink.MakeFolder(folder);
    TBamHeader header;
    TBamPalette palette;
    ReadBamHeader(input, header, palette);
    if (options.FirstFrame > std::max(1u, unsigned{header.FrameCount}))
        throw EUsage("first is " + std::to_string(options.FirstFrame) + ", beyond the file's " +
                     std::to_string(header.FrameCount) + " frames");
    const TRunOutcome outcome = WriteFrames(input, header, palette, folder, sink, options);
    if (!outcome.Stopped && !options.Product.Palettes.empty())
        sink.Put(PalettePictures(RgbPalette(palette), InFolder(folder, LastPart(entry.picture)), options.Product));
    return outcome;
}

// The sheets and their atlases, all put in place or none; the atlas names
// the last part of the entry's picture.
TRunOutcome ExtractSheet(TCheckedFile& input, const TInputFile& entry, TPictureSink& sink, const TRunOptions& options)
{
    std::optional<TSpriteSheet> sheet = TSpriteSheet::Make(input, LastPart(entry.picture), entry.sheetDash,
                                                           options.Product, [&] { return StopRequested(options); });
    if (!sheet) return TRunOutcome{0, true};
    std::vector<std::size_t> sizes;
    std::optional<std::uint64_t> size;
    // Frames found alike by their hashes may differ when drawn: the sheets
    // are then planned anew with a place of their own, and all written again.
    do {
        sizes.assign(sheet->Count(), 0);
        size = sink.Put(SheetPictures(*sheet, entry, options.Product, sizes));
        if (!size && sheet->Stopped()) return TRunOutcome{0, true};
    } while (!size);
    // Each sheet told of, its atlases counted with the first.
    std::uint64_t atlases = *size;
    for (const std::size_t png : sizes) atlases -= png;
    for (std::size_t k = 0; k < sizes.size() && options.PictureWritten; ++k)
        options.PictureWritten(sizes[k] + (k == 0 ? atlases : 0));
    return TRunOutcome{sizes.size(), false};
}

// The animation, written as its frames are decoded, and its palettes, put in place together.
TRunOutcome ExtractAnimation(TCheckedFile& input, const std::string& name, TPictureSink& sink,
                             const TRunOptions& options)
{
    TAnimationFrames frames(input);
    const char* extension = FormatInfo(options.Product.Format).Extension;
    std::vector<TPicture> pictures{
        {name + extension, [&](TByteOutput& out) { return WriteAnimation(frames, LastPart(name), options, out); }}};
    for (TPicture& palette : PalettePictures(frames.Canvas().Colours, name, options.Product))
        pictures.push_back(std::move(palette));
    const std::optional<std::uint64_t> written = sink.Put(pictures);
    if (!written) return TRunOutcome{0, true};
    if (options.PictureWritten) options.PictureWritten(*written);
    return TRunOutcome{1, false};
}

}

std::string FramePictureName(unsigned frameNumber, TPictureFormat format)
{
    return std::to_string(frameNumber) + FormatInfo(format).Extension;
}

TRunOutcome ExtractBam(TCheckedFile& input, const TInputFile& entry, TPictureSink& sink, const TRunOptions& options)
{
    return OutOfMemoryTold([&] {
        switch (options.Product.Kind) {
        case TProductKind::Frames: return ExtractFrames(input, entry, sink, options);
        case TProductKind::Sheet: return ExtractSheet(input, entry, sink, options);
        case TProductKind::Animation: return ExtractAnimation(input, entry.picture, sink, options);
        }
        throw EProgramFault("a product without its run");
    });
}

void ExtractPalette(TCheckedFile& input, TPaletteFormat format, const std::string& name, TPictureSink& sink)
{
    OutOfMemoryTold([&] {
        TBamHeader header;
        TBamPalette palette;
        ReadBamHeader(input, header, palette);
        TProduct product;
        product.Palettes = {format};
        sink.Put(PalettePictures(RgbPalette(palette), name, product));
    });
}

TRunOutcome ExtractBam(const std::string& fileName, const std::string& outputFolder, const TInputFile& entry,
                       const TRunOptions& options)
{
    return OnFile(fileName, outputFolder,
                  [&](TCheckedFile& input, TPictureSink& sink) { return ExtractBam(input, entry, sink, options); });
}
