#include "ExtractionRun.h"

#include "BamFile.h"
#include "BitmapWriter.h"
#include "CheckedFile.h"
#include "Failures.h"
#include "FileServices.h"
#include "FrameSource.h"
#include "Layout.h"
#include "Paths.h"
#include "PngWriter.h"
#include "TemporaryFile.h"

#include <span>
#include <thread>
#include <vector>

namespace {

// Its parent first, so that the outermost missing directory is made first.
void EnsureDirectory(std::filesystem::path directory)
{
    if (!directory.has_filename()) directory = directory.parent_path();  // a trailing delimiter
    // A root, or a name with nothing above it.
    if (!directory.has_relative_path() || FileServices::DirectoryExists(Utf8(directory))) return;
    EnsureDirectory(directory.parent_path());
    FileServices::CreateDirectoryQuietly(Utf8(directory));
}

// The picture's whole file: for a bitmap the frame's own buffer, for a PNG
// file `png`.
std::span<const std::uint8_t> EncodePicture(TPixelBuffer& pixels, const TBamPalette& palette, TPictureFormat format,
                                            std::vector<std::uint8_t>& png)
{
    if (format == TPictureFormat::Bitmap) return EncodeBitmap(pixels);
    png = EncodeFramePng(pixels, palette, format == TPictureFormat::PngWithTransparentRuns);
    return png;
}

}

void EnsureOutputDirectory(const std::string& path)
{
    if (path.empty()) throw Exception("Das Verzeichnis kann nicht erstellt werden");
    EnsureDirectory(PathOf(path));
}

std::string PictureFileName(const std::string& directory, unsigned frameNumber, TPictureFormat format)
{
    const char* extension = format == TPictureFormat::Bitmap ? ".bmp" : ".png";
    return PathInside(directory, std::to_string(frameNumber) + extension);
}

TRunOutcome ExtractBamFrames(const std::string& fileName, const std::string& outputDirectory,
                             const TRunOptions& options)
{
    // The directory comes first, so it exists even when the file turns out unreadable.
    EnsureOutputDirectory(outputDirectory);
    TCheckedFile input = TCheckedFile::OpenForReading(fileName);
    TBamHeader header;
    TBamPalette palette;
    ReadBamHeader(input, header, palette);

    TRunOutcome outcome;
    {
        TFrameSource frames(input, header, palette, options.Format != TPictureFormat::Bitmap, options.SpareProcessor);
        std::vector<std::uint8_t> png;
        for (unsigned frameNumber = 1; frameNumber <= header.FrameCount; ++frameNumber) {
            if (options.StopRequested && options.StopRequested()) {
                outcome.Stopped = true;
                break;
            }
            // Decoded in full before its file exists: a bad frame replaces no bitmap.
            const auto bytes = EncodePicture(frames.Next(), palette, options.Format, png);
            WriteWholeFile(PictureFileName(outputDirectory, frameNumber, options.Format), bytes);
            ++outcome.Pictures;
            if (options.PictureWritten) options.PictureWritten(bytes.size());
        }
    }
    input.Close();
    return outcome;
}

std::uint64_t ExtractBamSheet(const std::string& fileName, const std::string& sheetName, const TSheetOptions& options)
{
    const std::filesystem::path name = PathOf(sheetName);
    if (name.has_parent_path()) EnsureOutputDirectory(Utf8(name.parent_path()));
    TCheckedFile input = TCheckedFile::OpenForReading(fileName);
    const TSpriteSheet sheet = MakeSpriteSheet(input, Utf8(name.filename()), options);
    input.Close();

    TTemporaryFile picture(sheetName + ".png");
    TTemporaryFile atlas(sheetName + ".json");
    picture.File().Write(sheet.Png.data(), sheet.Png.size());
    atlas.File().Write(sheet.Atlas.data(), sheet.Atlas.size());
    picture.PutInPlace();
    atlas.PutInPlace();
    return sheet.Png.size() + sheet.Atlas.size();
}

void ExtractBamFrames(const std::string& fileName)
{
    TRunOptions options;
    options.SpareProcessor = std::thread::hardware_concurrency() > 1;
    ExtractBamFrames(fileName, OutputDirectory(), options);
}
