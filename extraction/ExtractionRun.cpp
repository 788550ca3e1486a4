#include "ExtractionRun.h"

#include "BamFile.h"
#include "BitmapWriter.h"
#include "CheckedFile.h"
#include "Failures.h"
#include "FileServices.h"
#include "FramesAhead.h"
#include "PngWriter.h"

namespace {

std::string WithoutTrailingDelimiter(std::string path)
{
    if (!path.empty() && FileServices::IsPathDelimiter(path.back())) path.pop_back();
    return path;
}

// Everything up to and including the last delimiter.
std::string ParentPart(const std::string& path)
{
    std::size_t end = path.size();
    while (end > 0 && !FileServices::IsPathDelimiter(path[end - 1])) --end;
    return path.substr(0, end);
}

// Removes the bitmap's temporary file unless it was renamed into place.
class TTemporaryFileGuard {
public:
    explicit TTemporaryFileGuard(std::string name) : name_(std::move(name)) {}
    ~TTemporaryFileGuard()
    {
        if (!kept_) FileServices::RemoveQuietly(name_);
    }
    void Keep() { kept_ = true; }

private:
    std::string name_;
    bool kept_ = false;
};

// Written under a temporary name and renamed once complete, so that a failed
// write never replaces an earlier picture of the same name. Returns its size.
std::uint64_t WritePictureFile(const std::string& fileName, const TBamFrameEntry& entry, TPixelBuffer& pixels,
                               const TBamPalette& palette, TPictureFormat format)
{
    const std::string temporaryName = fileName + ".part";
    TTemporaryFileGuard guard(temporaryName);  // outlives the file, which closes first
    TCheckedFile output = TCheckedFile::Create(temporaryName);
    if (format == TPictureFormat::Bitmap)
        WriteFrameBitmap(output, entry, pixels);
    else
        WriteFramePng(output, pixels, palette, format == TPictureFormat::PngWithTransparentRuns);
    const std::uint64_t size = output.Written();
    output.Close();
    FileServices::Rename(temporaryName, fileName);
    guard.Keep();
    return size;
}

}

std::string OutputDirectory()
{
    const char d = FileServices::PathDelimiter;
    return FileServices::DriveC() + "Windows" + d + "Desktop" + d + "WorkDir";
}

void EnsureOutputDirectory(const std::string& path)
{
    if (path.empty()) throw Exception("Das Verzeichnis kann nicht erstellt werden");
    const std::string directory = WithoutTrailingDelimiter(path);
    const std::string parent = ParentPart(directory);
    // Shorter than 3 characters or its own parent: a drive or the root.
    if (directory.size() < 3 || parent == directory || FileServices::DirectoryExists(directory)) return;
    EnsureOutputDirectory(parent);
    FileServices::CreateDirectoryQuietly(directory);
}

std::string PictureFileName(const std::string& directory, unsigned frameNumber, TPictureFormat format)
{
    return WithoutTrailingDelimiter(directory) + FileServices::PathDelimiter + std::to_string(frameNumber) +
           (format == TPictureFormat::Bitmap ? ".bmp" : ".png");
}

std::size_t ExtractBamFrames(const std::string& fileName, const std::string& outputDirectory,
                             const TPictureWritten& pictureWritten, TPictureFormat format)
{
    // The directory comes first, so it exists even when the file turns out unreadable.
    EnsureOutputDirectory(outputDirectory);
    TCheckedFile input = TCheckedFile::OpenForReading(fileName);
    TBamHeader header;
    TBamPalette palette;
    ReadBamHeader(input, header, palette);

    {
        TFramesAhead frames(input, header, palette, format != TPictureFormat::Bitmap);
        for (unsigned frameNumber = 1; frameNumber <= header.FrameCount; ++frameNumber) {
            // Decoded in full before its file exists: a bad frame replaces no bitmap.
            const TFramesAhead::TFrame frame = frames.Next();
            const std::uint64_t size = WritePictureFile(PictureFileName(outputDirectory, frameNumber, format),
                                                        frame.Entry, frame.Pixels, palette, format);
            if (pictureWritten) pictureWritten(size);
        }
    }
    input.Close();
    return header.FrameCount;
}

void ExtractBamFrames(const std::string& fileName)
{
    ExtractBamFrames(fileName, OutputDirectory());
}
