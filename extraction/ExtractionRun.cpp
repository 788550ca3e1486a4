#include "ExtractionRun.h"

#include "BamFile.h"
#include "BitmapWriter.h"
#include "CheckedFile.h"
#include "Failures.h"
#include "FileServices.h"
#include "FrameSource.h"
#include "Paths.h"
#include "PngWriter.h"

#include <atomic>
#include <cstdio>
#include <optional>
#include <random>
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

// A part of a file name that no other run picks: random for each process,
// counted within it.
std::string UniquePart()
{
    static std::atomic<std::uint64_t> next{std::uint64_t{std::random_device{}()} << 32 | std::random_device{}()};
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(next++));
    return text;
}

// A picture's file under a name of its own, "N.bmp.<unique>.part", until it
// is complete. Made exclusively, so that no other run can empty it or rename
// it away; removed unless it was put in place.
class TTemporaryFile {
public:
    explicit TTemporaryFile(const std::string& pictureName)
    {
        // A name already taken is vanishingly rare; another is tried, and
        // the file that has it is left alone.
        for (int attempt = 1; !file_; ++attempt) {
            name_ = pictureName + "." + UniquePart() + ".part";
            try {
                file_.emplace(TCheckedFile::CreateNew(name_));
            } catch (const EInOutError& failure) {
                if (failure.ErrorCode() != IoCode::FileExists || attempt == 8) throw;
            }
        }
    }
    ~TTemporaryFile()
    {
        file_.reset();  // closed first: Windows removes no open file
        if (!inPlace_) FileServices::RemoveQuietly(name_);
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    TCheckedFile& File() { return *file_; }
    // Replaces a picture of that name at once, whole for whole.
    void PutInPlace(const std::string& pictureName)
    {
        file_->Close();
        FileServices::Rename(name_, pictureName);
        inPlace_ = true;
    }

private:
    std::string name_;
    std::optional<TCheckedFile> file_;
    bool inPlace_ = false;
};

// The picture's whole file: for a bitmap the frame's own buffer, for a PNG
// file `png`.
std::span<const std::uint8_t> EncodePicture(TPixelBuffer& pixels, const TBamPalette& palette, TPictureFormat format,
                                            std::vector<std::uint8_t>& png)
{
    if (format == TPictureFormat::Bitmap) return EncodeBitmap(pixels);
    png = EncodeFramePng(pixels, palette, format == TPictureFormat::PngWithTransparentRuns);
    return png;
}

// Written under a temporary name and renamed once complete, so that a failed
// write never replaces an earlier picture of the same name.
void WritePictureFile(const std::string& fileName, std::span<const std::uint8_t> bytes)
{
    TTemporaryFile output(fileName);
    output.File().Write(bytes.data(), bytes.size());
    output.PutInPlace(fileName);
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
    return Utf8(PathOf(directory) / (std::to_string(frameNumber) + extension));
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
            if (options.Stop.stop_requested()) {
                outcome.Stopped = true;
                break;
            }
            // Decoded in full before its file exists: a bad frame replaces no bitmap.
            const auto bytes = EncodePicture(frames.Next(), palette, options.Format, png);
            WritePictureFile(PictureFileName(outputDirectory, frameNumber, options.Format), bytes);
            ++outcome.Pictures;
            if (options.PictureWritten) options.PictureWritten(bytes.size());
        }
    }
    input.Close();
    return outcome;
}

void ExtractBamFrames(const std::string& fileName)
{
    TRunOptions options;
    options.SpareProcessor = std::thread::hardware_concurrency() > 1;
    ExtractBamFrames(fileName, OutputDirectory(), options);
}
