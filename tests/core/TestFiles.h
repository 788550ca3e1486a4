// Small helpers for tests that need real files.
#pragma once

#include "BamMaker.h"
#include "ExtractionRun.h"
#include "Failures.h"
#include "OutputNames.h"
#include "Paths.h"

#include <cstdint>
#include <string>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderSanitizers = true;
#else
constexpr bool UnderSanitizers = false;
#endif

// A fresh directory, removed with everything in it at the end of the test.
class TTemporaryDirectory {
public:
    TTemporaryDirectory();
    ~TTemporaryDirectory();
    TTemporaryDirectory(const TTemporaryDirectory&) = delete;
    TTemporaryDirectory& operator=(const TTemporaryDirectory&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteBytes(const std::string& path, const TBytes& bytes);
TBytes ReadBytes(const std::string& path);
bool Exists(const std::string& path);
void MakeDirectory(const std::string& path);
std::vector<std::string> FileNamesIn(const std::string& directory);  // sorted

using TRawFrame = TCodedFrame;

// Entry i of the test palette is (i, 255 - i, 3 * i + 1), its unused fourth
// byte 0xEE: every index gives a different pixel.
TBytes TestPaletteEntry(std::uint8_t index);

// Coded data of runs of 256 black pixels.
TBytes BlackRuns(std::size_t runs);

// An animation file of the test palette.
TBytes RawBamFile(const std::vector<TRawFrame>& frames);

// Where a run into `directory` puts frame n's picture.
inline std::string PictureFileName(const std::string& directory, unsigned frameNumber,
                                   TPictureFormat format = TPictureFormat::Bitmap)
{
    return PathInside(directory, FramePictureName(frameNumber, format));
}

// Every frame of the file into the folder (made first), as the options' product makes them.
inline TRunOutcome ExtractFrames(const std::string& fileName, const std::string& folder,
                                 const TRunOptions& options = {})
{
    return ExtractBam(fileName, folder, TInputFile{}, options);
}

// A run of what these choices make.
inline TRunOptions Making(const TRequest& request)
{
    TRunOptions options;
    options.Product = CheckedProduct(request);
    return options;
}

inline TRunOptions PngFrames(bool transparent)
{
    TRequest request;
    request.Format = "png";
    request.Transparent = transparent;
    return Making(request);
}

// A run given a spare processor, as the window program's is on most
// machines: it decodes large frames ahead on a second thread.
inline TRunOptions DecodingAhead()
{
    TRunOptions options;
    options.SpareProcessor = true;
    return options;
}

// The code of the EInOutError that action raises, or 0 when it raises none.
template <class TAction>
int InOutCode(TAction&& action)
{
    try {
        action();
    } catch (const EInOutError& failure) {
        return failure.ErrorCode();
    }
    return 0;
}
